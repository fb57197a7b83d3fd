#pragma once
#include <cstdint>

#include "frontend/TextForm.h"

// "CHOOSE LEVEL": the current player's levels with their scores and the best of all players.
// Levels from 1 to the next one to play can be highlighted and started, but never one past
// MaxLevels, as no profile keeps a score there; the list of rows ends at MaxLevels too.
class CLevelForm : public CTextForm {
public:
    explicit CLevelForm(CMenuMain& owner);
    void Draw() override;
    void HandleInput() override;

    // The highest level that can be chosen.
    std::int32_t TopLevel() const;
    // The first of the 20 rows shown.
    std::int32_t FirstRow() const;

    std::int32_t SelectedLevel;

private:
    void Start();
};
