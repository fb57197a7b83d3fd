#pragma once
#include <string_view>
#include <vector>

#include "Image.h"
#include "Raster.h"

// The letters of the game, as centre lines of strokes in a unit box (u to the right, v down,
// both 0..1), drawn with a round pen. The bitmap font and the titles share them.
struct StrokeGlyph {
    std::vector<std::vector<Vec2>> lines;  // polylines
    std::vector<Vec2> dots;                // round dots, drawn a little larger than the pen
};
const StrokeGlyph& GlyphStrokes(char c);  // capitals, digits, . ? ! - : / ' ; anything else: empty

// Distance from (px, py) to the glyph's strokes mapped into the box (x0, y0, w, h); dots count
// `dotGrow` pixels nearer, so that they come out rounder and fuller than the pen.
double StrokeDistance(const StrokeGlyph& g, double px, double py, double x0, double y0, double w, double h,
                      double dotGrow);

// "font" (bright false) or "fontbright" (bright true): 40 glyphs in 24 x 18 cells.
Image DrawFont(bool bright);

// Writes text in the game font onto an image, left-aligned with the top of the cells at y,
// advancing by the font's widths.
void DrawGameText(Image& dst, std::string_view text, int x, int y, bool bright);
