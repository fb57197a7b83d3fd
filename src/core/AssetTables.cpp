/*
 * Holds the fixed measures of every picture and sound, and answers look-ups by name over them. The
 * lookups search linearly and ignore ASCII case. The tables are handed out as spans over static
 * arrays, so the runtime lists and the generator read the same rows. FontGlyphCharacter maps glyph
 * indices back to the characters the font draws.
 */
#include "core/AssetTables.h"


namespace {

// A patterned picture's count is its columns times its rows: ballnormal is 120/24 = 5 columns by
// 92/23 = 4 rows, which gives 20.
const PictureInfo Pictures[] = {
    // name            width height bpp  pattern  count transparent key
    {"ballnormal",      120,  92,  8,  24, 23,  20, true,  0, 0, 0},
    {"fallingball",     120,  23,  8,  24, 23,   5, true,  0, 0, 0},
    {"back_redgas",      58,  58,  8,   0,  0,   1, true,  0, 0, 0},
    {"blockset1",       224, 128,  8,  32, 32,  28, false, 0, 0, 0},
    {"back_stars",       80,  80,  8,   0,  0,   1, true,  0, 0, 0},
    {"rightborder",      40, 540,  8,   0,  0,   1, false, 0, 0, 0},
    {"lowerborder",     600,  40,  8,   0,  0,   1, false, 0, 0, 0},
    {"smalllogo",       117,  44,  8,   0,  0,   1, false, 0, 0, 0},
    {"mediumlogo",      500, 188,  8,   0,  0,   1, false, 0, 0, 0},
    {"energyoutline",   630,  60,  8,   0,  0,   1, false, 0, 0, 0},
    {"energy",          620,  21,  8,   0,  0,   1, false, 0, 0, 0},
    {"font",            216,  90,  8,  24, 18,  45, true,  0, 0, 0},
    {"fontbright",      216,  90,  8,  24, 18,  45, true,  0, 0, 0},
    {"diamond",         275,  50, 24,  25, 25,  22, true,  255, 255, 255},
    {"battery",         168, 108,  8,  28, 27,  24, true,  96, 184, 168},
    {"mushroom",         27, 437,  8,  27, 23,  19, true,  112, 192, 176},
    {"dizzy",            64,  32,  8,  32, 32,   2, true,  0, 0, 0},
    {"keys",            299,  92,  8,  23, 23,  52, true,  96, 184, 168},
    {"scorekeys",        20,  96,  8,  20, 24,   4, false, 0, 0, 0},
    {"goalflag",        350, 176,  8,  70, 44,  20, true,  96, 184, 160},
    {"roundmagnet",      26,  26,  8,  26, 26,   1, true,  97, 184, 164},
    {"roundrepeller",    26,  26,  8,  26, 26,   1, true,  97, 184, 164},
    {"explosion",        32, 544,  8,  32, 32,  17, true,  96, 184, 168},
    {"halfbright",      100, 100,  8,   0,  0,   1, true,  255, 255, 255},
    {"splashscreen",    800, 600, 24,   0,  0,   1, false, 0, 0, 0},
};

// Only magnetbuzz has a length that is an upper bound. magnetbuzz and the two menu tracks allow
// one sounding copy each, and 0 leaves the rest unbounded.
const SoundInfo Sounds[] = {
    // name           length bound  looped max
    {"diamondgrab",     120, false, false, 0},
    {"mushroomeat",     530, false, false, 0},
    {"keygrab",         110, false, false, 0},
    {"dooropen",        330, false, false, 0},
    {"magnetbuzz",       10, true,  true,  1},
    {"magnetimpact",    510, false, false, 0},
    {"ballfalling",    1120, false, false, 0},
    {"jippie",          900, false, false, 0},
    {"energybonus",     100, false, false, 0},
    {"powerup",         400, false, false, 0},
    {"menuintro",     13530, false, false, 1},
    {"menuloop",      10610, false, true,  1},
    {"hiscore",        1570, false, false, 0},
    {"totalhiscore",   1090, false, false, 0},
};

// Only ASCII capitals are folded, so matching does not depend on the locale, and other bytes
// compare unchanged.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    // Names of different lengths can never match, which lets the loop index both views with one
    // bound.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

}  // namespace

// The span covers a static array, so it stays valid for the whole program.
std::span<const PictureInfo> PictureTable()
{
    return Pictures;
}

std::span<const SoundInfo> SoundTable()
{
    return Sounds;
}

const PictureInfo* FindPictureInfo(std::string_view name)
{
    // The first matching row wins, after at most 25 comparisons.
    for (const PictureInfo& p : Pictures)
        if (SameNameIgnoringCase(p.name, name))
            return &p;
    return nullptr;
}

const SoundInfo* FindSoundInfo(std::string_view name)
{
    // Same search as for pictures, over the 14 sound rows.
    for (const SoundInfo& s : Sounds)
        if (SameNameIgnoringCase(s.name, name))
            return &s;
    return nullptr;
}

std::span<const std::int8_t> FontGlyphAdvances()
{
    return FontWidths;
}

char FontGlyphCharacter(int glyph)
{
    // Each character sits at its glyph's index, in the order of FontWidths, and the extra slot
    // holds the literal's terminating null.
    static constexpr char Characters[FontGlyphCount + 1] = ".?!ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    // Negative indices, and indices from 40 up (including the extra cells 40 to 44), read as a
    // space.
    if (glyph < 0 || glyph >= FontGlyphCount)
        return ' ';
    return Characters[glyph];
}
