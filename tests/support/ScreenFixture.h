#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameShell.h"
#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "core/Ticker.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Mouse.h"
#include "platform/Picture.h"
#include "platform/Sound.h"
#include "platform/headless/HeadlessBackend.h"
#include "playfield/Board.h"
#include "support/ScratchFolder.h"

// The screen service over a headless display, small pictures of our own and a sound recorder,
// with a game and a board to give it a clock, the silent flag and a view.
//
// Every picture pixel tells where it came from: PictureTag(name, pattern) is painted over the
// whole pattern, except its top-left pixel, which holds the picture's colour key. The special
// pictures are the font (a 6-column block of ink at the left of each glyph cell, none in the
// empty cell 39), "dizzy" (an 8 by 8 marker at the top-centre of each star, black elsewhere),
// "halfbright" (the black and white checkerboard) and "splashscreen" (four quadrants, tags 0-3).
namespace screenfixture {

using platform::Pixel;

struct FixturePicture {
    const char* name;
    int width, height, patternWidth, patternHeight;
    bool transparent;
    Pixel key;
};

inline constexpr Pixel KeyBlack = 0;
inline constexpr Pixel KeyWhite = platform::RGB565(255, 255, 255);

inline const std::vector<FixturePicture>& Pictures()
{
    static const std::vector<FixturePicture> table = {
        {"ballnormal", 120, 92, 24, 23, true, KeyBlack},
        {"fallingball", 120, 23, 24, 23, true, KeyBlack},
        {"blockset1", 224, 128, 32, 32, false, KeyBlack},
        {"mediumlogo", 500, 188, 0, 0, false, KeyBlack},
        {"font", 216, 90, 24, 18, true, KeyBlack},
        {"fontbright", 216, 90, 24, 18, true, KeyBlack},
        {"diamond", 275, 50, 25, 25, true, KeyWhite},
        {"battery", 168, 108, 28, 27, true, platform::RGB565(96, 184, 168)},
        {"mushroom", 27, 437, 27, 23, true, platform::RGB565(112, 192, 176)},
        {"dizzy", 64, 32, 32, 32, true, KeyBlack},
        {"keys", 299, 92, 23, 23, true, platform::RGB565(96, 184, 168)},
        {"scorekeys", 20, 96, 20, 24, false, KeyBlack},
        {"goalflag", 350, 176, 70, 44, true, platform::RGB565(96, 184, 160)},
        {"roundmagnet", 26, 26, 0, 0, true, platform::RGB565(97, 184, 164)},
        {"explosion", 32, 544, 32, 32, true, platform::RGB565(96, 184, 168)},
        {"halfbright", 100, 100, 0, 0, true, KeyWhite},
        {"splashscreen", 800, 600, 0, 0, false, KeyBlack},
    };
    return table;
}

inline Pixel PictureTag(const std::string& name, int pattern)
{
    for (std::size_t k = 0; k < Pictures().size(); ++k)
        if (name == Pictures()[k].name)
            return static_cast<Pixel>(0x0800 * (k + 1) + pattern + 1);
    ADD_FAILURE() << "no fixture picture " << name;
    return 0;
}

inline std::unique_ptr<platform::Picture> MakePicture(const FixturePicture& info)
{
    const std::string name = info.name;
    platform::Surface s(info.width, info.height);
    const int pw = info.patternWidth ? info.patternWidth : info.width;
    const int ph = info.patternHeight ? info.patternHeight : info.height;
    const int columns = info.width / pw;
    const Pixel tag = PictureTag(name, 0);
    const bool font = name == "font" || name == "fontbright";
    const bool dizzy = name == "dizzy", halfbright = name == "halfbright", splash = name == "splashscreen";
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x) {
            const int pattern = (y / ph) * columns + x / pw;
            const int cx = x % pw, cy = y % ph;
            const auto tagged = static_cast<Pixel>(tag + pattern);
            Pixel p = (cx == 0 && cy == 0) ? info.key : tagged;
            if (font)
                p = (cx < 6 && pattern != EmptyGlyph) ? tagged : KeyBlack;
            else if (dizzy)
                p = (cx >= 12 && cx < 20 && cy < 8) ? tagged : KeyBlack;
            else if (halfbright)
                p = (x + y) % 2 == 0 ? KeyWhite : KeyBlack;
            else if (splash)
                p = static_cast<Pixel>(tag + (x >= 400 ? 1 : 0) + (y >= 300 ? 2 : 0));
            s.SetPixel(x, y, p);
        }
    return std::make_unique<platform::Picture>(name, std::move(s), info.patternWidth, info.patternHeight,
                                               info.transparent, info.key);
}

struct FixtureSound {
    const char* name;
    bool looped;
    int maxPlayingCount;
    int lengthMs;
};

// The game's 14 sounds, and one bounded to two copies to show which copy restarts.
inline const std::vector<FixtureSound>& Sounds()
{
    static const std::vector<FixtureSound> table = {
        {"diamondgrab", false, 0, 120}, {"mushroomeat", false, 0, 530}, {"keygrab", false, 0, 110},
        {"dooropen", false, 0, 330},    {"magnetbuzz", true, 1, 5},     {"magnetimpact", false, 0, 510},
        {"ballfalling", false, 0, 1120}, {"jippie", false, 0, 900},     {"energybonus", false, 0, 100},
        {"powerup", false, 0, 400},     {"menuintro", false, 1, 13526}, {"menuloop", true, 1, 10610},
        {"hiscore", false, 0, 1570},    {"totalhiscore", false, 0, 1090}, {"boundedpair", false, 2, 1000},
    };
    return table;
}

// Mono 8-bit PCM at 1000 samples a second: one byte per millisecond.
inline std::vector<unsigned char> MakeWave(int lengthMs)
{
    std::vector<unsigned char> w;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        w.push_back(static_cast<unsigned char>(v & 255));
        w.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            w.push_back(static_cast<unsigned char>(t[i]));
    };
    const auto samples = static_cast<std::uint32_t>(lengthMs);
    tag("RIFF");
    put32(36 + samples);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(1000);
    put32(1000);
    put16(1);
    put16(8);
    tag("data");
    put32(samples);
    w.resize(w.size() + samples, 128);
    return w;
}

// The smallest rectangle holding every pixel for which `hit` is true; empty when none is.
template <class Hit>
platform::Rect BoundingBox(const platform::Surface& s, Hit hit)
{
    platform::Rect r{s.Width(), s.Height(), 0, 0};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (hit(s.GetPixel(x, y))) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.Empty() ? platform::Rect{} : r;
}

inline platform::Rect PaintedBox(const platform::Surface& s)
{
    return BoundingBox(s, [](Pixel p) { return p != 0; });
}

// Where glyphs of a face start along row y: (x, glyph) pairs, left to right.
inline std::vector<std::pair<int, int>> GlyphsOnRow(const platform::Surface& s, int y, const char* face = "font")
{
    const Pixel first = PictureTag(face, 0);
    std::vector<std::pair<int, int>> found;
    for (int x = 0; x < s.Width(); ++x) {
        const Pixel p = s.GetPixel(x, y);
        if (p >= first && p < first + 45 && (x == 0 || s.GetPixel(x - 1, y) != p))
            found.emplace_back(x, p - first);
    }
    return found;
}

}  // namespace screenfixture

// For comparing and printing rectangles in the tests; found by argument-dependent look-up.
namespace platform {
inline bool operator==(const Rect& a, const Rect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}
}  // namespace platform

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The game lists the players' folder when it is made.
        std::filesystem::create_directories(folder.Path() / "Players");
        oldDir = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());

        platform::SetClock(&clock);
        platform::SetBackend(&backend);
        ResetTickerUnitForTests();

        display.fullScreen = true;
        display.Initialize();
        for (const auto& info : screenfixture::Pictures())
            pictures.Add(screenfixture::MakePicture(info));
        for (const auto& info : screenfixture::Sounds())
            sounds.Add(info.name, screenfixture::MakeWave(info.lengthMs), info.looped, info.maxPlayingCount);

        game = std::make_unique<CGameShell>();
        Game = game.get();
        RegisterMaster(game.get());
        // The board only lends its view: it is kept out of the tree, so it never ticks or draws.
        board = NewTicker<CBoard>();
        game->Board = board;

        screen = std::make_unique<CScreen>();
        GameScreen = screen.get();
        screen->Init(&display, &pictures, &sounds, &mouse);
    }

    void TearDown() override
    {
        ResetTickerUnitForTests();
        GameScreen = nullptr;
        screen.reset();
        Game = nullptr;
        game.reset();
        platform::SetBackend(nullptr);
        platform::SetClock(nullptr);
        std::filesystem::current_path(oldDir);
    }

    // Moves time on and lets the game clock see it, as the start of a game tick would.
    void AdvanceGameTime(int ms)
    {
        clock.Advance(ms);
        GameClock->Advance();
    }
    // One game tick, ms after the previous one.
    void TickGame(int ms)
    {
        clock.Advance(ms);
        game->Tick();
    }

    platform::Surface& Back() { return display.Back(); }
    platform::RecordingMixer& Mixer() { return *backend.mixer; }

    ScratchFolder folder;
    std::filesystem::path oldDir;
    platform::FakeClock clock;
    platform::HeadlessBackend backend;
    platform::Display display;
    platform::PictureList pictures;
    platform::SoundList sounds;
    platform::Mouse mouse;
    std::unique_ptr<CGame> game;
    CBoard* board = nullptr;
    std::unique_ptr<CScreen> screen;
};
