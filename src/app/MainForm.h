#pragma once
#include <cstdint>
#include <string>

#include "core/Game.h"
#include "editor/EditorForm.h"
#include "platform/Display.h"
#include "platform/Picture.h"
#include "platform/Sound.h"
#include "platform/Application.h"

// The program's one window: it hosts the display, the picture and sound lists and the timers,
// and runs the whole game from its frame handler.
class TMainForm : public TEditorForm {
public:
    // Creates the window and runs FormCreate, with the start-up timer armed.
    TMainForm();
    ~TMainForm() override;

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
    void CloseMainForm() override;
    // Holds the pointer (relative mouse) while the state steers by motion alone: play, and every
    // state of a full screen; menus in a window, the editor and a window without the focus give
    // it back.
    void UpdatePointerHold() override;
    bool PointerHeld = false;
    // Draws without a tick or input: the frame timing and the tickers are left alone.
    void ShowEditorFrame() override;

    // Fills the lists from the pictures and sounds built into the program.
    void LoadEmbeddedAssets();

    platform::PictureList zoImageList;
    platform::SoundList zoWaveList;
    platform::Timer zoFrameTimer, zoModeShift, zoInitTimer;
    std::string Caption = "Quorvin";
    bool Closed = false;

private:
    void ClearEditorView();
    // Loads the sounds that play the moment the game starts.
    void LoadStartUpSounds();
};

extern TMainForm* MainForm;
extern TGameState LastGameState;

// Builds the process-wide objects the game runs on: the clock's unit and the main window.
// Undone by ShutdownGameObjects, which tests use to get a fresh set per case.
void CreateMainForm();
// Hands the drawn message box the game's font from the embedded pictures, before anything that
// can fail has run.
void UseEmbeddedPromptFont();
void ShutdownGameObjects();
