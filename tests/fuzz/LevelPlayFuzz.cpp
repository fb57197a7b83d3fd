// A level file played through the real frame loop, steered by the input: the first bytes are
// the level file, the rest the player's hand, three bytes a frame (mouse motion across, down,
// then a byte that picks a key, the buttons and the frame's length). Whatever the file and the
// hand, the ball stays a finite point at the board and its energy within 0 to 1000.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzCheck.h"
#include "core/Game.h"
#include "core/Screen.h"
#include "profile/ScoreHandler.h"
#include "platform/VirtualKeys.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "support/TestWorld.h"

namespace {

constexpr std::size_t MaxFrames = 400;

// The ball's move keeps it on the board, but a magnet or repeller it touches afterwards in the
// same tick throws it along the line between them, past the edge when the magnet lies at it; the
// next move brings it back. So between frames the ball may lie off the board by the throws of one
// tick: a board's width covers them, and a runaway or wild position still fails.
constexpr double ThrowMargin = BoardSize;

void CheckBoard()
{
    if (Game->State != gsPlay || !Game->Board || !Game->Board->Ball)
        return;
    const CBall& ball = *Game->Board->Ball;
    FUZZ_CHECK(std::isfinite(ball.X) && std::isfinite(ball.Y));
    FUZZ_CHECK(ball.X >= -ThrowMargin && ball.X <= BoardSize + ThrowMargin && ball.Y >= -ThrowMargin &&
               ball.Y <= BoardSize + ThrowMargin);
    FUZZ_CHECK(ball.Energy >= 0 && ball.Energy <= 1000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One world for the run: each input starts from the menu with its own level file, as a
    // player comes back to the menu and picks a level again.
    static TestWorld& w = [] () -> TestWorld& {
        static TestWorld world;
        world.StartUpToMenu();
        FUZZ_CHECK(Game && Game->State == gsMenu);
        Game->Player = Game->ScoreHandler->AddPlayer("Fuzz");
        return world;
    }();
    const std::size_t levelBytes = size < LevelFileSize ? size : LevelFileSize;
    {
        std::ofstream out(w.Dir() / "Levels" / "level1.lvl", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(levelBytes));
    }
    w.backend.events.clear();
    if (Game->State != gsMenu) {
        Game->GoMenu();
        w.Frames(30);  // the pause after the change
    }
    FUZZ_CHECK(Game->State == gsMenu);
    Game->SetLevel(1);
    Game->GoPlay();
    w.Frames(26);  // the pause after the change: no frame runs, nothing to check

    static const int keys[] = {platform::VK_ESCAPE, platform::VK_UP,    platform::VK_DOWN,
                               platform::VK_RETURN, platform::VK_SPACE, 'P'};
    const std::uint8_t* hand = data + levelBytes;
    std::size_t frames = (size - levelBytes) / 3;
    if (frames > MaxFrames)
        frames = MaxFrames;
    // Some play even without a hand.
    const std::size_t total = frames < 10 ? 10 : frames;
    bool left = false, right = false;
    for (std::size_t f = 0; f < total; ++f) {
        if (f < frames) {
            const auto dx = static_cast<std::int8_t>(hand[3 * f]);
            const auto dy = static_cast<std::int8_t>(hand[3 * f + 1]);
            const std::uint8_t pick = hand[3 * f + 2];
            w.backend.PushMotion(dx, dy);
            if ((pick & 0x07) < 6 && (pick & 0x08))
                w.backend.PushKey(keys[pick & 0x07]);
            if (bool down = pick & 0x10; down != left) {
                w.backend.PushButton(0, down);
                left = down;
            }
            if (bool down = pick & 0x20; down != right) {
                w.backend.PushButton(1, down);
                right = down;
            }
            w.Frame(1 + (pick >> 6) * 25);
        } else {
            w.Frame(20);
        }
        FUZZ_CHECK(Game != nullptr);
        CheckBoard();
    }
    return 0;
}
