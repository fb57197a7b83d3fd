#include "editor/TestPlay.h"

#include "core/BuildSwitches.h"
#include "core/Game.h"
#include "editor/EditorForm.h"
#include "editor/EditorPanel.h"

namespace {

void ShowPanel(TEditorForm& form, bool visible)
{
    form.PanelVisible = visible;
    form.oPnlEditor.visible = visible;
}

}  // namespace

void TEditorForm::oCmdTestPlayClick()
{
    if (LevelModified) {
        const auto answer = platform::GetApplication().MessageBox(
            "Unsaved changes will be destroyed when level is played!\r\nDo you want to save changes?", "Quorvin",
            platform::MessageButtons::YesNoCancel);
        if (answer == platform::MessageResult::Cancel)
            return;
        if (answer == platform::MessageResult::Yes)
            oCmdSaveClick();
    }
    if (PickMode)
        oCmdPickClick();
    platform::GetWindowPosition(EditorWindowLeft, EditorWindowTop);
    EditorActive = false;
    Game->TestPlay = true;
    Game->SetLevelFile("level" + oTxtLevel.Text() + ".lvl");

    platform::Backend& backend = platform::GetBackend();
    BorderStyle = platform::BorderStyle::None;
    backend.SetBorderStyle(BorderStyle);
    ShowPanel(*this, false);
    zoDxDraw.Finalize();
    zoDxDraw.controlWidth = ClientWidth;
    zoDxDraw.controlHeight = ClientHeight;
    backend.SetCursorVisible(false);
    if (WindowedPlay == 0) {
        zoDxDraw.fullScreen = true;
        zoDxDraw.waitVBlank = true;
    }
    zoDxDraw.Initialize();
    Game->GoPlay();
    UpdatePointerHold();
}

void ReturnToEditor()
{
    // Without the editor's window there is nothing to put back but the state.
    if (!EditorForm) {
        Game->GoEditor();
        return;
    }
    TEditorForm& form = *EditorForm;
    EditorActive = true;
    platform::Backend& backend = platform::GetBackend();
    form.BorderStyle = platform::BorderStyle::Dialog;
    backend.SetBorderStyle(form.BorderStyle);
    platform::SetWindowPosition(EditorWindowLeft, EditorWindowTop);
    form.zoDxDraw.Finalize();
    form.zoDxDraw.controlWidth = 576;
    form.zoDxDraw.controlHeight = TEditorForm::ClientHeight;
    form.zoDxDraw.fullScreen = false;
    form.UpdatePointerHold();
    backend.SetCursorVisible(true);
    form.zoDxDraw.waitVBlank = true;
    form.zoDxDraw.Initialize();
    ShowPanel(form, true);
    Game->GoEditor();
    // The Load may ask to save first, and its prompt would sit over the last play frame, full
    // screen and without the panel, until the loop's next frame after the pause.
    form.ShowEditorFrame();
    form.oCmdLoadClick();
}
