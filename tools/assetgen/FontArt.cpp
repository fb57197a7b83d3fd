/*
 * Holds the game's letters as stroke centre lines in a unit box and renders them into bitmap font
 * sheets. BuildGlyphs fills a map once from Line segments and sampled Arcs, and GlyphStrokes
 * serves that map. StrokeDistance maps a glyph into a pixel box, and GlyphCell turns its distances
 * into body, highlight, outline and shadow colours. DrawFont lays 45 such cells out in a 9-column
 * sheet, and DrawGameText copies cells from two sheets cached on first use.
 */
#include "FontArt.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "DetMath.h"
#include "core/AssetTables.h"

namespace {

using Poly = std::vector<Vec2>;

Poly Line(double u0, double v0, double u1, double v1)
{
    return {{u0, v0}, {u1, v1}};
}

// An elliptic arc from angle a0 to a1 in degrees (0 = right, 90 = down).
Poly Arc(double cu, double cv, double ru, double rv, double a0, double a1)
{
    Poly p;
    // One step per 6 degrees, with at least 6: a full circle gets 60 steps and 61 points, while a
    // 20 degree arc still gets 6. a1 may be below a0 or above 360, since the angle is only
    // interpolated and Cos and Sin wrap.
    int steps = std::max(6, static_cast<int>(std::fabs(a1 - a0) / 6.0));
    for (int i = 0; i <= steps; ++i) {
        double a = (a0 + (a1 - a0) * i / steps) * dm::Pi / 180.0;
        p.push_back({cu + ru * dm::Cos(a), cv + rv * dm::Sin(a)});
    }
    return p;
}

std::map<char, StrokeGlyph> BuildGlyphs()
{
    std::map<char, StrokeGlyph> g;
    auto L = Line;
    auto A = Arc;
    // Each entry is {polylines, dots}, and a brace list of points is a polyline written inline.
    // Coordinates may leave the unit box slightly, as with Q's tail reaching v = 1.02.
    g['A'] = {{{{0, 1}, {0.5, 0}, {1, 1}}, L(0.2, 0.64, 0.8, 0.64)}, {}};
    g['B'] = {{L(0, 0, 0, 1), L(0, 0, 0.6, 0), A(0.6, 0.25, 0.34, 0.25, -90, 90), L(0.6, 0.5, 0, 0.5),
               L(0, 0.5, 0.64, 0.5), A(0.64, 0.75, 0.36, 0.25, -90, 90), L(0.64, 1, 0, 1)},
              {}};
    g['C'] = {{A(0.5, 0.5, 0.5, 0.5, 45, 315)}, {}};
    g['D'] = {{L(0, 0, 0, 1), L(0, 0, 0.45, 0), A(0.45, 0.5, 0.55, 0.5, -90, 90), L(0.45, 1, 0, 1)}, {}};
    g['E'] = {{L(0, 0, 0, 1), L(0, 0, 1, 0), L(0, 0.5, 0.82, 0.5), L(0, 1, 1, 1)}, {}};
    g['F'] = {{L(0, 0, 0, 1), L(0, 0, 1, 0), L(0, 0.5, 0.82, 0.5)}, {}};
    g['G'] = {{A(0.5, 0.5, 0.5, 0.5, 20, 318), L(0.56, 0.56, 1, 0.56), L(1, 0.56, 1, 0.72)}, {}};
    g['H'] = {{L(0, 0, 0, 1), L(1, 0, 1, 1), L(0, 0.5, 1, 0.5)}, {}};
    g['I'] = {{L(0, 0, 0, 1)}, {}};
    g['J'] = {{L(1, 0, 1, 0.68), A(0.5, 0.68, 0.5, 0.32, 0, 180)}, {}};
    g['K'] = {{L(0, 0, 0, 1), L(1, 0, 0, 0.6), L(0.32, 0.4, 1, 1)}, {}};
    g['L'] = {{L(0, 0, 0, 1), L(0, 1, 1, 1)}, {}};
    g['M'] = {{{{0, 1}, {0, 0}, {0.5, 0.62}, {1, 0}, {1, 1}}}, {}};
    g['N'] = {{{{0, 1}, {0, 0}, {1, 1}, {1, 0}}}, {}};
    g['O'] = {{A(0.5, 0.5, 0.5, 0.5, 0, 360)}, {}};
    g['P'] = {{L(0, 0, 0, 1), L(0, 0, 0.6, 0), A(0.6, 0.27, 0.4, 0.27, -90, 90), L(0.6, 0.54, 0, 0.54)}, {}};
    g['Q'] = {{A(0.5, 0.5, 0.5, 0.5, 0, 360), L(0.6, 0.7, 1, 1.02)}, {}};
    g['R'] = {{L(0, 0, 0, 1), L(0, 0, 0.6, 0), A(0.6, 0.27, 0.4, 0.27, -90, 90), L(0.6, 0.54, 0, 0.54),
               L(0.48, 0.54, 1, 1)},
              {}};
    g['S'] = {{A(0.5, 0.26, 0.48, 0.26, 340, 90), A(0.5, 0.74, 0.5, 0.26, -90, 160)}, {}};
    g['T'] = {{L(0, 0, 1, 0), L(0.5, 0, 0.5, 1)}, {}};
    g['U'] = {{L(0, 0, 0, 0.64), A(0.5, 0.64, 0.5, 0.36, 180, 0), L(1, 0.64, 1, 0)}, {}};
    g['V'] = {{{{0, 0}, {0.5, 1}, {1, 0}}}, {}};
    g['W'] = {{{{0, 0}, {0.23, 1}, {0.5, 0.32}, {0.77, 1}, {1, 0}}}, {}};
    g['X'] = {{L(0, 0, 1, 1), L(1, 0, 0, 1)}, {}};
    g['Y'] = {{L(0, 0, 0.5, 0.52), L(1, 0, 0.5, 0.52), L(0.5, 0.52, 0.5, 1)}, {}};
    g['Z'] = {{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}, {}};
    g['0'] = {{A(0.5, 0.5, 0.5, 0.5, 0, 360), L(0.26, 0.74, 0.74, 0.26)}, {}};
    g['1'] = {{L(1, 0, 1, 1), L(1, 0, 0, 0.32)}, {}};
    g['2'] = {{A(0.5, 0.3, 0.5, 0.3, 190, 380), {{0.97, 0.4}, {0, 1}, {1, 1}}}, {}};
    g['3'] = {{A(0.5, 0.26, 0.46, 0.26, 200, 450), A(0.5, 0.74, 0.5, 0.26, 270, 520)}, {}};
    g['4'] = {{L(0.76, 1, 0.76, 0), {{0.76, 0}, {0, 0.68}, {1, 0.68}}}, {}};
    g['5'] = {{{{1, 0}, {0.06, 0}, {0.02, 0.45}, {0.24, 0.38}}, A(0.48, 0.67, 0.52, 0.33, 240, 520)}, {}};
    g['6'] = {{A(0.5, 0.68, 0.5, 0.32, 0, 360), A(0.56, 0.62, 0.56, 0.62, 180, 292)}, {}};
    g['7'] = {{{{0, 0}, {1, 0}, {0.36, 1}}}, {}};
    g['8'] = {{A(0.5, 0.25, 0.42, 0.25, 0, 360), A(0.5, 0.73, 0.5, 0.27, 0, 360)}, {}};
    g['9'] = {{A(0.5, 0.32, 0.5, 0.32, 0, 360), A(0.44, 0.38, 0.56, 0.62, 0, 112)}, {}};
    g['.'] = {{}, {{0.5, 0.92}}};
    g['?'] = {{A(0.5, 0.27, 0.5, 0.27, 190, 450), L(0.5, 0.54, 0.5, 0.68)}, {{0.5, 0.97}}};
    g['!'] = {{L(0.5, 0, 0.5, 0.66)}, {{0.5, 0.97}}};
    g['-'] = {{L(0, 0.55, 1, 0.55)}, {}};
    g[':'] = {{}, {{0.5, 0.38}, {0.5, 0.94}}};
    g['/'] = {{L(1, 0, 0, 1)}, {}};
    g['\''] = {{L(0.5, 0, 0.5, 0.3)}, {}};
    g['+'] = {{L(0, 0.55, 1, 0.55), L(0.5, 0.22, 0.5, 0.88)}, {}};
    return g;
}

constexpr int CellW = 24, CellH = 18;
constexpr double Pen = 1.4;

struct FaceColours {
    Color top, bottom, outline;
};

FaceColours Face(bool bright)
{
    if (bright)
        return {Rgb(255, 255, 228), Rgb(255, 186, 40), Rgb(70, 34, 6)};
    return {Rgb(196, 208, 232), Rgb(110, 128, 170), Rgb(14, 16, 36)};
}

// Draws one glyph into a cell-sized image, its ink from column 0 and narrower than `advance`.
Image GlyphCell(char c, int advance, bool bright)
{
    Image cell(CellW, CellH);
    const StrokeGlyph& g = GlyphStrokes(c);
    if (g.lines.empty() && g.dots.empty())
        return cell;
    // Stroke centres run from x0 to x0 + w; the pen, outline and shadow add 1 + Pen on the left
    // and 2 + Pen on the right, so the ink ends two pixels short of the advance.
    double x0 = 1.0 + Pen, y0 = 1.0 + Pen;
    // For an advance of 12, w = 10 - 3.4 - 2.4 = 4.2. Any advance below 7.8 clamps w to 0.
    double w = std::max(0.0, (advance - 2.0) - (2.0 + Pen) - x0);
    double h = 14.6 - y0;
    // These narrow marks collapse every u to x0, so their strokes and dots sit at the left edge
    // rather than spreading across a box.
    if (c == '.' || c == '!' || c == ':' || c == '\'')
        w = 0;
    FaceColours f = Face(bright);
    PaintSS(cell, 0, 0, CellW, CellH, 4, [&](double px, double py) {
        double d = StrokeDistance(g, px, py, x0, y0, w, h, 0.5);
        if (d <= Pen) {
            // The fill shades from top to bottom, from the pen's upper edge at y0 - Pen to its
            // lower edge at y0 + h + Pen.
            double t = dm::Clamp((py - y0 + Pen) / (h + 2 * Pen), 0.0, 1.0);
            Color body = Lerp(f.top, f.bottom, t);
            // A bright edge on the upper left of each stroke.
            double ds = StrokeDistance(g, px + 0.7, py + 0.7, x0, y0, w, h, 0.5);
            if (ds > Pen)
                body = Lerp(body, Rgb(255, 255, 255), bright ? 0.5 : 0.4);
            return body;
        }
        // Testing the point shifted 1 up and left finds a copy of the strokes offset 1 pixel down
        // and right. That copy, plus a 1-pixel ring around the pen, takes the outline colour;
        // everything else stays transparent.
        double shadow = StrokeDistance(g, px - 1.0, py - 1.0, x0, y0, w, h, 0.5);
        if (d <= Pen + 1.0 || shadow <= Pen + 1.0)
            return f.outline;
        return Color{};
    });
    // Settle the ink against the left edge of the cell whatever the glyph's shape.
    int left = CellW;
    for (int y = 0; y < CellH; ++y)
        for (int x = 0; x < CellW; ++x)
            if (cell.At(x, y).a >= 0.5f)
                left = std::min(left, x);
    // If no pixel reaches alpha 0.5, left stays CellW and the cell is returned unshifted. A cell
    // whose ink already starts at column 0 is also left as it is.
    if (left > 0 && left < CellW) {
        Image shifted(CellW, CellH);
        // Cropping from left and pasting into a fresh cell moves the ink to column 0, and the
        // vacated right columns keep the fresh image's fill.
        shifted.Paste(cell.Crop(left, 0, CellW - left, CellH), 0, 0);
        cell = shifted;
    }
    return cell;
}

}  // namespace

const StrokeGlyph& GlyphStrokes(char c)
{
    // The map is built once, on the first call. The static empty glyph gives unknown characters a
    // valid reference to return.
    static const std::map<char, StrokeGlyph> glyphs = BuildGlyphs();
    static const StrokeGlyph empty;
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    auto it = glyphs.find(c);
    return it == glyphs.end() ? empty : it->second;
}

double StrokeDistance(const StrokeGlyph& g, double px, double py, double x0, double y0, double w, double h,
                      double dotGrow)
{
    // An empty glyph returns 1e9, far beyond any pen width, so it draws nothing.
    double best = 1e9;
    for (const auto& line : g.lines) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            double d = DistSegment(px, py, x0 + line[i - 1].x * w, y0 + line[i - 1].y * h, x0 + line[i].x * w,
                                   y0 + line[i].y * h);
            best = std::min(best, d);
        }
    }
    for (Vec2 dot : g.dots) {
        double dx = px - (x0 + dot.x * w), dy = py - (y0 + dot.y * h);
        // Subtracting dotGrow can make the distance negative near a dot's centre, which still
        // counts as inside the pen.
        best = std::min(best, dm::Sqrt(dx * dx + dy * dy) - dotGrow);
    }
    return best;
}

Image DrawFont(bool bright)
{
    Image img(216, 90);
    auto widths = FontGlyphAdvances();
    // Cells below FontGlyphCount come from the font tables, and the remaining cells up to 45 take
    // FontExtraCharacters and FontExtraWidths. Cell 10, for example, is pasted at column 1, row 1,
    // which is pixel (24, 18).
    for (int cellIndex = 0; cellIndex < 45; ++cellIndex) {
        char c;
        int advance;
        if (cellIndex < FontGlyphCount) {
            c = FontGlyphCharacter(cellIndex);
            advance = widths[static_cast<std::size_t>(cellIndex)];
        } else {
            c = FontExtraCharacters[cellIndex - FontGlyphCount];
            advance = FontExtraWidths[cellIndex - FontGlyphCount];
        }
        img.Paste(GlyphCell(c, advance, bright), (cellIndex % 9) * CellW, (cellIndex / 9) * CellH);
    }
    return img;
}

void DrawGameText(Image& dst, std::string_view text, int x, int y, bool bright)
{
    // Both sheets are drawn once, on the first call, and reused afterwards.
    static const Image normal = DrawFont(false);
    static const Image brightFace = DrawFont(true);
    const Image& font = bright ? brightFace : normal;
    auto widths = FontGlyphAdvances();
    for (char ch : text) {
        // Characters with no glyph fall back to the last glyph, and so does a space, because
        // matching skips ' '. If several glyphs match, the last one wins.
        int glyph = FontGlyphCount - 1;
        for (int g = 0; g < FontGlyphCount; ++g) {
            char gc = FontGlyphCharacter(g);
            char up = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
            if (gc == up && gc != ' ')
                glyph = g;
        }
        Image cell = font.Crop((glyph % 9) * CellW, (glyph / 9) * CellH, CellW, CellH);
        for (int j = 0; j < CellH; ++j)
            for (int i = 0; i < CellW; ++i)
                if (cell.At(i, j).a >= 0.5f && dst.Contains(x + i, y + j))
                    dst.At(x + i, y + j) = WithAlpha(cell.At(i, j), 1.0);
        // The pen moves by the chosen glyph's advance, so a fallback character advances by the
        // last glyph's width.
        x += widths[static_cast<std::size_t>(glyph)];
    }
}
