/*
 * Drives the level editor's side panel. TEditorControls places every control on oPnlEditor.
 * TEditorForm's handlers turn clicks, text changes and the auto-update timer into calls on
 * LevelEditor, then refresh the Save button and the energy-drop box. The globals hold the state
 * the handlers share: LevelModified gates every save prompt and enables Save, PickMode and
 * AutoUpdate decide whether a control change repaints the picked cell, and the per-kind argument
 * texts let each sprite kind keep its last range, power or energy. ConnectEditor wires the
 * handlers, and DisconnectEditor removes what it registered with the application.
 */
#include "editor/EditorPanel.h"

#include "core/Game.h"
#include "editor/EditorForm.h"
#include "editor/LevelEditor.h"
#include "platform/DataFolders.h"
#include "platform/FileStream.h"
#include "playfield/Board.h"
#include "playfield/Level.h"

TEditorForm* EditorForm = nullptr;
bool EditorActive = false;
bool LevelModified = false;
bool PickMode = false;
bool AutoUpdate = true;
bool SkipSavePrompt = false;
std::int32_t PickX = 0, PickY = 0;
std::string MagnetRangeText, MagnetPowerText;
std::string RepellerRangeText, RepellerPowerText;
std::string BatteryEnergyText;
std::int32_t ScrollDirX = 0, ScrollDirY = 0, ScrollFrameCount = 0, PaintRepeat = 0;
std::int32_t EditorMouseX = 0, EditorMouseY = 0;
std::int32_t EditorWindowLeft = 0, EditorWindowTop = 0;

namespace {

constexpr const char* SavePromptText = "Do you want to save changes?";
constexpr const char* NotUsedText = "Not used:";

// Copies the ground names in list order, so a combo box index equals the GroundList index that
// GroundIndexOf returns when a cell is picked.
std::vector<std::string> GroundNames()
{
    std::vector<std::string> names;
    for (const GroundListItem& item : GroundList)
        names.emplace_back(item.Name);
    return names;
}

// The same for the sprite combo, in SpriteListNames order.
std::vector<std::string> SpriteNames() { return {SpriteListNames.begin(), SpriteListNames.end()}; }

// The view's left or top edge that shows board pixel p near the middle, kept on the board.
std::int32_t ViewEdgeFor(std::int32_t p, std::int32_t view, std::int32_t board)
{
    // Example with a 593-pixel view on a 2048-pixel board: half is 296. A p of 100 gives 0 and a p
    // of 1000 gives 704. A p of 1900 is past 1752, so the edge is 1455 and the view ends at the
    // board's far side.
    const std::int32_t half = view / 2;
    if (p < half)
        return 0;
    if (p > board - half)
        return board - view;
    return p - half;
}

// The save prompt, asked only while the level has unsaved changes. False when the user
// cancelled; Yes saves first.
bool AskToSave(TEditorForm& form, const std::string& text)
{
    if (!LevelModified)
        return true;
    switch (platform::GetApplication().MessageBox(text, "Quorvin", platform::MessageButtons::YesNoCancel)) {
    case platform::MessageResult::Cancel:
        return false;
    case platform::MessageResult::Yes:
        form.oCmdSaveClick();
        return true;
    // No returns true without saving, so LevelModified stays set. A caller that loads next must
    // keep that load from asking a second time.
    default:
        return true;
    }
}

void PaintAtPick(TEditorForm& form)
{
    // PickX and PickY go in as display positions. PaintCell turns them into a cell through the
    // board's view, and it throws if a needed argument text is not an integer.
    LevelEditor->PaintCell(PickX, PickY, form.oCboGround.Text(), form.oCboSprite.Text(), form.oTxtArg1.Text(),
                           form.oTxtArg2.Text(), form.oTxtArg3.Text());
}

// An argument box changed: the digits stay, a pick is repainted, and the text is remembered
// for the chosen kind.
void ArgumentChanged(TEditorForm& form, platform::EditBox& box, std::string* magnet, std::string* repeller,
                     std::string* battery)
{
    // An empty box is left alone, so a blanked box neither paints nor overwrites a remembered
    // text.
    if (box.Text().empty())
        return;
    // Non-digits are dropped, e.g. "12a" becomes "12" and "x" becomes "0", so PaintCell's StrToInt
    // gets a plain number.
    box.SetText(DigitsOnly(box.Text()));
    // Repaints only while picking, and not during the quiet spell after a combo change (see
    // oCboSpriteChange).
    if (PickMode && AutoUpdate) {
        PaintAtPick(form);
        LevelModified = true;
        form.Refresh("save");
    }
    const std::string kind = form.oCboSprite.Text();
    // Each kind has its own slot, so switching from Magnet to Repeller and back restores each
    // one's last range. A null slot (arg3, or a battery's arg2) keeps nothing.
    std::string* remembered = kind == "Magnet" ? magnet : kind == "Repeller" ? repeller : kind == "Battery" ? battery : nullptr;
    if (remembered)
        *remembered = box.Text();
}

}  // namespace

TEditorControls::TEditorControls()
    : oCboGround("oCboGround", GroundNames(), 51, 97, 159, 21, 4, 16),
      oCboSprite("oCboSprite", SpriteNames(), 51, 123, 159, 21, 5, 16)
{
    // Every control becomes a child of oPnlEditor, which EditorDefaults hands to the platform as
    // the hosted panel.
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             &Label1, &oTxtLevel, &oCmdLoad, &oCmdSave, &oCmdQuit, &oCmdNext, &oCmdNextEmpty, &Bevel1,
             &oLblGround, &oCboGround, &oLblSprite, &oCboSprite, &oCmdPick, &Bevel2, &oLblArg1, &oTxtArg1,
             &oLblArg2, &oTxtArg2, &oLblArg3, &oTxtArg3, &Bevel3, &Label7, &oTxtEnergyDrop, &Bevel6,
             &oCmdTestPlay, &Button1, &Bevel5, &oCmdClear, &oCmdBorder, &oCmdFillLevel, &Bevel4})
        oPnlEditor.Add(*c);
    // Save stays disabled until a first edit, and the argument boxes until a sprite kind that uses
    // them is chosen.
    oCmdSave.enabled = false;
    oTxtArg1.enabled = oTxtArg2.enabled = oTxtArg3.enabled = false;
    // The quiet spell after a combo change in pick mode lasts one interval; oTmrAutoUpdateTimer
    // then sets AutoUpdate again.
    oTmrAutoUpdate.interval = 300;
}

void InitEditorUnit()
{
    // Resets the shared state to the same start values EditorDefaults uses. EditorForm and
    // EditorActive are not touched here.
    LevelModified = false;
    PickMode = false;
    AutoUpdate = true;
    SkipSavePrompt = false;
    PickX = PickY = 0;
    MagnetRangeText = RepellerRangeText = "200";
    MagnetPowerText = RepellerPowerText = "40";
    BatteryEnergyText = "100";
    ScrollDirX = ScrollDirY = ScrollFrameCount = PaintRepeat = 0;
    EditorMouseX = EditorMouseY = 0;
    EditorWindowLeft = EditorWindowTop = 0;
}

std::string DigitsOnly(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    // E.g. "-12" gives "12" (the sign is dropped) and "" gives "0", so the result is a plain
    // decimal for StrToInt.
    return digits.empty() ? "0" : digits;
}

void TEditorForm::ConnectEditor()
{
    // Each lambda captures this. The timer and mouse hooks registered below are the ones
    // DisconnectEditor removes again.
    oTxtLevel.onChange = [this] { oTxtLevelChange(); };
    oCmdLoad.onClick = [this] { oCmdLoadClick(); };
    oCmdSave.onClick = [this] { oCmdSaveClick(); };
    oCmdQuit.onClick = [this] { oCmdQuitClick(); };
    oCmdNext.onClick = [this] { oCmdNextClick(); };
    oCmdNextEmpty.onClick = [this] { oCmdNextEmptyClick(); };
    oCboGround.onChange = [this] { oCboGroundChange(); };
    oCboSprite.onChange = [this] { oCboSpriteChange(); };
    oCmdPick.onClick = [this] { oCmdPickClick(); };
    oTxtArg1.onChange = [this] { oTxtArg1Change(); };
    oTxtArg2.onChange = [this] { oTxtArg2Change(); };
    oTxtArg3.onChange = [this] { oTxtArg3Change(); };
    oTxtEnergyDrop.onChange = [this] { oTxtEnergyDropChange(); };
    oCmdTestPlay.onClick = [this] { oCmdTestPlayClick(); };
    Button1.onClick = [this] { Button1Click(); };
    oCmdClear.onClick = [this] { oCmdClearClick(); };
    oCmdBorder.onClick = [this] { oCmdBorderClick(); };
    oCmdFillLevel.onClick = [this] { oCmdFillLevelClick(); };
    oTmrAutoUpdate.onTimer = [this] { oTmrAutoUpdateTimer(); };

    platform::Application& app = platform::GetApplication();
    app.AddTimer(&oTmrAutoUpdate);
    // Mouse buttons and moves anywhere in the application reach the editor through
    // RouteMouseButton and RouteMouseMove.
    app.onMouseButton = [this](int button, bool down, int x, int y) { RouteMouseButton(button, down, x, y); };
    app.onMouseMove = [this](int x, int y) { RouteMouseMove(x, y); };
}

void TEditorForm::DisconnectEditor()
{
    platform::Application& app = platform::GetApplication();
    app.RemoveTimer(&oTmrAutoUpdate);
    app.onMouseButton = nullptr;
    app.onMouseMove = nullptr;
    // Unhosts the panel only while it is still the hosted one, so another panel already in place
    // stays.
    if (platform::HostedPanel() == &oPnlEditor)
        platform::SetHostedPanel(nullptr);
}

void TEditorForm::EditorDefaults()
{
    // Selects entry 1 of each list, the same index that SpriteIndexOf and GroundIndexOf fall back
    // to.
    oCboGround.SetItemIndex(1);
    oCboSprite.SetItemIndex(1);
    LevelModified = false;
    PickMode = false;
    AutoUpdate = true;
    MagnetRangeText = "200";
    MagnetPowerText = "40";
    RepellerRangeText = "200";
    RepellerPowerText = "40";
    BatteryEnergyText = "100";
    // PanelVisible decides whether the panel shows; it is hosted either way.
    oPnlEditor.visible = PanelVisible;
    platform::SetHostedPanel(&oPnlEditor);
    // The window manager gives the window a close button, which must not lose an unsaved edit:
    // it asks the way Quit does.
    platform::GetApplication().onClose = [this] { oCmdQuitClick(); };
}

void TEditorForm::EditorStart()
{
    // Clears scrolling and repeat painting left over from an earlier session.
    ScrollDirX = ScrollDirY = ScrollFrameCount = PaintRepeat = 0;
    // The editor saves levels as the game saves players, so it clears its leftovers as the
    // game's player listing does.
    platform::RemoveLeftoverTemporaryFiles(platform::GetDataFolders().levels);
    Game->GoEditor();
    // Loads the level named in the level box; the load asks to save only while LevelModified is
    // set.
    oCmdLoadClick();
}

void TEditorForm::Refresh(const std::string& part)
{
    // An empty part refreshes both. Any name other than "save" or "energydrop" refreshes nothing.
    if (part.empty() || part == "save")
        oCmdSave.enabled = LevelModified;
    if (part.empty() || part == "energydrop")
        oTxtEnergyDrop.SetText(std::to_string(LevelEditor->GetEnergyDrop()));
}

void TEditorForm::oTxtLevelChange() { Refresh("save"); }

void TEditorForm::oCmdLoadClick()
{
    // SkipSavePrompt lets a caller that has already asked load without a second prompt. It is
    // cleared before loading, so it covers this one load only.
    if (!SkipSavePrompt && !AskToSave(*this, SavePromptText))
        return;
    SkipSavePrompt = false;
    // Reads the user's file, else the shipped one. A failure raises before the view or
    // LevelModified changes.
    LevelEditor->LoadLevel(LevelPath(oTxtLevel.Text()));

    if (CBoard* board = Game ? Game->Board : nullptr) {
        board->ViewWidth = 593;
        board->ViewHeight = 573;
        board->BoardWidth = BoardSize;
        board->BoardHeight = BoardSize;
        std::int32_t x = 0, y = 0;
        LevelEditor->GetBallStart(x, y);
        // GetBallStart gives -100 when the level has no ball start, so such a level opens at the
        // top-left corner.
        if (x < 0) {
            board->ViewLeft = 0;
            board->ViewTop = 0;
        } else {
            // The ball start cell times 32 gives its pixel, e.g. cell (40, 3) is x 1280, y 96. The
            // view is then centred on that pixel within the board.
            board->ViewLeft = ViewEdgeFor(x * 32, board->ViewWidth, board->BoardWidth);
            board->ViewTop = ViewEdgeFor(y * 32, board->ViewHeight, board->BoardHeight);
        }
        // Right and bottom follow from left and top, and Init runs only after every view field is
        // set.
        board->ViewRight = board->ViewLeft + board->ViewWidth;
        board->ViewBottom = board->ViewTop + board->ViewHeight;
        board->Init();
    }
    // A fresh load has nothing unsaved, so Save goes grey, and the energy-drop box shows the
    // loaded level's value.
    LevelModified = false;
    Refresh("save");
    Refresh("energydrop");
}

void TEditorForm::oCmdSaveClick()
{
    // Writes to the user's folder, even when the level was read from the shipped one.
    LevelEditor->SaveLevel(LevelSavePath(oTxtLevel.Text()));
    LevelModified = false;
    Refresh("save");
}

void TEditorForm::oCmdQuitClick()
{
    if (!AskToSave(*this, SavePromptText))
        return;
    // Both Quit and the window's close button reach this point only after the prompt, and on
    // Cancel they don't reach it at all.
    CloseMainForm();
}

void TEditorForm::oCmdNextClick()
{
    if (!AskToSave(*this, SavePromptText))
        return;
    // If the user answered No, LevelModified is still set; this flag stops the load below from
    // asking again.
    SkipSavePrompt = true;
    // The number wraps past the largest one, as 32-bit arithmetic does.
    const auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(StrToInt(oTxtLevel.Text())) + 1u);
    oTxtLevel.SetText(std::to_string(next));
    oCmdLoadClick();
}

void TEditorForm::oCmdNextEmptyClick()
{
    if (!AskToSave(*this, SavePromptText))
        return;
    // Numbers are tried from 1 upward, so the lowest gap is filled first.
    oTxtLevel.SetText(std::to_string(LevelEditor->FirstFreeLevelNumber()));
    // Clearing LevelModified does the job that SkipSavePrompt does for Next: the load's AskToSave
    // returns at once.
    LevelModified = false;
    oCmdLoadClick();
}

void TEditorForm::oCmdClearClick()
{
    // The cleared level gets the default energy drop, so the energy-drop box is refreshed too.
    LevelEditor->ClearLevel();
    LevelModified = true;
    Refresh("save");
    Refresh("energydrop");
}

void TEditorForm::oCmdBorderClick()
{
    LevelEditor->AddHelpBorder();
    LevelModified = true;
    Refresh("save");
    Refresh("energydrop");
}

void TEditorForm::oCmdFillLevelClick()
{
    // Fill Empty sets the whole ground layer to empty. Sprites and objects stay, so only Save
    // needs refreshing.
    LevelEditor->FillGround(false);
    LevelModified = true;
    Refresh("save");
}

void TEditorForm::Button1Click()
{
    // Fill Solid does the same fill with wall ground.
    LevelEditor->FillGround(true);
    LevelModified = true;
    Refresh("save");
}

void TEditorForm::oTxtEnergyDropChange()
{
    // The box text is cleaned first, so "1x5" reads as 15. The level is marked modified only when
    // the value really changes.
    const std::int32_t value = StrToInt(DigitsOnly(oTxtEnergyDrop.Text()));
    if (value != LevelEditor->GetEnergyDrop())
        LevelModified = true;
    // SetEnergyDrop clamps the value to 0..25000, and the refresh writes the stored value back,
    // e.g. 30000 shows as 25000.
    LevelEditor->SetEnergyDrop(value);
    Refresh("save");
    Refresh("energydrop");
}

void TEditorForm::oCboSpriteChange()
{
    if (PickMode) {
        // In pick mode, the repaint below is the one for this change. AutoUpdate stays false until
        // the timer fires, so argument changes don't repaint in between.
        AutoUpdate = false;
        oTmrAutoUpdate.SetEnabled(true);
    }
    platform::EditBox* boxes[] = {&oTxtArg1, &oTxtArg2, &oTxtArg3};
    platform::Label* labels[] = {&oLblArg1, &oLblArg2, &oLblArg3};
    // Every box starts disabled, empty and marked unused; only the chosen kind's own boxes are
    // turned back on, holding its remembered texts.
    for (int i = 0; i < 3; ++i) {
        boxes[i]->enabled = false;
        boxes[i]->SetText("");
        labels[i]->caption = NotUsedText;
    }
    const std::string kind = oCboSprite.Text();
    // Magnet and Repeller use two boxes and Battery uses one; every other kind uses none.
    if (kind == "Magnet" || kind == "Repeller") {
        oTxtArg1.enabled = oTxtArg2.enabled = true;
        oLblArg1.caption = "Range:";
        oLblArg2.caption = "Power:";
        oTxtArg1.SetText(kind == "Magnet" ? MagnetRangeText : RepellerRangeText);
        oTxtArg2.SetText(kind == "Magnet" ? MagnetPowerText : RepellerPowerText);
    } else if (kind == "Battery") {
        oTxtArg1.enabled = true;
        oLblArg1.caption = "Energy:";
        oTxtArg1.SetText(BatteryEnergyText);
    }
    if (PickMode) {
        // Paints with the new kind and the texts just put into the boxes.
        PaintAtPick(*this);
        LevelModified = true;
        Refresh("save");
    }
}

void TEditorForm::oCboGroundChange()
{
    // Outside pick mode, a ground choice only sets what the next paint will use.
    if (!PickMode)
        return;
    AutoUpdate = false;
    oTmrAutoUpdate.SetEnabled(true);
    PaintAtPick(*this);
    LevelModified = true;
    Refresh("save");
}

// Arg1 is the range for magnets and repellers and the energy for a battery; Arg2 is the power;
// Arg3 keeps no text.
void TEditorForm::oTxtArg1Change() { ArgumentChanged(*this, oTxtArg1, &MagnetRangeText, &RepellerRangeText, &BatteryEnergyText); }

void TEditorForm::oTxtArg2Change() { ArgumentChanged(*this, oTxtArg2, &MagnetPowerText, &RepellerPowerText, nullptr); }

void TEditorForm::oTxtArg3Change() { ArgumentChanged(*this, oTxtArg3, nullptr, nullptr, nullptr); }

void TEditorForm::oCmdPickClick()
{
    // Bold on the Pick button shows that pick mode is on.
    PickMode = !PickMode;
    oCmdPick.bold = PickMode;
}

// Ends the quiet spell started by a combo change in pick mode.
void TEditorForm::oTmrAutoUpdateTimer() { AutoUpdate = true; }
