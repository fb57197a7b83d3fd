#pragma once
#include <string>

#include "editor/EditorPanel.h"
#include "platform/Backend.h"
#include "platform/Display.h"

// The main window as the level editor sees it: the panel's controls, the display, the border
// and the panel's visibility, and the handlers the editor's files define (EditorPanel.cpp,
// EditorMouse.cpp, TestPlay.cpp). The program's main window (src/app) derives from it.
class TEditorForm : public TEditorControls {
public:
    static constexpr int ClientWidth = 792, ClientHeight = 573;

    virtual ~TEditorForm() = default;

    // Ends the program; the main window does it.
    virtual void CloseMainForm() = 0;
    // Holds or gives back the pointer for the state the window is in; the main window knows how.
    virtual void UpdatePointerHold() = 0;
    // Shows the editor's picture at once, outside the frame loop, for a prompt that opens before
    // the loop's next frame: the view cleared as the editor clears it, what waits to be drawn, and
    // the panel. No tick runs: the caller may be a ticker that a tick would release.
    virtual void ShowEditorFrame() = 0;

    // The panel's handlers, the display's mouse, test play.
    void ConnectEditor();
    void DisconnectEditor();
    void EditorDefaults();
    void EditorStart();
    void EditorFrameStep();
    void Refresh(const std::string& part);
    void oTxtLevelChange();
    void oCmdLoadClick();
    void oCmdSaveClick();
    void oCmdQuitClick();
    void oCmdNextClick();
    void oCmdNextEmptyClick();
    void oCboGroundChange();
    void oCboSpriteChange();
    void oCmdPickClick();
    void oTxtArg1Change();
    void oTxtArg2Change();
    void oTxtArg3Change();
    void oTxtEnergyDropChange();
    void oCmdTestPlayClick();
    void Button1Click();
    void oCmdClearClick();
    void oCmdBorderClick();
    void oCmdFillLevelClick();
    void oTmrAutoUpdateTimer();
    void zoDxDrawMouseDown(TMouseButton button, int x, int y);
    void zoDxDrawMouseMove(int x, int y);
    void zoDxDrawMouseUp(TMouseButton button, int x, int y);
    // The window's mouse events for the display: the left button holds the mouse for it.
    void RouteMouseButton(int button, bool down, int x, int y);
    void RouteMouseMove(int x, int y);
    bool DisplayHoldsMouse = false;

    platform::Display zoDxDraw;
    platform::BorderStyle BorderStyle = platform::BorderStyle::Dialog;
    bool PanelVisible = true;
};

// The program's main window, handed in by the program shell while it lives.
extern TEditorForm* EditorForm;
// True while the editor, not play, has the window: set at start-up, cleared for a test play.
extern bool EditorActive;
