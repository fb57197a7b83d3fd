// A player file of any bytes, loaded, changed, saved and read back: the profile takes the
// file's leading bytes as they stand, a score recorded anywhere stays within the 200 levels,
// the saved file is exactly the profile's 1604 bytes, and a second load gives the same profile.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

#include "FuzzCheck.h"
#include "profile/ScoreHistory.h"

namespace {

std::vector<std::uint8_t> ReadAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::int32_t Get32(const std::uint8_t* at)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                                     static_cast<std::uint32_t>(at[2]) << 16 |
                                     static_cast<std::uint32_t>(at[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto dir = EnterFuzzFolder("player");
    std::filesystem::create_directories("Players");
    const char* path = "Players/P.sco";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    CScoreHistory p("P");
    const CScoreHistory::Image loaded = p.ToBytes();
    const std::size_t kept = std::min(size, loaded.size());
    FUZZ_CHECK(std::equal(data, data + kept, loaded.begin()));
    FUZZ_CHECK(std::all_of(loaded.begin() + kept, loaded.end(), [](std::uint8_t b) { return b == 0; }));

    // The change: the input's last bytes name a level (also outside 1..200) and a score.
    if (size >= 6) {
        const std::uint8_t* tail = data + size - 6;
        const std::int32_t level = static_cast<std::int32_t>(static_cast<std::int16_t>(tail[0] | tail[1] << 8));
        const std::int32_t score = Get32(tail + 2);
        const CScoreHistory::Image before = p.ToBytes();
        p.RecordScore(score, level);
        if (level < 1 || level > MaxLevels)
            FUZZ_CHECK(p.ToBytes() == before);
        else if (score > Get32(before.data() + 4 + 8 * (level - 1)))
            FUZZ_CHECK(p.GetScore(level) == score);
    }
    FUZZ_CHECK(p.GetTotal(0) == 0);

    p.Save();
    const std::vector<std::uint8_t> saved = ReadAll(path);
    const CScoreHistory::Image image = p.ToBytes();
    FUZZ_CHECK(saved.size() == PlayerFileSize && std::equal(saved.begin(), saved.end(), image.begin()));

    // A file that is right already is not written again.
    struct stat before {}, after {};
    FUZZ_CHECK(::stat(path, &before) == 0);
    p.SaveUnlessUnchanged();
    FUZZ_CHECK(::stat(path, &after) == 0 && after.st_ino == before.st_ino);

    CScoreHistory again("P");
    FUZZ_CHECK(again.ToBytes() == image);
    FUZZ_CHECK(again.LevelsDone == p.LevelsDone);
    return 0;
}
