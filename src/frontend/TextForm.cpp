/*
 * Ties a text page to its menu and its mouse accumulator. NextLevelOf adds in unsigned arithmetic,
 * so INT32_MAX wraps to INT32_MIN.
 */
#include "frontend/TextForm.h"

#include "frontend/Menu.h"
#include "frontend/MenuMain.h"

CTextForm::CTextForm(CMenuMain& owner) : Owner(&owner) {}

void CTextForm::Close() { Owner->SetTextForm(nullptr); }

std::int32_t CTextForm::MouseStep() { return TakeMouseStep(MouseAccum); }

std::int32_t NextLevelOf(std::int32_t levelsDone)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(levelsDone) + 1u);
}
