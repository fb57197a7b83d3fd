#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "profile/ScoreHandler.h"
#include "frontend/TextForm.h"

constexpr std::int32_t MaxPlayerNameLength = 15;
// After the player's name, when another game plays that player.
inline constexpr std::string_view PlayingElsewhereText = " is playing in another window";

// "CHOOSE PLAYER": the "NEW PLAYER" row, then every player with the next level to play.
class CPlayerForm : public CTextForm {
public:
    explicit CPlayerForm(CMenuMain& owner);
    void Draw() override;
    void HandleInput() override;

    // The first of the 20 rows shown.
    std::int32_t FirstRow() const;

    std::int32_t Selected = 0;  // 0 "NEW PLAYER", k the k-th player
    const CScoreHandler::PlayerList* Players;

private:
    std::int32_t PlayerCount() const { return static_cast<std::int32_t>(Players->size()); }
    void ChooseSelected();
};

// "ENTER PLAYER NAME": letters and digits typed into a name of at most 15 characters.
class CNewPlayerForm : public CTextForm {
public:
    explicit CNewPlayerForm(CMenuMain& owner);
    void Draw() override;
    void HandleInput() override;

    std::string PlayerName;
};
