/*
 * Renders one sound from the asset table by name: the matching routine fills a track sized from
 * the table entry, and the track is finished to a peak level. The two music pieces instead return
 * early through FinishAtGain at MusicGain. Any name not matched throws std::runtime_error.
 */
#include "Sounds.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Effects.h"
#include "Music.h"
#include "WavWriter.h"
#include "core/AssetTables.h"

std::vector<float> MakeSound(const SoundInfo& info)
{
    std::string_view n = info.name;
    // The buzz is one period of a 110.25 Hz hum (200 samples), so it repeats without a seam.
    long length = info.lengthIsUpperBound ? 200 : std::lround(info.lengthMs * SampleRate / 1000.0);
    // The track's length comes from the table in milliseconds converted to samples, except for
    // sounds whose length is only an upper bound.
    synth::Track track(length, info.looped);
    // Default peak passed to Finish; only the buzz (0.3) and the energy bonus (0.9) override it.
    double peak = 0.8;
    if (n == "diamondgrab") MakeDiamondGrab(track);
    else if (n == "mushroomeat") MakeMushroomEat(track);
    else if (n == "keygrab") MakeKeyGrab(track);
    else if (n == "dooropen") MakeDoorOpen(track);
    else if (n == "magnetbuzz") { MakeMagnetBuzz(track); peak = 0.3; }
    else if (n == "magnetimpact") MakeMagnetImpact(track);
    else if (n == "ballfalling") MakeBallFalling(track);
    else if (n == "jippie") MakeJippie(track);
    else if (n == "energybonus") { MakeEnergyBonus(track); peak = 0.9; }
    else if (n == "powerup") MakePowerUp(track);
    else if (n == "menuintro") { MakeMenuIntro(track); return synth::FinishAtGain(track, MusicGain, 0, 12); }
    else if (n == "menuloop") { MakeMenuLoop(track); return synth::FinishAtGain(track, MusicGain, 0, 0); }
    else if (n == "hiscore") MakeHiscore(track);
    else if (n == "totalhiscore") MakeTotalHiscore(track);
    else throw std::runtime_error("no sound for " + std::string(n));
    // Looped sounds pass zeros for Finish's last two arguments, where one-shots pass 1.5 and 8.
    if (info.looped)
        return synth::Finish(track, peak, 0, 0);
    return synth::Finish(track, peak, 1.5, 8);
}
