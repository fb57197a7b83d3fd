#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// The game's pictures and sounds as the picture list and the sound list know them. The runtime
// lists take pattern sizes, transparency, colour keys, looping and copy bounds from here, and the
// asset generator draws each item to these measures.

struct PictureInfo {
    const char* name;
    int width, height;
    int bitsPerPixel;               // 8 (256-colour palette) or 24 (true colour)
    int patternWidth, patternHeight;  // 0 by 0: the whole picture is the single pattern 0
    int patternCount;               // columns × rows of the pattern grid
    bool transparent;               // pixels of the colour key are left undrawn
    std::uint8_t keyRed, keyGreen, keyBlue;  // meaningful only for transparent pictures
};

struct SoundInfo {
    const char* name;
    int lengthMs;                   // play time, or its upper bound when lengthIsUpperBound
    bool lengthIsUpperBound;        // the sound lasts less than lengthMs
    bool looped;
    int maxPlayingCount;            // most copies sounding at once; 0 = no bound
};

// All 25 pictures and all 14 sounds, in the lists' order.
std::span<const PictureInfo> PictureTable();
std::span<const SoundInfo> SoundTable();

// Look-up by name, ignoring case; nullptr when the name is not in the table.
const PictureInfo* FindPictureInfo(std::string_view name);
const SoundInfo* FindSoundInfo(std::string_view name);

// The bitmap font: 40 glyphs in the cells of "font" and "fontbright", and the advance width of
// each glyph in pixels, indexed by glyph.
inline constexpr int FontGlyphCount = 40;
// The one table of advance widths, read by the game's text drawing, the generator and the tests.
inline constexpr std::int8_t FontWidths[FontGlyphCount] = {
    10, 14, 10,                                                                      // . ? !
    18, 18, 17, 19, 15, 15, 17, 18, 9,  15, 17, 15, 21, 19, 18, 18, 18, 19, 16, 17,  // A..T
    18, 19, 23, 19, 17, 17,                                                          // U..Z
    17, 11, 15, 15, 15, 15, 15, 15, 15, 15,                                          // 0..9
    12,                                                                              // empty
};
std::span<const std::int8_t> FontGlyphAdvances();
// Cells 40 to 44 of the font pictures hold five more glyphs, which the game's own texts never
// show; the message boxes drawn inside the window write paths and quoted names with them.
inline constexpr int FontExtraGlyphCount = 5;
inline constexpr char FontExtraCharacters[FontExtraGlyphCount] = {'-', ':', '/', '\'', '+'};
inline constexpr std::int8_t FontExtraWidths[FontExtraGlyphCount] = {12, 8, 12, 7, 14};
// The character that glyph g stands for: '.', '?', '!', 'A'..'Z', '0'..'9', and ' ' for glyph 39.
char FontGlyphCharacter(int glyph);
