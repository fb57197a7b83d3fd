// A players folder of any names and contents: files (new ones, and ones unchanged for an hour),
// folders, links and pipes. The input is a run of entries, each a kind byte, a name length byte,
// the name, a two-byte length and the contents. Whatever the folder holds, the listing starts the
// game, leaves no leftover temporary file (one that a save may still be writing stays), every
// profile's file ends up as exactly its 1604 bytes, and a second start lists the same players and
// writes nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "FuzzCheck.h"
#include "profile/ScoreHandler.h"
#include "platform/FileStream.h"
#include "platform/GameError.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A name the folder can hold: the separator and NUL, which no file name has, become other bytes.
std::string FolderName(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    std::replace(name.begin(), name.end(), '\0', '\x01');
    if (name.empty() || name == "." || name == "..")
        name += ".sco";
    return name;
}

void MakeFolder(const std::uint8_t* data, std::size_t size)
{
    fs::create_directory("Players");
    std::string previous = "missing.sco";
    std::size_t at = 0;
    for (int entries = 0; entries < 64 && at + 2 <= size; ++entries) {
        const std::uint8_t kind = data[at] % 6;
        const std::size_t nameLength = data[at + 1];
        at += 2;
        if (at + nameLength > size)
            break;
        const std::string name = FolderName(std::string(reinterpret_cast<const char*>(data + at), nameLength));
        at += nameLength;
        std::size_t length = 0;
        if (at + 2 <= size) {
            length = std::min<std::size_t>(data[at] | data[at + 1] << 8, 4096);
            at += 2;
        }
        length = std::min(length, size - at);
        const fs::path path = fs::path("Players") / name;
        std::error_code ec;
        switch (kind) {
        case 0:
        case 1: {
            // Only a new file: through a name already taken the write could land in a pipe made
            // before (or reached by a link), and opening that waits for a reader for ever.
            if (fs::exists(fs::symlink_status(path, ec)))
                break;
            {
                std::ofstream out(path, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(data + at), static_cast<std::streamsize>(length));
            }
            // An old file: under a temporary name, one that a save cut off long ago left.
            if (kind == 1) {
                timespec hourAgo[2] {};
                ::clock_gettime(CLOCK_REALTIME, &hourAgo[0]);
                hourAgo[0].tv_sec -= 3600;
                hourAgo[1] = hourAgo[0];
                ::utimensat(AT_FDCWD, path.c_str(), hourAgo, 0);
            }
            break;
        }
        case 2:
            fs::create_directory(path, ec);
            break;
        case 3:
            fs::create_symlink(previous, path, ec);
            break;
        case 4:
            fs::create_symlink("../nowhere/" + name, path, ec);
            break;
        case 5:
            ::mkfifo(path.c_str(), 0600);
            break;
        }
        at += length;
        previous = name;
    }
}

struct Listed {
    std::vector<std::string> names;
    std::map<std::string, ino_t> inodes;  // by file name
};

Listed ListAndCheck()
{
    Listed result;
    try {
        CScoreHandler handler(true);
        for (const auto& player : handler.GetPlayers()) {
            result.names.push_back(player->Name);
            const fs::path path = fs::path("Players") / player->FileName;
            const auto image = player->ToBytes();
            const auto bytes = ReadAll(path);
            FUZZ_CHECK(bytes.size() == PlayerFileSize && std::equal(bytes.begin(), bytes.end(), image.begin()));
            struct stat st {};
            FUZZ_CHECK(::stat(path.c_str(), &st) == 0);
            result.inodes[player->FileName] = st.st_ino;
        }
        // Names are unique, exactly.
        std::vector<std::string> sorted = result.names;
        std::sort(sorted.begin(), sorted.end());
        FUZZ_CHECK(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    } catch (const EGameError& e) {
        std::fprintf(stderr, "the listing stopped the start-up: %s\n", e.what());
        std::abort();
    }
    for (const auto& entry : fs::directory_iterator("Players"))
        FUZZ_CHECK(!platform::IsLeftoverTemporaryFile(entry.path()));
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto dir = EnterFuzzFolder("players");
    fs::remove_all("Players");
    MakeFolder(data, size);

    const Listed first = ListAndCheck();
    const Listed second = ListAndCheck();
    FUZZ_CHECK(first.names == second.names);
    FUZZ_CHECK(first.inodes == second.inodes);
    return 0;
}
