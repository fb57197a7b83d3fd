#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "platform/Sound.h"

namespace {

bool Silent() { return Game && Game->Silent; }

}  // namespace

void CScreen::PlaySound(const std::string& name)
{
    if (!Silent() && WaveList)
        WaveList->Play(name);
}

void CScreen::StopSound(const std::string& name)
{
    if (WaveList)
        WaveList->Stop(name);
}

void CScreen::PlaySoundLater(const std::string& name, std::int32_t delay)
{
    // A child of the game, not of the board or a menu, so that a state change cannot cut it off.
    if (Game)
        Game->AddChild(NewTicker<CSoundLater>(name, delay));
}

void CScreen::MagnetBuzz(bool on)
{
    if (Silent())
        return;
    if (on) {
        if (MagnetBuzzCount == 0)
            PlaySound("magnetbuzz");
        ++MagnetBuzzCount;
        return;
    }
    // An off that arrives after StopMagnetBuzz already silenced the buzz finds the count at 0
    // and changes nothing, so the next magnet to pull starts the buzz again.
    if (MagnetBuzzCount > 0 && --MagnetBuzzCount == 0)
        StopSound("magnetbuzz");
}

void CScreen::StopMagnetBuzz()
{
    while (MagnetBuzzCount > 0)
        MagnetBuzz(false);
}

void CScreen::StartMenuMusic()
{
    if (MenuMusicOn)
        return;
    PlaySound("menuintro");
    FollowIntroWithLoop();
    if (Game)
        Game->SetMenuLoopTimer(true);
    MenuMusicOn = true;
}

void CScreen::FollowIntroWithLoop()
{
    // The loop is to begin on the intro's last sample. Neither the game's clock nor its frames
    // keep time with the sound output closely enough for that (the output may start late, and
    // takes a new sound only at its next period), so the output itself starts the loop when the
    // intro runs out. The game's own timer stays as the way for an output that cannot.
    if (!Silent() && WaveList)
        WaveList->PlayAfter("menuloop", "menuintro");
}

void CScreen::StartMenuLoop()
{
    if (WaveList && WaveList->IsPlaying("menuloop"))
        return;
    PlaySound("menuloop");
}

void CScreen::StopMenuMusic()
{
    StopSound("menuintro");
    StopSound("menuloop");
    if (Game)
        Game->SetMenuLoopTimer(false);
    MenuMusicOn = false;
}

void CScreen::EnterMenuScreen()
{
    ClearBoth();
    StartMenuMusic();
}

void CScreen::ResetPlayScreen()
{
    ClearBoth();
    HudFrames = 0;
    StopMenuMusic();
}

CSoundLater::CSoundLater(const std::string& name, std::int32_t delay)
    : SoundName(name),
      DueAt(static_cast<std::int32_t>(static_cast<std::uint32_t>(GameClock->GameTime) +
                                      static_cast<std::uint32_t>(delay)))
{
}

void CSoundLater::Tick()
{
    if (GameClock->GameTime <= DueAt)
        return;
    // While the game is silent the sound is used up unheard.
    if (GameScreen)
        GameScreen->PlaySound(SoundName);
    Kill();
}
