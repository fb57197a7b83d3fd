// levelc's source round trip: any text either is refused with a short message naming the
// source and its line, or compiles to a level whose written-back source compiles to the same
// level file and title.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "LevelSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    levelsrc::LevelSource first;
    try {
        first = levelsrc::ParseLevelSource(text, "fuzz");
    } catch (const levelsrc::SourceError& e) {
        const std::string what = e.what();
        FUZZ_CHECK(what.starts_with("fuzz:"));
        FUZZ_CHECK(what.size() < 200);
        return 0;
    }
    // What the compiler takes, the decompiler can write, and that reads back the same.
    const std::string written = levelsrc::WriteLevelSource(first.Level, first.Title);
    const levelsrc::LevelSource second = levelsrc::ParseLevelSource(written, "written");
    FUZZ_CHECK(second.Title == first.Title);
    FUZZ_CHECK(second.Level.ToBytes() == first.Level.ToBytes());
    FUZZ_CHECK(levelsrc::WriteLevelSource(second.Level, second.Title) == written);
    return 0;
}
