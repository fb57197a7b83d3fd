#pragma once

#include "frontend/TextForm.h"

// "CREDITS": who made the game.
class CCreditForm : public CTextForm {
public:
    using CTextForm::CTextForm;
    void Draw() override;
    void HandleInput() override;
};
