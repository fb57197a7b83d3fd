#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameShell.h"
#include "core/AssetTables.h"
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
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "support/ScratchFolder.h"
#include "support/TestWorld.h"

// The screen service over a headless display with pictures whose every pixel tells where it
// came from, a game, and a board made the way the game makes one.
//
// Every pattern of every picture is filled with Tag(name, pattern), its top-left pixel aside,
// which holds the colour key of a transparent picture. "back_stars" instead holds Star(x, y) at
// (x, y), above every tag, so the background shows which star pixel lands where.
namespace boardfixture {

using platform::Pixel;

inline Pixel Tag(const std::string& name, int pattern)
{
    const auto table = PictureTable();
    for (std::size_t k = 0; k < table.size(); ++k)
        if (name == table[k].name)
            return static_cast<Pixel>(0x0800 * (k + 1) + pattern + 1);
    ADD_FAILURE() << "no picture " << name;
    return 0;
}

inline Pixel Star(int x, int y) { return static_cast<Pixel>(0xE000 + y * 80 + x); }

inline std::unique_ptr<platform::Picture> MakePicture(const PictureInfo& info)
{
    const std::string name = info.name;
    const Pixel key = platform::RGB565(info.keyRed, info.keyGreen, info.keyBlue);
    platform::Surface s(info.width, info.height);
    const int pw = info.patternWidth ? info.patternWidth : info.width;
    const int ph = info.patternHeight ? info.patternHeight : info.height;
    const Pixel first = Tag(name, 0);
    const bool stars = name == "back_stars";
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x) {
            const int pattern = (y / ph) * (info.width / pw) + x / pw;
            Pixel p = static_cast<Pixel>(first + pattern);
            if (stars)
                p = Star(x, y);
            else if (info.transparent && x % pw == 0 && y % ph == 0)
                p = key;
            s.SetPixel(x, y, p);
        }
    return std::make_unique<platform::Picture>(name, std::move(s), info.patternWidth, info.patternHeight,
                                               info.transparent, key);
}

}  // namespace boardfixture

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.Path() / "Players");
        std::filesystem::create_directories(folder.Path() / "Levels");
        oldDir = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());

        platform::SetClock(&clock);
        platform::SetBackend(&backend);
        ResetTickerUnitForTests();

        display.fullScreen = true;
        display.Initialize();
        for (const PictureInfo& info : PictureTable())
            pictures.Add(boardfixture::MakePicture(info));
        for (const SoundInfo& info : SoundTable())
            sounds.Add(info.name, SilentWave(info.lengthMs), info.looped, info.maxPlayingCount);

        game = std::make_unique<CGameShell>();
        Game = game.get();
        RegisterMaster(game.get());
        screen = std::make_unique<CScreen>();
        GameScreen = screen.get();
        screen->Init(&display, &pictures, &sounds, &mouse);
        screen->FrameFactor = 1.0;

        game->State = gsPlay;
        board = NewTicker<CBoard>();
        game->AddChild(board);
        game->Board = board;
        board->Init();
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

    // One game tick, ms after the previous one.
    void TickGame(int ms)
    {
        clock.Advance(ms);
        game->Tick();
    }

    // Writes a level to Levels/<name>.
    void WriteLevel(const CLevel& level, const std::string& name)
    {
        level.SaveToFile(std::filesystem::path("Levels") / name);
    }

    platform::Surface& Back() { return display.Back(); }

    ScratchFolder folder;
    std::filesystem::path oldDir;
    platform::FakeClock clock;
    platform::HeadlessBackend backend;
    platform::Display display;
    platform::PictureList pictures;
    platform::SoundList sounds;
    platform::Mouse mouse;
    std::unique_ptr<CGame> game;
    std::unique_ptr<CScreen> screen;
    CBoard* board = nullptr;
};
