#include "support/TestWorld.h"

#include <atomic>
#include <vector>

#include "core/AssetTables.h"
#include <unistd.h>

TestWorld::TestWorld(bool editor)
{
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("quorvin-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Levels");
    std::filesystem::create_directories(dir_ / "Players");
    oldDir_ = std::filesystem::current_path();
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
    ShutdownGameObjects();
    platform::GetApplication().Reset();
    platform::SetBackend(nullptr);
    platform::SetClock(nullptr);
    std::filesystem::current_path(oldDir_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TestWorld::StartUp()
{
    clock.Advance(100);
    Step();
}

std::vector<unsigned char> SilentWave(int lengthMs)
{
    const std::uint32_t rate = 8000, samples = rate * static_cast<std::uint32_t>(lengthMs) / 1000;
    std::vector<unsigned char> w;
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<unsigned char>(v >> (8 * i))); };
    auto put16 = [&](std::uint16_t v) { w.push_back(v & 255); w.push_back(v >> 8); };
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    tag("RIFF"); put32(36 + samples); tag("WAVE");
    tag("fmt "); put32(16); put16(1); put16(1); put32(rate); put32(rate); put16(1); put16(8);
    tag("data"); put32(samples);
    w.insert(w.end(), samples, 128);
    return w;
}

void TestWorld::AddMissingAssets()
{
    // Stand-ins only for items the build did not embed: plain pictures of the right measures.
    for (const PictureInfo& p : PictureTable()) {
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
