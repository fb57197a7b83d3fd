/*
 * Draws text in a bitmap font. Each character maps to a glyph index, each glyph is drawn onto the
 * back surface from one of two font pictures, and the pen moves on by that glyph's entry in
 * FontWidths. Right-aligned and centred text measure the text first with TextWidth.
 */
#include "core/Screen.h"
#include "platform/Picture.h"

// Letters ignore case: 'C' and 'c' both give 3 + 2 = 5, 'z' gives 28, and '7' gives 29 + 7 = 36.
// Any other byte, a space included, gives EmptyGlyph.
std::int32_t CScreen::CharToGlyph(std::uint8_t character)
{
    if (character == '.')
        return 0;
    if (character == '?')
        return 1;
    if (character == '!')
        return 2;
    if (character >= 'A' && character <= 'Z')
        return 3 + (character - 'A');
    if (character >= 'a' && character <= 'z')
        return 3 + (character - 'a');
    if (character >= '0' && character <= '9')
        return 29 + (character - '0');
    return EmptyGlyph;
}

void CScreen::DrawGlyph(std::int32_t glyph, std::int32_t x, std::int32_t y)
{
    // Both faces are looked up once: a menu draws dozens of glyphs a frame.
    platform::Picture*& kept = FontBright ? FontBrightPicture : FontPicture;
    // The flag is read on every call, so SetFontBright changes the face from the next glyph on,
    // and each face is looked up only on its first use.
    if (!kept)
        kept = FindPicture(FontBright ? "fontbright" : "font");
    platform::Picture* face = kept;
    // While there is no back surface the glyph is skipped, but DrawText still moves the pen.
    if (platform::Surface* back = BackSurface())
        face->Draw(*back, x, y, glyph);
}

void CScreen::SetFontBright(bool bright) { FontBright = bright; }

void CScreen::DrawText(const std::string& text, std::int32_t x, std::int32_t y)
{
    // The count of glyphs is an 8-bit signed number: texts of 128 to 255 characters (modulo
    // 256) draw nothing.
    const auto count = static_cast<std::int8_t>(text.size() & 0xFF);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t glyph = CharToGlyph(static_cast<std::uint8_t>(text[i]));
        DrawGlyph(glyph, x, y);
        x += FontWidths[glyph];
    }
}

void CScreen::DrawTextRight(const std::string& text, std::int32_t xRight, std::int32_t y)
{
    DrawText(text, xRight - TextWidth(text), y);
}

void CScreen::DrawTextCentered(const std::string& text, std::int32_t xCentre, std::int32_t y)
{
    // The halving is integer division: a text 21 wide centred on 100 starts at 100 - 10 = 90.
    DrawText(text, xCentre - TextWidth(text) / 2, y);
}

std::int32_t CScreen::TextWidth(const std::string& text) const
{
    std::int32_t width = 0;
    // Sums over every character of the text.
    for (char c : text)
        width += FontWidths[CharToGlyph(static_cast<std::uint8_t>(c))];
    return width;
}
