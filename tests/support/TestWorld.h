#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessBackend.h"

// A whole program on the headless backend: a hand-driven clock, scripted input, frames kept in
// memory, a sound recorder, and a working folder of its own with Levels/ and Players/.
// Each test case that builds one gets a fresh set of the game's process-wide objects.
std::vector<unsigned char> SilentWave(int lengthMs);

class CLevel;

class TestWorld {
public:
    explicit TestWorld(bool editor = false);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // One pass of the real message loop.
    void Step() { platform::GetApplication().Step(); }
    // Moves the clock on by ms, then one pass of the loop.
    void Frame(int ms = 20)
    {
        clock.Advance(ms);
        Step();
    }
    void Frames(int count, int ms = 20)
    {
        for (int i = 0; i < count; ++i)
            Frame(ms);
    }
    // Runs the start-up: the 100 ms timer, the screen and the game, the first frame.
    void StartUp();
    // The start-up, then Esc past the splash into the menu, as a player comes to a level.
    void StartUpToMenu();

    // The editor state on a new board holding the level, its view (593 x 573) with the top-left
    // at (left, top), as the editor shows a level it has loaded.
    void ShowInEditor(const CLevel& level, int left, int top);

    std::filesystem::path Dir() const { return dir_; }
    const platform::Surface& Screen() const { return backend.shown; }

    platform::FakeClock clock;
    platform::HeadlessBackend backend;

private:
    void AddMissingAssets();
    std::filesystem::path dir_;
    std::filesystem::path oldDir_;
};
