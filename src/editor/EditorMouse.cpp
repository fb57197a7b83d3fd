/*
 * Turns mouse events over the editor's display into editing. The left button paints the chosen
 * ground, sprite and arguments into a cell, or in pick mode reads a cell back into the panel. The
 * right button sets scroll directions from the edge bands. EditorFrameStep, run once per editor
 * frame, scrolls the view and repeats painting while the left button is held. RouteMouseButton and
 * RouteMouseMove filter the window's events down to the display.
 */
#include "core/Game.h"
#include "editor/EditorForm.h"
#include "editor/EditorPanel.h"
#include "editor/LevelEditor.h"
#include "playfield/Board.h"

namespace {

// With the bands at 200 and 360, x = 400 scrolls on, x = 150 scrolls back, and x = 300 keeps the
// direction already set.
constexpr std::int32_t ScrollBandLow = 200;   // at or left of / above it: scroll back
constexpr std::int32_t ScrollBandHigh = 360;  // at or right of / below it: scroll on
constexpr std::int32_t ScrollEvery = 5;       // editor frames per scroll step
constexpr std::int32_t ScrollStep = 32;
// The limit is tested before the step, so a view at 1460 still moves on to 1492.
constexpr std::int32_t ScrollLimit = 1472;
constexpr std::int32_t RepaintEvery = 4;      // editor frames per repaint while the left button is held

// A position in an edge band sets the scroll direction on that axis; the middle leaves it.
void SetScrollDirections(std::int32_t x, std::int32_t y)
{
    if (x >= ScrollBandHigh)
        ScrollDirX = 1;
    if (x <= ScrollBandLow)
        ScrollDirX = -1;
    if (y >= ScrollBandHigh)
        ScrollDirY = 1;
    if (y <= ScrollBandLow)
        ScrollDirY = -1;
}

void PaintAt(TEditorForm& form, std::int32_t x, std::int32_t y)
{
    LevelEditor->PaintCell(x, y, form.oCboGround.Text(), form.oCboSprite.Text(), form.oTxtArg1.Text(),
                           form.oTxtArg2.Text(), form.oTxtArg3.Text());
}

}  // namespace

void TEditorForm::RouteMouseButton(int button, bool down, int x, int y)
{
    const bool overDisplay = x >= 0 && y >= 0 && x < zoDxDraw.controlWidth && y < zoDxDraw.controlHeight;
    // Buttons outside mbLeft to mbMiddle are dropped before the cast to TMouseButton.
    if (button < mbLeft || button > mbMiddle)
        return;
    const auto b = static_cast<TMouseButton>(button);
    if (down) {
        if (!overDisplay)
            return;
        // Only the left button holds the mouse, so its moves and its release reach the display
        // even after the pointer leaves it.
        if (b == mbLeft)
            DisplayHoldsMouse = true;
        zoDxDrawMouseDown(b, x, y);
        return;
    }
    // The left button's release belongs to whoever it was pressed over.
    if (b == mbLeft) {
        // A left release without a hold, such as one pressed over the panel, is ignored.
        if (!DisplayHoldsMouse)
            return;
        DisplayHoldsMouse = false;
    } else if (!overDisplay) {
        return;
    }
    zoDxDrawMouseUp(b, x, y);
}

void TEditorForm::RouteMouseMove(int x, int y)
{
    // While the mouse is held, moves outside the display still pass on, so the repeated paint
    // follows the pointer.
    if (DisplayHoldsMouse || (x >= 0 && y >= 0 && x < zoDxDraw.controlWidth && y < zoDxDraw.controlHeight))
        zoDxDrawMouseMove(x, y);
}

void TEditorForm::zoDxDrawMouseDown(TMouseButton button, int x, int y)
{
    if (!EditorActive)
        return;
    if (button == mbRight) {
        SetScrollDirections(x, y);
    } else if (button == mbLeft && !PickMode) {
        PaintAt(*this, x, y);
        LevelModified = true;
        Refresh("save");
        // Setting 1 starts the repeat counter that EditorFrameStep advances.
        PaintRepeat = 1;
    } else if (button == mbLeft) {
        PickX = x;
        PickY = y;
        std::int32_t ground = 1, sprite = 1;
        std::string arg1, arg2, arg3;
        LevelEditor->PickCell(x, y, ground, sprite, arg1, arg2, arg3);
        oCboGround.SetItemIndex(ground);
        oCboSprite.SetItemIndex(sprite);
        AutoUpdate = false;
        oTmrAutoUpdate.SetEnabled(true);
        oTxtArg1.SetText(arg1);
        oTxtArg2.SetText(arg2);
        oTxtArg3.SetText(arg3);
        oCboSpriteChange();
    }
}

void TEditorForm::zoDxDrawMouseMove(int x, int y)
{
    // Directions change on a move only while a right-button scroll has one set. The position is
    // stored in every case for the paint repeat.
    if (EditorActive && (ScrollDirX != 0 || ScrollDirY != 0))
        SetScrollDirections(x, y);
    EditorMouseX = x;
    EditorMouseY = y;
}

void TEditorForm::zoDxDrawMouseUp(TMouseButton button, int, int)
{
    if (!EditorActive)
        return;
    if (button == mbRight)
        ScrollDirX = ScrollDirY = 0;
    else if (button == mbLeft)
        PaintRepeat = 0;
}

void TEditorForm::EditorFrameStep()
{
    CBoard* board = Game->Board;
    // With ScrollEvery at 5, the view moves 32 pixels every fifth frame along each axis that has a
    // direction.
    if (++ScrollFrameCount >= ScrollEvery) {
        ScrollFrameCount = 0;
        if (board) {
            if (board->ViewLeft < ScrollLimit && ScrollDirX == 1)
                board->ViewLeft += ScrollStep;
            if (board->ViewLeft > 0 && ScrollDirX == -1)
                board->ViewLeft -= ScrollStep;
            if (board->ViewTop < ScrollLimit && ScrollDirY == 1)
                board->ViewTop += ScrollStep;
            if (board->ViewTop > 0 && ScrollDirY == -1)
                board->ViewTop -= ScrollStep;
            // Right and bottom are recomputed after the steps so the view keeps its width and
            // height.
            board->ViewRight = board->ViewLeft + board->ViewWidth;
            board->ViewBottom = board->ViewTop + board->ViewHeight;
        }
    }

    // The counter runs 2, 3, 4, 5, paints on passing 4 and restarts at 1, so a held button
    // repaints at the mouse every fourth frame.
    if (PaintRepeat > 0 && ++PaintRepeat > RepaintEvery) {
        PaintRepeat = 1;
        try {
            PaintAt(*this, EditorMouseX, EditorMouseY);
        } catch (...) {
            // Reported once: the repeat ends with its error.
            PaintRepeat = 0;
            throw;
        }
    }
}
