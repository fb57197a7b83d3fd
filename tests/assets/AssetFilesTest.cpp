// The embedded pictures and sounds against the tables the game reads them by, and the
// generator that makes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/AssetTables.h"
#include "platform/EmbeddedAssets.h"
#include "support/EmbeddedBytes.h"

namespace {

// Each channel holds 0 to 255 as read from the file's bytes, and the defaulted == compares all
// three channels.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// What the 16-bit display makes of a colour.
int Rgb565(Rgb c)
{
    // Only the top 5 bits of red and blue and the top 6 of green are kept, so (248, 0, 248) and
    // (255, 0, 255) both give (31 << 11) | 31 = 63519.
    return ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3);
}

// Reads 1 to 4 bytes as a little-endian number, starting from the last byte; for example 36 00 00
// 00 gives 54.
std::uint32_t Le(const unsigned char* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// pixels holds width * height colours, top row first; palette stays empty for 24-bit pictures.
struct Bitmap {
    int width = 0, height = 0, bitsPerPixel = 0;
    std::vector<Rgb> palette;   // 8-bit only
    std::vector<Rgb> pixels;    // row by row from the top
};

// Reads the kind of BMP the game loads: BITMAPINFOHEADER, BI_RGB, rows stored bottom-up.
std::optional<Bitmap> ParseBmp(std::span<const unsigned char> f, std::string& why)
{
    // 54 bytes are the 14-byte file header plus the 40-byte info header, which every fixed offset
    // read below falls inside.
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') {
        why = "not a BMP";
        return std::nullopt;
    }
    // These are the standard header offsets: pixel-data start at 10, header size at 14, width and
    // height at 18 and 22, planes at 26, bits per pixel at 28, compression at 30 and colours used
    // at 46.
    std::uint32_t offset = Le(&f[10], 4), header = Le(&f[14], 4);
    auto width = static_cast<std::int32_t>(Le(&f[18], 4)), height = static_cast<std::int32_t>(Le(&f[22], 4));
    int planes = static_cast<int>(Le(&f[26], 2)), bpp = static_cast<int>(Le(&f[28], 2));
    std::uint32_t compression = Le(&f[30], 4), used = Le(&f[46], 4);
    // The size stored at offset 2 must equal the real length, and a height of zero or less, as a
    // top-down BMP would have, is refused.
    if (Le(&f[2], 4) != f.size() || header != 40 || planes != 1 || compression != 0 || width <= 0 || height <= 0 ||
        (bpp != 8 && bpp != 24)) {
        why = "unexpected header";
        return std::nullopt;
    }
    Bitmap b;
    b.width = width;
    b.height = height;
    b.bitsPerPixel = bpp;
    if (bpp == 8) {
        // A colours-used count of 0 stands for a full 256; any other count is refused, and the
        // 4-byte entries must end at or before the pixel data.
        std::uint32_t entries = used == 0 ? 256 : used;
        if (entries != 256 || 54 + entries * 4 > offset) {
            why = "palette is not 256 entries";
            return std::nullopt;
        }
        for (std::uint32_t i = 0; i < entries; ++i)
            b.palette.push_back({f[54 + i * 4 + 2], f[54 + i * 4 + 1], f[54 + i * 4]});
    }
    // Rows are padded up to a multiple of 4 bytes: 10 pixels at 24 bits take 30 bytes and are
    // stored in 32, and 10 pixels at 8 bits take 12.
    std::size_t row = ((static_cast<std::size_t>(width) * bpp / 8) + 3) & ~std::size_t{3};
    // The pixel rows must end exactly at the end of the file, with no bytes left over.
    if (offset + row * static_cast<std::size_t>(height) != f.size()) {
        why = "pixel data size";
        return std::nullopt;
    }
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so output row y comes from stored row height - 1 - y.
        const unsigned char* r = &f[offset + row * static_cast<std::size_t>(height - 1 - y)];
        for (int x = 0; x < width; ++x)
            b.pixels.push_back(bpp == 8 ? b.palette[r[x]] : Rgb{r[x * 3 + 2], r[x * 3 + 1], r[x * 3]});
    }
    return b;
}

// samples holds each signed 16-bit value of the data chunk in file order.
struct Wave {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int> samples;
};

std::optional<Wave> ParseWav(std::span<const unsigned char> f, std::string& why)
{
    // The RIFF size at offset 4 counts every byte after the first 8, so it must equal the file
    // size minus 8.
    if (f.size() < 12 || std::string(f.begin(), f.begin() + 4) != "RIFF" ||
        std::string(f.begin() + 8, f.begin() + 12) != "WAVE" || Le(&f[4], 4) + 8 != f.size()) {
        why = "not a RIFF WAVE";
        return std::nullopt;
    }
    Wave w;
    bool data = false;
    // Walks the chunks, each an 8-byte id and size followed by its body; a chunk that claims to
    // run past the end stops the walk.
    for (std::size_t p = 12; p + 8 <= f.size();) {
        std::string id(f.begin() + static_cast<long>(p), f.begin() + static_cast<long>(p) + 4);
        std::uint32_t size = Le(&f[p + 4], 4);
        if (p + 8 + size > f.size())
            break;
        if (id == "fmt ") {
            // Within the fmt body, the format tag, channel count, sample rate and bits per sample
            // lie at 0, 2, 4 and 14, which is p + 22 from the chunk start.
            w.format = static_cast<int>(Le(&f[p + 8], 2));
            w.channels = static_cast<int>(Le(&f[p + 10], 2));
            w.rate = static_cast<int>(Le(&f[p + 12], 4));
            w.bits = static_cast<int>(Le(&f[p + 22], 2));
        } else if (id == "data" && w.bits == 16) {
            // An odd last byte of the chunk is left out.
            for (std::uint32_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<std::int16_t>(Le(&f[p + 8 + i], 2)));
            data = true;
        }
        // Chunk bodies are padded to an even length, so a body of 5 bytes puts the next chunk at p
        // + 14.
        p += 8 + size + (size & 1);
    }
    if (!data) {
        why = "no 16-bit data chunk";
        return std::nullopt;
    }
    return w;
}

// A picture that does not parse records a failure and yields an empty Bitmap, so the caller's size
// asserts stop the test.
Bitmap EmbeddedPicture(const std::string& name)
{
    std::string why;
    auto b = ParseBmp(EmbeddedBytes("pictures/" + name + ".bmp"), why);
    EXPECT_TRUE(b.has_value()) << name << ": " << why;
    return b.value_or(Bitmap{});
}

}  // namespace

// Both directions are checked, so a table entry without its file and a stray embedded file fail
// alike; the counts pin the table sizes.
TEST(EmbeddedAssets, HoldExactlyTheItemsOfBothTables)
{
    std::set<std::string> expected, present;
    for (const PictureInfo& p : PictureTable())
        expected.insert("pictures/" + std::string(p.name) + ".bmp");
    for (const SoundInfo& s : SoundTable())
        expected.insert("sounds/" + std::string(s.name) + ".wav");
    for (const platform::EmbeddedFile& f : platform::EmbeddedFiles())
        present.insert(std::string(f.name));
    EXPECT_EQ(present, expected);
    EXPECT_EQ(PictureTable().size(), 25u);
    EXPECT_EQ(SoundTable().size(), 14u);
}

// Lookups ignore case but need the whole name, so a prefix such as "blockset" and the empty name
// find nothing.
TEST(AssetTables, FindByNameIgnoringCase)
{
    ASSERT_NE(FindPictureInfo("BlockSet1"), nullptr);
    EXPECT_STREQ(FindPictureInfo("BlockSet1")->name, "blockset1");
    ASSERT_NE(FindSoundInfo("MENULOOP"), nullptr);
    EXPECT_TRUE(FindSoundInfo("MENULOOP")->looped);
    EXPECT_EQ(FindPictureInfo("blockset"), nullptr);
    EXPECT_EQ(FindSoundInfo(""), nullptr);
}

class PictureFile : public testing::TestWithParam<PictureInfo> {};

TEST_P(PictureFile, MatchesItsTableEntry)
{
    const PictureInfo& info = GetParam();
    Bitmap b = EmbeddedPicture(info.name);
    ASSERT_EQ(b.width, info.width);
    ASSERT_EQ(b.height, info.height);
    EXPECT_EQ(b.bitsPerPixel, info.bitsPerPixel);

    // A pattern size of 0 makes the whole picture one pattern, so a 100 x 100 picture with no
    // pattern size must have a pattern count of 1.
    int pw = info.patternWidth ? info.patternWidth : info.width;
    int ph = info.patternHeight ? info.patternHeight : info.height;
    EXPECT_EQ(info.width % pw, 0);
    EXPECT_EQ(info.height % ph, 0);
    EXPECT_EQ((info.width / pw) * (info.height / ph), info.patternCount);

    if (!info.transparent)
        return;
    Rgb key{info.keyRed, info.keyGreen, info.keyBlue};
    // No colour but the key itself may turn transparent on the 16-bit display.
    for (const Rgb& c : b.palette)
        EXPECT_TRUE(c == key || Rgb565(c) != Rgb565(key))
            << info.name << ": palette colour " << c.r << "," << c.g << "," << c.b << " is taken for the key";
    for (const Rgb& c : b.pixels)
        ASSERT_TRUE(c == key || Rgb565(c) != Rgb565(key))
            << info.name << ": pixel " << c.r << "," << c.g << "," << c.b << " is taken for the key";

    // Every pattern holds a picture, and a transparent one leaves its surroundings undrawn;
    // only the font's last glyph (space) is blank.
    bool anyKey = false;
    // Patterns run left to right, then top to bottom: at width 216 and pattern width 24 there are
    // 9 columns, and pattern 10 starts at x 24 on the second pattern row.
    for (int p = 0; p < info.patternCount; ++p) {
        int cols = info.width / pw;
        int ox = (p % cols) * pw, oy = (p / cols) * ph;
        int ink = 0;
        for (int y = oy; y < oy + ph; ++y)
            for (int x = ox; x < ox + pw; ++x) {
                bool keyed = b.pixels[static_cast<std::size_t>(y) * b.width + x] == key;
                ink += keyed ? 0 : 1;
                anyKey |= keyed;
            }
        // Both font pictures match the "font" prefix; their pattern 39 must hold no ink at all.
        bool blankGlyph = std::string(info.name).rfind("font", 0) == 0 && p == 39;
        if (blankGlyph)
            EXPECT_EQ(ink, 0) << info.name << " pattern " << p;
        else
            EXPECT_GT(ink, 0) << info.name << " pattern " << p << " is empty";
    }
    // At least one key pixel somewhere in the picture shows that the key colour really is used.
    EXPECT_TRUE(anyKey) << info.name;
}

INSTANTIATE_TEST_SUITE_P(AllPictures, PictureFile, testing::ValuesIn(PictureTable().begin(), PictureTable().end()),
                         [](const testing::TestParamInfo<PictureInfo>& i) { return std::string(i.param.name); });

TEST(FontPictures, GlyphInkStartsAtTheCellEdgeAndStaysWithinItsAdvance)
{
    for (const char* name : {"font", "fontbright"}) {
        Bitmap b = EmbeddedPicture(name);
        ASSERT_EQ(b.width, 216);
        // Glyphs 0 to 38 lie in 24 x 18 cells, 9 to a row; glyph 39 is left out, and any pixel
        // that is not black counts as ink.
        for (int g = 0; g < 39; ++g) {
            int ox = (g % 9) * 24, oy = (g / 9) * 18;
            // left starts past the cell and right before it, so a glyph with no ink fails the
            // left-edge check.
            int left = 24, right = -1;
            for (int y = oy; y < oy + 18; ++y)
                for (int x = 0; x < 24; ++x)
                    if (!(b.pixels[static_cast<std::size_t>(y) * 216 + ox + x] == Rgb{0, 0, 0})) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            EXPECT_EQ(left, 0) << name << " glyph " << g << " (" << FontGlyphCharacter(g) << ")";
            // The ink ends two pixels short of the advance, a little more for a few narrow or
            // round glyphs: a table entry that does not belong to its glyph falls outside.
            const int gap = FontWidths[g] - (right + 1);
            EXPECT_GE(gap, 2) << name << " glyph " << g << " (" << FontGlyphCharacter(g) << ")";
            EXPECT_LE(gap, 4) << name << " glyph " << g << " (" << FontGlyphCharacter(g) << ")";
        }
    }
}

TEST(FontPictures, BrightFaceIsClearlyBrighter)
{
    // Averages the Rec. 601 luma over pixels that are not black, on a 0 to 255 scale, with 0 for a
    // picture without ink.
    auto meanInk = [](const Bitmap& b) {
        double sum = 0;
        int n = 0;
        for (const Rgb& c : b.pixels)
            if (!(c == Rgb{0, 0, 0})) {
                sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    EXPECT_GT(meanInk(EmbeddedPicture("fontbright")), meanInk(EmbeddedPicture("font")) + 25.0);
}

TEST(HalfBrightPicture, IsABlackAndWhiteCheckerboardWithWhiteTopLeft)
{
    Bitmap b = EmbeddedPicture("halfbright");
    ASSERT_EQ(b.pixels.size(), 100u * 100u);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // A pixel whose x + y is even is white, so (0, 0) is white.
            Rgb want = (x + y) % 2 == 0 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
            ASSERT_EQ(b.pixels[static_cast<std::size_t>(y) * 100 + x], want) << x << "," << y;
        }
}

class SoundFile : public testing::TestWithParam<SoundInfo> {};

TEST_P(SoundFile, MatchesItsTableEntry)
{
    const SoundInfo& info = GetParam();
    std::string why;
    auto w = ParseWav(EmbeddedBytes("sounds/" + std::string(info.name) + ".wav"), why);
    ASSERT_TRUE(w.has_value()) << info.name << ": " << why;
    EXPECT_EQ(w->format, 1);
    EXPECT_EQ(w->channels, 1);
    EXPECT_EQ(w->bits, 16);
    ASSERT_GT(w->rate, 0);
    // The sounds must be mono, so the sample count is the frame count: 22050 samples at 22050 Hz
    // give 1000 ms; an upper bound must be strictly beaten, any other length matched within 10 ms.
    double ms = 1000.0 * static_cast<double>(w->samples.size()) / w->rate;
    if (info.lengthIsUpperBound)
        EXPECT_LT(ms, info.lengthMs) << info.name;
    else
        EXPECT_NEAR(ms, info.lengthMs, 10.0) << info.name;

    const std::vector<int>& s = w->samples;
    ASSERT_GT(s.size(), 2u);
    int peak = 0;
    for (int v : s)
        peak = std::max(peak, std::abs(v));
    // The loudest sample must pass 3000 of the 32767 a 16-bit sample can reach.
    EXPECT_GT(peak, 3000) << info.name << " is nearly silent";

    // No click: a one-shot fades in from and out to silence; a loop's last sample runs into its
    // first no harder than the sound moves from one sample to the next inside it.
    if (!info.looped) {
        EXPECT_LT(std::abs(s.front()), 200) << info.name;
        EXPECT_LT(std::abs(s.back()), 200) << info.name;
    } else {
        std::vector<int> steps;
        for (std::size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // Takes the 99th percentile of the steps between neighbouring samples: 1000 samples give
        // 999 steps, and the index 999 * 99 / 100 = 989 is used.
        int usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), usual) << info.name;
    }
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundFile, testing::ValuesIn(SoundTable().begin(), SoundTable().end()),
                         [](const testing::TestParamInfo<SoundInfo>& i) { return std::string(i.param.name); });

namespace {

// A file that cannot be opened reads as an empty vector, which the caller counts as a failure.
std::vector<char> ReadAll(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// mkdtemp writes the six X's over in place, so it gets a writable, null-terminated copy of the
// pattern; an empty path means no folder was made.
std::filesystem::path MakeTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvin-assetgen-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

}  // namespace

TEST(AssetGenerator, MakesTheSameFilesEveryRunAndTheCommittedOnes)
{
    const std::filesystem::path generator = QUORVIN_BINARY_DIR "/tools/assetgen/assetgen";
    const std::filesystem::path committed = QUORVIN_SOURCE_DIR "/assets";
    ASSERT_TRUE(std::filesystem::exists(generator)) << generator << " was not built";
    std::filesystem::path a = MakeTempDir(), b = MakeTempDir();
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    // The paths are quoted so that spaces survive the shell, and std::system returns 0 when the
    // generator exits with status 0.
    ASSERT_EQ(std::system(("\"" + generator.string() + "\" \"" + a.string() + "\"").c_str()), 0);
    ASSERT_EQ(std::system(("\"" + generator.string() + "\" \"" + b.string() + "\"").c_str()), 0);

    std::vector<std::string> names;
    for (const PictureInfo& p : PictureTable())
        names.push_back("pictures/" + std::string(p.name) + ".bmp");
    for (const SoundInfo& s : SoundTable())
        names.push_back("sounds/" + std::string(s.name) + ".wav");
    for (const std::string& n : names) {
        std::vector<char> first = ReadAll(a / n), second = ReadAll(b / n), kept = ReadAll(committed / n);
        ASSERT_FALSE(first.empty()) << n;
        // Comparing two runs shows the output does not vary between runs, and comparing with the
        // assets folder shows the committed files match what the generator makes now.
        EXPECT_TRUE(first == second) << n << " differs between two runs";
        EXPECT_TRUE(first == kept) << n << " differs from the committed file: run assetgen on assets/";
    }

    // The contact sheet for review is a readable picture too.
    std::filesystem::path sheet = a / "sheet.bmp";
    // With --sheet the generator writes one BMP, which must also pass the header rules of
    // ParseBmp.
    ASSERT_EQ(std::system(("\"" + generator.string() + "\" --sheet \"" + sheet.string() + "\"").c_str()), 0);
    std::vector<char> bytes = ReadAll(sheet);
    std::string why;
    std::vector<unsigned char> u(bytes.begin(), bytes.end());
    EXPECT_TRUE(ParseBmp(u, why).has_value()) << why;

    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
}
