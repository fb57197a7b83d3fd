/*
 * Runs the player choice: a list with a "NEW PLAYER" row above the score handler's players, and a
 * name entry screen opened from that row. Both screens claim the player through TakePlayer and, on
 * success, make the owner's main menu current before closing. If the claim fails, the game's
 * player stays as it was. A new screen replaces the current one through the owner's SetTextForm,
 * and the code returns right after so the replaced screen reads no more input.
 */
#include "frontend/PlayerScreens.h"

#include <memory>

#include "core/Game.h"
#include "core/Screen.h"
#include "frontend/MenuMain.h"
#include "platform/Application.h"
#include "platform/OddBytes.h"
#include "platform/VirtualKeys.h"

using namespace platform;

namespace {

constexpr std::int32_t PlayerRowsShown = 20;
constexpr std::int32_t PlayerKeyRepeat = 100;

// Accepts the byte values of the ASCII digits, capital letters and small letters; any other key,
// space included, adds nothing to a name.
bool IsNameKey(std::uint8_t k) { return (k >= 48 && k <= 57) || (k >= 65 && k <= 90) || (k >= 97 && k <= 122); }

// Makes the player the game's own, or tells that another game plays it and changes nothing:
// two games saving one player's file would each put back what the other had won.
bool TakePlayer(CScoreHistory& player)
{
    if (!Game->ScoreHandler->ChoosePlayer(player)) {
        Application& app = GetApplication();
        app.MessageBox(EscapeInvalidUtf8(player.Name + std::string(PlayingElsewhereText)), app.title, MessageButtons::Ok);
        return false;
    }
    Game->Player = &player;
    return true;
}

}  // namespace

// Keeps the address of the handler's player list rather than a copy of it.
CPlayerForm::CPlayerForm(CMenuMain& owner) : CTextForm(owner), Players(&Game->ScoreHandler->GetPlayers()) {}

std::int32_t CPlayerForm::FirstRow() const
{
    // Up to 19 players fit with the "NEW PLAYER" row in 20 rows; past that, the window keeps the
    // highlight ten rows down, so Selected 15 shows rows 5 to 24.
    if (PlayerCount() < PlayerRowsShown)
        return 0;
    return Selected > 10 ? Selected - 10 : 0;
}

void CPlayerForm::Draw()
{
    GameScreen->DrawTextCentered("CHOOSE PLAYER", 400, 25);
    const std::int32_t first = FirstRow();
    // Row k shows the player at list index k - 1, and k runs up to PlayerCount inclusive.
    for (std::int32_t k = first; k < first + PlayerRowsShown && k <= PlayerCount(); ++k) {
        std::string text = "NEW PLAYER";
        if (k > 0) {
            const CScoreHistory& player = *(*Players)[k - 1];
            text = player.Name + " " + std::to_string(NextLevelOf(player.LevelsDone));
        }
        GameScreen->SetFontBright(k == Selected);
        GameScreen->DrawTextCentered(text, 400, 75 + 25 * (k - first));
        GameScreen->SetFontBright(false);
    }
}

void CPlayerForm::HandleInput()
{
    if (GameScreen->ConsumeKey(VK_DOWN)) {
        if (Selected < PlayerCount())
            ++Selected;
        GameScreen->SetKeyRepeat(VK_DOWN, PlayerKeyRepeat);
    }
    if (GameScreen->ConsumeKey(VK_UP)) {
        if (Selected > 0)
            --Selected;
        GameScreen->SetKeyRepeat(VK_UP, PlayerKeyRepeat);
    }
    if (GameScreen->ConsumeKey(VK_RETURN)) {
        ChooseSelected();
        return;
    }
    const std::int32_t step = MouseStep();
    if (step > 0 && Selected < PlayerCount())
        ++Selected;
    else if (step < 0 && Selected > 0)
        --Selected;
    // A click chooses the row that the mouse step may have just moved to in this same frame.
    if (GameScreen->MouseClicked(0)) {
        ChooseSelected();
        return;
    }
    if (GameScreen->ConsumeKey(VK_ESCAPE))
        Close();
}

void CPlayerForm::ChooseSelected()
{
    CMenuMain& owner = *Owner;
    if (Selected == 0) {
        // The list goes to the owner's closed screens and lives until the owner's next tick, so
        // returning at once is all this code may do.
        owner.SetTextForm(std::make_unique<CNewPlayerForm>(owner));
        return;
    }
    if (!TakePlayer(*(*Players)[Selected - 1]))
        return;
    owner.CurrentMenu = owner.MainMenu;
    Close();
}

// Keys queued before this screen opened are dropped so they do not start the name.
CNewPlayerForm::CNewPlayerForm(CMenuMain& owner) : CTextForm(owner) { GameScreen->ClearKeyQueue(); }

void CNewPlayerForm::Draw()
{
    GameScreen->SetFontBright(true);
    GameScreen->DrawTextCentered("ENTER PLAYER NAME", 400, 280);
    GameScreen->SetFontBright(false);
    GameScreen->DrawTextCentered(PlayerName, 400, 302);
}

void CNewPlayerForm::HandleInput()
{
    bool done = false;
    const std::uint8_t k = GameScreen->ReadQueuedKey();
    if (k == VK_BACK) {
        if (!PlayerName.empty())
            PlayerName.pop_back();
    } else if (k == VK_RETURN) {
        CScoreHandler& scores = *Game->ScoreHandler;
        // A name whose file cannot be written raises here: the error box shows and this screen
        // stays as it was, with the player and the menu unchanged.
        CScoreHistory* player =
            scores.PlayerExists(PlayerName) ? scores.FindPlayer(PlayerName) : scores.AddPlayer(PlayerName);
        if (!TakePlayer(*player)) {
            // Back to the list, to choose another player or to make one.
            CMenuMain& owner = *Owner;
            owner.SetTextForm(std::make_unique<CPlayerForm>(owner));
            return;
        }
        Owner->CurrentMenu = Owner->MainMenu;
        done = true;
    } else if (IsNameKey(k)) {
        PlayerName += static_cast<char>(k);
    }
    // Only one queued key is read a frame, so a 16th character is added and then dropped here, and
    // the name stops at 15.
    if (PlayerName.size() > MaxPlayerNameLength)
        PlayerName.pop_back();
    // After Enter claims a player, done closes the screen even when Esc is not pressed.
    if (GameScreen->ConsumeKey(VK_ESCAPE) || done)
        Close();
}
