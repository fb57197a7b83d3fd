#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/AssetTables.h"
#include "core/Rect.h"
#include "core/Ticker.h"

namespace platform {
class Display;
class Mixer;
class Mouse;
class Picture;
class PictureList;
class SoundList;
class Surface;
}  // namespace platform

constexpr std::int32_t FramesPerSecond = 45;
// The largest time factor a frame hands to the game: that of a 100 ms frame.
constexpr double MaxFrameFactor = FramesPerSecond * 100 / 1000.0;
constexpr std::int32_t HalfBrightGroup = 11001;
constexpr std::int32_t KeyCodeCount = 256;
constexpr std::int32_t KeyQueueSize = 100;
constexpr std::int32_t FontGlyphs = FontGlyphCount;
constexpr std::int32_t EmptyGlyph = 39;

// Keyboard, mouse and frame timing: the lower half of the screen service.
class CScreenDX {
public:
    CScreenDX();
    virtual ~CScreenDX();

    // Stores the main window's components and opens the sound output (44100 Hz, 16 bits,
    // stereo); throws when there is no sound output, after the components are stored.
    void Init(platform::Display* display, platform::PictureList* imageList, platform::SoundList* waveList,
              platform::Mouse* input);

    void BeginFrame();
    void Clear();
    void Fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void ClearBoth();
    std::int32_t MouseDeltaX() const;
    std::int32_t MouseDeltaY() const;
    void ClearKeyEdges();
    void KeyDown(std::uint16_t key);
    void KeyUp(std::uint16_t key);
    bool ConsumeKey(std::uint16_t key);
    void SetKeyRepeat(std::uint16_t key, std::int32_t delay);
    void ResetKeyRepeat();
    std::uint8_t ReadQueuedKey();
    void ClearKeyQueue();
    bool MouseClicked(std::int32_t button);
    void PollInput();
    // The surface the frame is drawn on; nullptr before a display is attached.
    platform::Surface* BackSurface() const;

    bool KeyPressed[KeyCodeCount] = {};
    std::int32_t KeyRepeatAt[KeyCodeCount] = {};
    std::uint8_t KeyQueue[KeyQueueSize] = {};
    bool MouseLatch[4] = {};
    std::int32_t KeyQueueRead = 0;
    std::int32_t KeyQueueWrite = 0;
    std::uint32_t LastFrameTick = 0;
    platform::Display* DXDraw = nullptr;
    std::unique_ptr<platform::Mixer> DXSound;
    platform::PictureList* ImageList = nullptr;
    platform::SoundList* WaveList = nullptr;
    platform::Mouse* DXInput = nullptr;
    double FrameFactor = 0;
};

// The one screen, input and sound service: pictures, font, sounds, overlay.
class CScreen : public CScreenDX {
public:
    CScreen();

    // Pictures and drawing.
    void DrawBall(std::int32_t pattern, std::int32_t x, std::int32_t y);
    void DrawFallingBall(std::int32_t pattern, std::int32_t x, std::int32_t y);
    void DrawExplosion(std::int32_t pattern, std::int32_t x, std::int32_t y);
    void DrawScoreKey(std::uint8_t colour, std::int32_t x, std::int32_t y);
    void DrawMediumLogo(std::int32_t x, std::int32_t y);
    void DrawDiamond(std::int32_t frame, std::int32_t row, std::int32_t wx, std::int32_t wy);
    void DrawKey(std::int32_t frame, std::uint8_t colour, std::int32_t wx, std::int32_t wy);
    void DrawBattery(std::int32_t pattern, std::int32_t wx, std::int32_t wy);
    void DrawMushroom(std::int32_t pattern, std::int32_t wx, std::int32_t wy);
    void DrawGoalFlag(std::int32_t pattern, std::int32_t wx, std::int32_t wy);
    void DrawPictureClipped(const std::string& name, std::int32_t wx, std::int32_t wy);
    // The magnet's and the repeller's pictures, kept like the other sprites'.
    void DrawRoundMagnet(std::int32_t wx, std::int32_t wy);
    void DrawRoundRepeller(std::int32_t wx, std::int32_t wy);
    void DrawClipped(platform::Picture* picture, std::int32_t wx, std::int32_t wy, std::int32_t pattern);
    void SelectTilePicture(const std::string& name);
    void DrawTilePart(std::int32_t pattern, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    void DrawDizzy(std::int32_t x, std::int32_t y, std::int32_t angle0, std::int32_t angle1);
    void DrawHalfBright();
    void DrawSplash(std::int32_t percent);
    void DrawDebugText(const std::string& text);
    void SetDebugText(const std::string& text);
    // A picture of the list by name; throws "Image '%s' not found".
    platform::Picture* FindPicture(const std::string& name);

    // Bitmap font.
    static std::int32_t CharToGlyph(std::uint8_t character);
    void DrawGlyph(std::int32_t glyph, std::int32_t x, std::int32_t y);
    void SetFontBright(bool bright);
    void DrawText(const std::string& text, std::int32_t x, std::int32_t y);
    void DrawTextRight(const std::string& text, std::int32_t xRight, std::int32_t y);
    void DrawTextCentered(const std::string& text, std::int32_t xCentre, std::int32_t y);
    std::int32_t TextWidth(const std::string& text) const;

    // Sounds and menu music.
    void PlaySound(const std::string& name);
    void StopSound(const std::string& name);
    void PlaySoundLater(const std::string& name, std::int32_t delay);
    void MagnetBuzz(bool on);
    void StopMagnetBuzz();
    void StartMenuMusic();
    void StopMenuMusic();
    // Has the sound output start the menu loop on the intro's last sample.
    void FollowIntroWithLoop();
    // The menu loop, due by the game's timer: started unless it already follows the intro.
    void StartMenuLoop();
    void EnterMenuScreen();
    void ResetPlayScreen();

    // Half-bright overlay.
    void SetHalfBright(bool on);

    platform::Picture* BallPicture = nullptr;
    platform::Picture* TilePicture = nullptr;
    platform::Picture* FontPicture = nullptr;
    platform::Picture* DiamondPicture = nullptr;
    platform::Picture* BatteryPicture = nullptr;
    platform::Picture* MushroomPicture = nullptr;
    platform::Picture* KeysPicture = nullptr;
    platform::Picture* GoalFlagPicture = nullptr;
    platform::Picture* FontBrightPicture = nullptr;
    platform::Picture* MagnetPicture = nullptr;
    platform::Picture* RepellerPicture = nullptr;
    TRect ClipRect;
    bool FontBright = false;
    bool HalfBrightOn = false;
    bool MenuMusicOn = false;
    std::int32_t MagnetBuzzCount = 0;
    std::string DebugText;
    // Frames the heads-up display (src/playfield/ScreenHud.h) has been painted whole since a reset.
    std::uint8_t HudFrames = 0;
};

extern CScreen* GameScreen;

// Plays a sound once a given delay of game time has passed; a child of the game, so it outlives
// the board and the menus.
class CSoundLater : public CTicker {
public:
    CSoundLater(const std::string& name, std::int32_t delay);
    void Tick() override;

    std::string SoundName;
    std::int32_t DueAt = 0;
};

// Dims everything under the in-game menus with a checkerboard of black pixels.
class CHalfBrightControl : public CTicker {
public:
    CHalfBrightControl();
    void Tick() override;
    void Draw() override;
    void OnGroupMessage(std::int32_t groupId, std::int32_t argument) override;
};
