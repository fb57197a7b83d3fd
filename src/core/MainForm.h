#pragma once
#include <cstdint>
#include <string>

#include "core/Game.h"
#include "editor/EditorPanel.h"
#include "platform/Display.h"
#include "platform/Picture.h"
#include "platform/Sound.h"
#include "platform/Application.h"

// The program's one window: it hosts the display, the picture and sound lists and the timers,
// and runs the whole game from its frame handler.
class TMainForm : public TEditorControls {
public:
    static constexpr int ClientWidth = 792, ClientHeight = 573;

    // Creates the window and runs FormCreate, with the start-up timer armed.
    TMainForm();
    ~TMainForm();

    void FormCreate();
    void FormKeyDown(std::uint16_t key);
    void FormKeyUp(std::uint16_t key);
    void zoInitTimerTimer();
    void CreateScreenAndGame();
    void zoDxDrawInitialize();
    void zoDxDrawFinalize();
    void zoDxDrawResize();
    void zoFrameTimerTimer();
    void zoModeShiftTimer();
    void CloseMainForm();
    // Holds the pointer (relative mouse) while the state steers by motion alone: play, and every
    // state of a full screen; menus in a window, the editor and a window without the focus give
    // it back.
    void UpdatePointerHold();
    bool PointerHeld = false;

    // Fills the lists from the pictures and sounds built into the program.
    void LoadEmbeddedAssets();

    // The level editor (src/editor): its panel's handlers, the display's mouse, test play.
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
    platform::PictureList zoImageList;
    platform::SoundList zoWaveList;
    platform::Timer zoFrameTimer, zoModeShift, zoInitTimer;
    platform::BorderStyle BorderStyle = platform::BorderStyle::Dialog;
    std::string Caption = "Quorvin";
    bool PanelVisible = true;
    bool Closed = false;
};

extern TMainForm* MainForm;
extern bool EditorActive;
extern TGameState LastGameState;

// Builds the process-wide objects the game runs on: the clock's unit and the main window.
// Undone by ShutdownGameObjects, which tests use to get a fresh set per case.
void CreateMainForm();
void ShutdownGameObjects();
