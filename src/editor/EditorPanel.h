#pragma once
#include <cstdint>
#include <string>

#include "platform/Application.h"
#include "platform/Panel.h"

// The level editor's panel to the right of the display, its controls at their places. The
// main window derives from it (through TEditorForm), so the controls are the window's own; the
// editor's handlers (TEditorForm) do the work.
class TEditorControls {
public:
    TEditorControls();

    platform::Panel oPnlEditor{577, 0, 214, 573};

    // Each label's width is the room up to the control beside it.
    platform::Label Label1{"Label1", "Level:", 7, 11, 33};
    platform::EditBox oTxtLevel{"oTxtLevel", "1", 42, 7, 167, 21, 0};
    platform::Button oCmdLoad{"oCmdLoad", "Load", 7, 32, 62, 25, 1};
    platform::Button oCmdSave{"oCmdSave", "Save", 76, 32, 64, 25, 2};
    platform::Button oCmdQuit{"oCmdQuit", "Quit", 147, 32, 62, 25, 3};
    platform::Button oCmdNext{"oCmdNext", "Next", 7, 61, 62, 25, 14};
    platform::Button oCmdNextEmpty{"oCmdNextEmpty", "Next Empty", 76, 61, 64, 25, 17};
    platform::Bevel Bevel1{"Bevel1", 7, 89, 202, 2};
    platform::Label oLblGround{"oLblGround", "Ground:", 7, 100, 42};
    platform::ComboBox oCboGround;
    platform::Label oLblSprite{"oLblSprite", "Sprite:", 7, 126, 42};
    platform::ComboBox oCboSprite;
    platform::Button oCmdPick{"oCmdPick", "Pick", 7, 149, 62, 25, 12};
    platform::Bevel Bevel2{"Bevel2", 7, 179, 202, 2};
    platform::Label oLblArg1{"oLblArg1", "Not used:", 7, 191, 57};
    platform::EditBox oTxtArg1{"oTxtArg1", "", 66, 187, 143, 21, 6};
    platform::Label oLblArg2{"oLblArg2", "Not used:", 7, 215, 57};
    platform::EditBox oTxtArg2{"oTxtArg2", "", 66, 211, 143, 21, 7};
    platform::Label oLblArg3{"oLblArg3", "Not used:", 7, 239, 57};
    platform::EditBox oTxtArg3{"oTxtArg3", "", 66, 235, 143, 21, 8};
    platform::Bevel Bevel3{"Bevel3", 7, 262, 202, 2};
    platform::Label Label7{"Label7", "EnergyDropLevel:", 7, 274, 91};
    platform::EditBox oTxtEnergyDrop{"oTxtEnergyDrop", "", 100, 270, 109, 21, 9};
    platform::Bevel Bevel6{"Bevel6", 7, 474, 202, 2};
    platform::Button oCmdTestPlay{"oCmdTestPlay", "Test Play", 7, 481, 62, 25, 13};
    platform::Button Button1{"Button1", "Fill Solid", 147, 482, 62, 25, 16};
    platform::Bevel Bevel5{"Bevel5", 7, 512, 202, 2};
    platform::Button oCmdClear{"oCmdClear", "Clear Level", 7, 520, 62, 25, 10};
    platform::Button oCmdBorder{"oCmdBorder", "Helpborder", 78, 520, 62, 25, 11};
    platform::Button oCmdFillLevel{"oCmdFillLevel", "Fill Empty", 147, 520, 62, 25, 15};
    platform::Bevel Bevel4{"Bevel4", 7, 551, 202, 2};

    platform::Timer oTmrAutoUpdate;
};

enum TMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// The editor's state beside the main window; InitEditorUnit gives each its start value.
extern bool LevelModified;
extern bool PickMode;
extern bool AutoUpdate;
extern bool SkipSavePrompt;
extern std::int32_t PickX, PickY;
extern std::string MagnetRangeText, MagnetPowerText;
extern std::string RepellerRangeText, RepellerPowerText;
extern std::string BatteryEnergyText;
extern std::int32_t ScrollDirX, ScrollDirY, ScrollFrameCount, PaintRepeat;
extern std::int32_t EditorMouseX, EditorMouseY;
extern std::int32_t EditorWindowLeft, EditorWindowTop;

void InitEditorUnit();

// The digits of the text in their order; "0" when it has none.
std::string DigitsOnly(const std::string& text);
