// Makes the screenshot kept in packaging/screenshots from the game itself: the real frame loop on
// the headless backend, the first shipped level played for a moment.
//   quorvin_screenshot <folder>   writes play.png into the folder
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "core/Game.h"
#include "profile/ScoreHandler.h"
#include "support/TestWorld.h"

namespace {

bool Save(const platform::Surface& s, const std::filesystem::path& file)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            platform::Pixel p = s.Row(y)[x];
            rgb.insert(rgb.end(), {platform::Red565(p), platform::Green565(p), platform::Blue565(p)});
        }
    std::vector<std::uint8_t> png = EncodePng(s.Width(), s.Height(), 3, rgb);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvin_screenshot <folder>\n");
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(out);
    TestWorld w;
    std::filesystem::copy_file(QUORVIN_SOURCE_DIR "/Levels/level1.lvl", w.Dir() / "Levels" / "level1.lvl");
    w.StartUpToMenu();
    if (!Game || Game->State != gsMenu) {
        std::fprintf(stderr, "quorvin_screenshot: the menu did not come up\n");
        return 1;
    }
    w.Frames(30);
    Game->Player = Game->ScoreHandler->AddPlayer("Player");
    Game->SetLevel(1);
    Game->GoPlay();
    const int presents = w.backend.presentCount;
    for (int i = 0; i < 40 && w.backend.presentCount == presents; ++i)
        w.Frame(20);
    // A few pushes down and to the right, and the ball rolls on for a while.
    for (int i = 0; i < 12; ++i) {
        w.backend.PushMotion(3, 2);
        w.Frame(20);
    }
    w.Frames(40);
    if (Game->State != gsPlay) {
        std::fprintf(stderr, "quorvin_screenshot: the level did not stay in play\n");
        return 1;
    }
    return Save(w.Screen(), out / "play.png") ? 0 : 1;
}
