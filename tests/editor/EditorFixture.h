#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/Game.h"
#include "app/MainForm.h"
#include "editor/EditorPanel.h"
#include "editor/LevelEditor.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "support/TestWorld.h"

// The editor program on the headless backend, started and past its first pause, with helpers
// for the display's mouse and for level files.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }

    // Start-up and the pause after entering the editor state; the next Frame is an editor frame.
    void Start()
    {
        w.StartUp();
        w.Frames(26);
    }

    CBoard& Board() { return *Game->Board; }
    CLevel& Level() { return LevelEditor->Level; }
    TMainForm& Form() { return *MainForm; }

    void Button(int button, bool down, int x, int y)
    {
        platform::Event e;
        e.type = platform::Event::Type::MouseButton;
        e.button = button;
        e.down = down;
        e.x = x;
        e.y = y;
        w.backend.Push(e);
    }
    void Move(int x, int y)
    {
        platform::Event e;
        e.type = platform::Event::Type::MouseMotion;
        e.x = x;
        e.y = y;
        w.backend.Push(e);
    }
    // A press and a release in one pass of the loop, then one frame.
    void Click(int button, int x, int y)
    {
        Button(button, true, x, y);
        Button(button, false, x, y);
        w.Frame();
    }

    // Writes a level file into the world's Levels folder.
    void WriteLevel(const std::string& number, const CLevel& level)
    {
        level.SaveToFile(w.Dir() / "Levels" / ("level" + number + ".lvl"));
    }
    CLevel ReadLevel(const std::string& number)
    {
        CLevel level;
        EXPECT_TRUE(level.LoadFromFile(w.Dir() / "Levels" / ("level" + number + ".lvl")));
        return level;
    }

    static LevelObject Object(ObjectKind kind, int x, int y, int arg1 = 0, int arg2 = 0)
    {
        return {kind, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(arg1),
                static_cast<std::int16_t>(arg2)};
    }

    // The ground code that the board shows at a cell.
    GroundCode BoardGround(int col, int row) { return Board().Ground[CellIndex(col, row)]; }

    TestWorld w{true};
};
