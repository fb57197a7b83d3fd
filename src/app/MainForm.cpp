#include "app/MainForm.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/GameShell.h"
#include "core/AssetTables.h"
#include "core/BuildSwitches.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "core/Ticker.h"
#include "editor/LevelEditor.h"
#include "frontend/Menu.h"
#include "frontend/SplashScreen.h"
#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "platform/EmbeddedAssets.h"
#include "platform/Picture.h"
#include "platform/Random.h"
#include "platform/WindowPrompt.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/ScreenHud.h"

TMainForm* MainForm = nullptr;
TGameState LastGameState = gsSplash;

namespace {

// The main window, the screen and the game have one owner, made after the application object,
// the ticker unit's lists and the data folders: an exit while the window lives (std::exit from
// anywhere) releases them first, while the application they unhook from, the tickers' storage
// and the folder the players' files are rewritten into still exist.
struct ProgramObjects {
    ProgramObjects()
    {
        platform::GetApplication();
        ResetTickerUnitForTests();
        platform::GetDataFolders();
    }
    ~ProgramObjects() { ShutdownGameObjects(); }
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<CScreen> screen;
    std::unique_ptr<CGame> game;
};

ProgramObjects& Objects()
{
    static ProgramObjects objects;
    return objects;
}

platform::Application& App() { return platform::GetApplication(); }

// The glyphs of the message boxes drawn inside the window: the game's, and the extra cells for
// the characters of paths and quoted names.
int PromptGlyph(unsigned char c)
{
    const int glyph = CScreen::CharToGlyph(c);
    for (int i = 0; glyph == EmptyGlyph && i < FontExtraGlyphCount; ++i)
        if (FontExtraCharacters[i] == static_cast<char>(c))
            return FontGlyphCount + i;
    return glyph;
}

std::span<const std::int8_t> PromptAdvances()
{
    static const auto table = [] {
        std::array<std::int8_t, FontGlyphCount + FontExtraGlyphCount> t{};
        std::copy(std::begin(FontWidths), std::end(FontWidths), t.begin());
        std::copy(std::begin(FontExtraWidths), std::end(FontExtraWidths), t.begin() + FontGlyphCount);
        return t;
    }();
    return table;
}
}  // namespace

void UseEmbeddedPromptFont()
{
    // Two pictures decoded on their own, before the rest: the box must be readable for an error
    // that comes before the main window has loaded anything. They live as long as the program.
    static const auto pictures = [] {
        auto list = std::make_unique<platform::PictureList>();
        for (const PictureInfo& p : PictureTable()) {
            if (std::string_view(p.name) != "font" && std::string_view(p.name) != "fontbright")
                continue;
            for (const auto& f : platform::EmbeddedFiles())
                if (f.name == std::string("pictures/") + p.name + ".bmp")
                    list->AddBmp(p.name, f.bytes, p.patternWidth, p.patternHeight, p.transparent, p.keyRed,
                                 p.keyGreen, p.keyBlue);
        }
        return list;
    }();
    platform::SetPromptFont({pictures->TryFind("font"), pictures->TryFind("fontbright"), PromptGlyph,
                             PromptAdvances()});
}

TMainForm::TMainForm()
{
    zoFrameTimer.interval = 0;
    zoFrameTimer.activeOnly = true;
    zoFrameTimer.onTimer = [this] { zoFrameTimerTimer(); };
    zoModeShift.interval = 500;
    zoModeShift.activeOnly = true;
    zoModeShift.onTimer = [this] { zoModeShiftTimer(); };
    zoInitTimer.interval = 100;
    zoInitTimer.onTimer = [this] { zoInitTimerTimer(); };

    zoDxDraw.controlWidth = 576;
    zoDxDraw.controlHeight = ClientHeight;
    zoDxDraw.onInitialize = [this] { zoDxDrawInitialize(); };
    zoDxDraw.onFinalize = [this] { zoDxDrawFinalize(); };
    zoDxDraw.onResize = [this] { zoDxDrawResize(); };

    platform::GetBackend().CreateWindow(Caption, ClientWidth, ClientHeight);

    platform::Application& app = App();
    app.AddTimer(&zoFrameTimer);
    app.AddTimer(&zoModeShift);
    app.AddTimer(&zoInitTimer);
    app.onKeyDown = [this](int key) { FormKeyDown(static_cast<std::uint16_t>(key)); };
    app.onKeyUp = [this](int key) { FormKeyUp(static_cast<std::uint16_t>(key)); };
    app.onClose = [this] { CloseMainForm(); };
    app.onActivate = [this](bool) { UpdatePointerHold(); };
    ConnectEditor();

    FormCreate();
    zoInitTimer.SetEnabled(true);
    // Nothing uses the pictures and sounds before the start-up timer: they are made ready while
    // it runs, so that its 100 ms wait hides what they cost.
    LoadEmbeddedAssets();
    // A message box that the system cannot show is drawn inside the window, in the game's font.
    platform::SetPromptFont({zoImageList.TryFind("font"), zoImageList.TryFind("fontbright"), PromptGlyph,
                             PromptAdvances()});
}

TMainForm::~TMainForm()
{
    platform::SetPromptFont({});
    DisconnectEditor();
    platform::Application& app = App();
    app.onKeyDown = nullptr;
    app.onKeyUp = nullptr;
    app.onClose = nullptr;
    app.onActivate = nullptr;
    app.RemoveTimer(&zoFrameTimer);
    app.RemoveTimer(&zoModeShift);
    app.RemoveTimer(&zoInitTimer);
}

void TMainForm::LoadEmbeddedAssets()
{
    auto bytesOf = [](const std::string& path) -> std::span<const unsigned char> {
        for (const auto& f : platform::EmbeddedFiles())
            if (f.name == path)
                return f.bytes;
        return {};
    };
    // An item whose file is missing stays out of the list, so using it reports its name.
    for (const SoundInfo& s : SoundTable()) {
        auto bytes = bytesOf(std::string("sounds/") + s.name + ".wav");
        if (!bytes.empty())
            zoWaveList.Add(s.name, bytes, s.looped, s.maxPlayingCount);
    }
    // The splash starts the menu intro, with the loop queued behind it, in the first frame, and
    // converting the two to the output's format would hold up that frame longer than the rest
    // of the start-up after the timer: they are converted beside the pictures' decoding and the
    // timer's wait.
    if (!EditorBuild)
        for (const char* music : {"sounds/menuintro.wav", "sounds/menuloop.wav"})
            platform::GetBackend().PrepareSound(bytesOf(music));
    for (const PictureInfo& p : PictureTable()) {
        auto bytes = bytesOf(std::string("pictures/") + p.name + ".bmp");
        if (!bytes.empty())
            zoImageList.AddBmp(p.name, bytes, p.patternWidth, p.patternHeight, p.transparent, p.keyRed,
                               p.keyGreen, p.keyBlue);
    }
}

void TMainForm::FormCreate()
{
    EditorActive = EditorBuild != 0;
    SkipSavePrompt = false;
    platform::Randomize(platform::GetClock().TickCount());
}

void TMainForm::FormKeyDown(std::uint16_t key)
{
    if (GameScreen)
        GameScreen->KeyDown(key);
}

void TMainForm::FormKeyUp(std::uint16_t key)
{
    if (GameScreen)
        GameScreen->KeyUp(key);
}

void TMainForm::zoInitTimerTimer()
{
    zoInitTimer.SetEnabled(false);
    platform::Backend& backend = platform::GetBackend();
    if (EditorActive) {
        Caption = "Quorvin - LevelEditor";
        backend.SetCaption(Caption);
        EditorDefaults();
    } else {
        BorderStyle = platform::BorderStyle::None;
        backend.SetBorderStyle(BorderStyle);
        PanelVisible = false;
    }
    CreateScreenAndGame();
    zoDxDraw.Initialize();
    // The display is 16-bit: the picture list's shared palette has nothing to set.
    if (EditorActive)
        EditorStart();
}

void TMainForm::CreateScreenAndGame()
{
    Objects().screen = std::make_unique<CScreen>();
    GameScreen = Objects().screen.get();
    GameScreen->Init(&zoDxDraw, &zoImageList, &zoWaveList, &App().mouse);
    Objects().game = std::make_unique<CGameShell>();
    Game = Objects().game.get();
    if (!EditorActive) {
        // The display fills the window: full screen, or an 800 x 600 window for windowed play.
        zoDxDraw.controlWidth = platform::Display::ScreenWidth;
        zoDxDraw.controlHeight = platform::Display::ScreenHeight;
        // A full-screen display takes the screen whatever the window's size: sizing the window
        // first would only wait for the window manager twice, and the window is never seen
        // outside full screen in the game.
        if (WindowedPlay != 0)
            platform::GetBackend().SetClientSize(zoDxDraw.controlWidth, zoDxDraw.controlHeight);
        if (WindowedPlay == 0) {
            // The present waits for the vertical blank here too: frames beyond the display's
            // rate would only tear and keep the processor busy in an idle menu.
            zoDxDraw.fullScreen = true;
            zoDxDraw.waitVBlank = true;
        }
        LoadStartUpSounds();
        GameClock->Advance();
        Game->GoSplash();
        UpdatePointerHold();
    }
    RegisterMaster(Game);
}

void TMainForm::LoadStartUpSounds()
{
    // The splash starts the intro with the loop queued behind it, and the game's timer for the
    // loop counts from the game time at which it does. Loaded on the way, the intro would begin
    // as much later than that time as its loading took: both are ready before the clock is read.
    zoWaveList.LoadNow("menuintro");
    zoWaveList.LoadNow("menuloop");
}

void TMainForm::UpdatePointerHold()
{
    // The ball steers by the mouse's motion alone: the pointer must not stop at the screen's or
    // the window's edge while it does.
    const bool playing = Game && Game->State == gsPlay && !(Game->Board && Game->Board->Paused);
    const bool steering = Game && (zoDxDraw.fullScreen || playing);
    const bool hold = steering && !EditorActive && App().Active();
    if (hold == PointerHeld)
        return;
    PointerHeld = hold;
    platform::GetBackend().SetRelativeMouse(hold);
}

void TMainForm::zoDxDrawInitialize()
{
    zoFrameTimer.SetEnabled(true);
    if (!EditorActive)
        platform::GetBackend().SetCursorVisible(false);
}

void TMainForm::zoDxDrawFinalize() { zoFrameTimer.SetEnabled(false); }

void TMainForm::zoDxDrawResize()
{
    if (GameScreen)
        GameScreen->HudFrames = 0;
}

void TMainForm::zoFrameTimerTimer()
{
    UpdatePointerHold();
    if (Game->State != LastGameState) {
        zoFrameTimer.SetEnabled(false);
        zoModeShift.SetEnabled(true);
        LastGameState = Game->State;
        return;
    }
    if (!zoDxDraw.CanDraw())
        return;
    GameScreen->BeginFrame();
    switch (Game->State) {
    case gsSplash:
        GameScreen->Fill(255, 255, 255);
        Game->Tick();
        Game->Draw();
        CSplashScreen::HandleInput();
        break;
    case gsMenu:
        GameScreen->Clear();
        Game->Tick();
        Game->Draw();
        if (Game->Menu)
            Game->Menu->HandleInput();
        break;
    case gsPlay:
        // A board that could not be made leaves play without one, and without a board there is
        // no Esc to leave by: back to the menu.
        if (!Game->Board) {
            Game->GoMenu();
            break;
        }
        if (Game->Board->Ball)
            Game->Board->Ball->Push(true, double(GameScreen->MouseDeltaX()), double(GameScreen->MouseDeltaY()));
        Game->Tick();
        Game->Draw();
        DrawHUD(*GameScreen);
        // The tick may have replaced the board or left play.
        if (Game->Board)
            Game->Board->HandleInput();
        break;
    case gsEditor:
        // The tick only animates the editor's sprites: the view and the ground it covers are
        // those the draw uses.
        ClearEditorView();
        Game->Tick();
        Game->Draw();
        EditorFrameStep();
        break;
    }
    GameScreen->SetDebugText("");
    GameScreen->ClearKeyEdges();
    zoDxDraw.Flip();
    // The sounds not needed at start-up are loaded after the first frames, one a frame.
    zoWaveList.LoadNext();
    if (Game->QuitRequested)
        CloseMainForm();
}

void TMainForm::ClearEditorView()
{
    if (Game->Board)
        Game->Board->ClearAroundTiles();
    else
        GameScreen->Clear();
}

void TMainForm::ShowEditorFrame()
{
    if (!Game || !GameScreen || Game->State != gsEditor || !zoDxDraw.CanDraw())
        return;
    ClearEditorView();
    Game->Draw();
    zoDxDraw.Flip();
}

void TMainForm::zoModeShiftTimer()
{
    zoModeShift.SetEnabled(false);
    zoFrameTimer.SetEnabled(true);
    GameScreen->PollInput();
}

void TMainForm::CloseMainForm()
{
    BorderStyle = platform::BorderStyle::Single;
    platform::GetBackend().SetBorderStyle(BorderStyle);
    Closed = true;
    zoFrameTimer.SetEnabled(false);
    zoModeShift.SetEnabled(false);
    zoInitTimer.SetEnabled(false);
    App().Close();
}

void CreateMainForm()
{
    ProgramObjects& objects = Objects();
    InitTickerUnit();
    InitLevelUnit();
    InitEditorUnit();
    objects.form = std::make_unique<TMainForm>();
    MainForm = objects.form.get();
    EditorForm = MainForm;
}

void ShutdownGameObjects()
{
    // The master goes last: killed tickers are released through it.
    ResetTickerUnitForTests();
    Objects().game.reset();
    Game = nullptr;
    Objects().screen.reset();
    GameScreen = nullptr;
    Objects().form.reset();
    MainForm = nullptr;
    EditorForm = nullptr;
    EditorActive = false;
    LastGameState = gsSplash;
}
