// The desktop icons: what the generator draws is what is committed, and each file is a PNG of
// its size that a reader can walk chunk by chunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::vector<unsigned char> ReadBytes(const std::filesystem::path& p)
{
    // A file that cannot be opened yields an empty vector, which CheckPng then reports as having
    // no PNG signature.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes as a big-endian unsigned number, the byte order PNG uses for lengths, sizes and
// CRCs; the caller must already have checked that four bytes are there.
std::uint32_t Be32(const unsigned char* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Bitwise CRC-32 as PNG chunks carry it: the register starts at all ones, each byte is folded in
// with eight shift-and-xor steps, and the result is inverted at the end.
std::uint32_t Crc(const unsigned char* p, std::size_t n)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

// Empty when the file is a well-formed RGBA PNG of size x size; otherwise what is wrong.
std::string CheckPng(const std::vector<unsigned char>& f, int size)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (f.size() < 8 || !std::equal(signature, signature + 8, f.begin()))
        return "no PNG signature";
    std::vector<std::string> types;
    // Each chunk is a 4-byte length, a 4-byte type, length bytes of data and a 4-byte CRC, hence
    // the 12 added to length when checking bounds and when stepping.
    for (std::size_t p = 8; p < f.size();) {
        if (p + 12 > f.size())
            return "chunk cut short";
        std::uint32_t length = Be32(&f[p]);
        if (p + 12 + length > f.size())
            return "chunk runs past the end";
        std::string type(f.begin() + static_cast<long>(p) + 4, f.begin() + static_cast<long>(p) + 8);
        // The CRC covers the type and the data but not the length field, so it starts at p + 4 and
        // spans length + 4 bytes.
        if (Crc(&f[p + 4], length + 4) != Be32(&f[p + 8 + length]))
            return "bad CRC in " + type;
        if (type == "IHDR") {
            const unsigned char* h = &f[p + 8];
            // IHDR data holds width and height as big-endian words, then bit depth at offset 8,
            // colour type at 9 and interlace method at 12; the test demands 8, 6 for RGBA, and 0.
            if (length != 13 || Be32(h) != static_cast<std::uint32_t>(size) ||
                Be32(h + 4) != static_cast<std::uint32_t>(size) || h[8] != 8 || h[9] != 6 || h[12] != 0)
                return "IHDR is not " + std::to_string(size) + "x" + std::to_string(size) + " 8-bit RGBA";
        }
        types.push_back(type);
        p += 12 + length;
    }
    // At least three chunks are needed: IHDR first, IEND last and something between them, so a
    // file with only a header and an end is refused.
    if (types.size() < 3 || types.front() != "IHDR" || types.back() != "IEND")
        return "chunks out of order";
    return {};
}

}  // namespace

TEST(AssetGenerator, DrawsTheCommittedIcons)
{
    const std::filesystem::path generator = QUORVIN_BINARY_DIR "/tools/assetgen/assetgen";
    const std::filesystem::path committed = QUORVIN_SOURCE_DIR "/assets/icons";
    ASSERT_TRUE(std::filesystem::exists(generator)) << generator << " was not built";
    // mkdtemp replaces the trailing XXXXXX in place, so the buffer must be writable; afterwards it
    // names the new directory.
    char pattern[] = "/tmp/quorvin-icons-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path out = pattern;
    // Both paths are quoted for the shell so that directories with spaces still work; a nonzero
    // exit fails the test before any file is read.
    ASSERT_EQ(std::system(("\"" + generator.string() + "\" --icons \"" + out.string() + "\"").c_str()), 0);

    // Four sizes for each of the two programs gives eight files, each checked as a PNG and
    // compared byte for byte with the committed copy.
    for (int size : {48, 64, 128, 256})
        for (const char* program : {"quorvin", "quorvin-editor"}) {
            const std::string name = std::string(program) + "-" + std::to_string(size) + ".png";
            std::vector<unsigned char> made = ReadBytes(out / name), kept = ReadBytes(committed / name);
            EXPECT_EQ(CheckPng(made, size), "") << name;
            EXPECT_TRUE(made == kept) << name << " differs from the committed file: run assetgen --icons on assets/icons";
        }
    // The game's and the editor's icons must tell apart at a glance.
    EXPECT_FALSE(ReadBytes(out / "quorvin-48.png") == ReadBytes(out / "quorvin-editor-48.png"));
    // EXPECT failures above do not end the test, so the generated directory is removed even when
    // files differ.
    std::filesystem::remove_all(out);
}
