/*
 * Sets up and tears down a whole game run for tests. The constructor gives each instance its own
 * temporary folder and makes it the working directory. It then installs the fake clock and
 * headless backend, resets the application, builds the main form, and fills in any picture or
 * sound that the asset lists lack. The destructor undoes these steps in reverse. StartUp,
 * StartUpToMenu and ShowInEditor drive the game through Step and Frame, which move the clock on by
 * hand.
 */
#include "support/TestWorld.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "core/AssetTables.h"
#include "core/Game.h"
#include "editor/LevelEditor.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "platform/VirtualKeys.h"
#include <unistd.h>

TestWorld::TestWorld(bool editor)
{
    // The process id plus a counter keeps folders apart between worlds in one process and between
    // test processes running at once. For example, the third world built in process 4321 uses
    // quorvin-test-4321-2.
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("quorvin-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears any leftover folder of the same name before the Levels and Players subfolders are
    // made.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Levels");
    std::filesystem::create_directories(dir_ / "Players");
    oldDir_ = std::filesystem::current_path();
    // Relative paths used by the game now land in this folder; oldDir_ is restored in the
    // destructor.
    std::filesystem::current_path(dir_);

    platform::SetClock(&clock);
    platform::SetBackend(&backend);
    platform::Application& app = platform::GetApplication();
    app.Reset();
    app.title = "Quorvin";
    CreateMainForm();
    AddMissingAssets();
    if (editor)
        EditorActive = true;
}

TestWorld::~TestWorld()
{
    // Game objects are shut down first, while the backend and clock are still installed.
    ShutdownGameObjects();
    platform::GetApplication().Reset();
    platform::SetBackend(nullptr);
    platform::SetClock(nullptr);
    std::filesystem::current_path(oldDir_);
    std::error_code ec;
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

void TestWorld::StartUp()
{
    clock.Advance(100);
    Step();
}

void TestWorld::ShowInEditor(const CLevel& level, int left, int top)
{
    Game->GoEditor();
    CBoard& board = *Game->Board;
    LevelEditor->Level = level;
    level.ApplyToBoard(board);
    board.ViewWidth = 593;
    board.ViewHeight = 573;
    board.BoardWidth = BoardSize;
    board.BoardHeight = BoardSize;
    board.ViewLeft = left;
    board.ViewTop = top;
    board.ViewRight = left + board.ViewWidth;
    board.ViewBottom = top + board.ViewHeight;
    board.Init();
}

void TestWorld::StartUpToMenu()
{
    StartUp();
    backend.PushKey(platform::VK_ESCAPE);
    // Runs at most 300 frames of 20 ms, six seconds of game time, and stops early once the menu is
    // reached or Game is gone.
    for (int i = 0; i < 300 && Game && Game->State != gsMenu; ++i)
        Frame(20);
}

std::vector<unsigned char> SilentWave(int lengthMs)
{
    // 8-bit mono PCM at 8000 Hz: the smallest wave that still has the right length.
    const std::uint32_t rate = 8000, samples = rate * static_cast<std::uint32_t>(lengthMs) / 1000;
    // A 44-byte header is followed by one byte per sample, and 128 is the midpoint of unsigned
    // 8-bit samples, so the sound is silent. For 250 ms this gives 2000 samples and a 2044-byte
    // buffer.
    std::vector<unsigned char> w(44 + samples, 128);
    // Writes v little-endian, low byte first, in the given number of bytes.
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            w[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    std::memcpy(&w[0], "RIFF", 4);
    // The RIFF size counts everything after the first 8 bytes: 36 header bytes plus the samples.
    put(4, 36 + samples, 4);
    std::memcpy(&w[8], "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);     // PCM
    put(22, 1, 2);     // mono
    put(24, rate, 4);
    put(28, rate, 4);  // bytes per second
    put(32, 1, 2);     // block align
    put(34, 8, 2);     // bits
    std::memcpy(&w[36], "data", 4);
    put(40, samples, 4);
    return w;
}

void TestWorld::AddMissingAssets()
{
    // Stand-ins only for items the build did not embed: plain pictures of the right measures.
    for (const PictureInfo& p : PictureTable()) {
        // Art already in the list is kept; only names the list lacks get a plain picture.
        if (MainForm->zoImageList.TryFind(p.name))
            continue;
        platform::Surface s(p.width, p.height);
        s.Fill(platform::RGB565(200, 60, 120));
        MainForm->zoImageList.Add(std::make_unique<platform::Picture>(
            p.name, std::move(s), p.patternWidth, p.patternHeight, p.transparent,
            platform::RGB565(p.keyRed, p.keyGreen, p.keyBlue)));
    }
    for (const SoundInfo& s : SoundTable()) {
        bool have = true;
        try {
            // CopyCount throws for a name the wave list lacks, which is how a missing sound is
            // detected.
            MainForm->zoWaveList.CopyCount(s.name);
        } catch (const std::exception&) {
            have = false;
        }
        if (!have) {
            auto wave = SilentWave(s.lengthMs);
            MainForm->zoWaveList.Add(s.name, wave, s.looped, s.maxPlayingCount);
        }
    }
}
