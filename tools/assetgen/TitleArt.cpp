/*
 * Draws the game's title for the splash screen, the medium logo and the small logo. Fitted scales
 * a TitleLook until the title's ink spans a given width, and Layout gives each letter a
 * centre-line box. PaintTitle fills a DistanceField with one stroke search per pixel, then runs a
 * supersampled shader that draws the ball in place of the O, chrome strokes, an outline, an
 * extrusion to the lower right and a halo. The splash screen puts sky, stars, a perspective floor
 * and a horizon glow under the title, and mirrors a second painting of it onto the floor.
 */
#include "TitleArt.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "ArtStyle.h"
#include "DetMath.h"
#include "FontArt.h"
#include "Raster.h"
#include "SpriteArt.h"
#include "core/AssetTables.h"

namespace {

constexpr std::string_view Title = "QUORVIN";

// A distance field sampled once per pixel and read back with bilinear interpolation, so that
// the big titles cost one stroke search per pixel rather than per sample.
class DistanceField {
public:
    // Every cell starts at 1e9, far outside any stroke, so a cell that Set never reaches reads as
    // empty space.
    DistanceField(int w, int h) : w_(w), h_(h), d_(static_cast<std::size_t>(w) * h, 1e9) {}
    void Set(int x, int y, double v) { d_[static_cast<std::size_t>(y) * w_ + x] = v; }
    double At(double x, double y) const
    {
        // Values sit at pixel centres, so shifting by half a pixel makes whole coordinates hit
        // cells: At(3.5, 2.5) returns cell (3, 2) exactly, while At(4.0, 2.5) is the mean of cells
        // 3 and 4 of row 2.
        x -= 0.5;
        y -= 0.5;
        int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        double tx = x - ix, ty = y - iy;
        auto v = [&](int a, int b) {
            // Clamping repeats the border cells, so gradient probes and extrusion reads that land
            // outside the field still get a value.
            a = std::clamp(a, 0, w_ - 1);
            b = std::clamp(b, 0, h_ - 1);
            return d_[static_cast<std::size_t>(b) * w_ + a];
        };
        return dm::Mix(dm::Mix(v(ix, iy), v(ix + 1, iy), tx), dm::Mix(v(ix, iy + 1), v(ix + 1, iy + 1), tx), ty);
    }

private:
    int w_, h_;
    std::vector<double> d_;
};

struct TitleLook {
    double capHeight;  // height of the letters' centre lines
    double pen;        // half the stroke width
    double outline;
    double glow;       // reach of the halo, 0 for none
    double depth;      // extrusion towards the lower right
};

struct LetterBox {
    char c;
    double x, w;  // centre-line box
};

// Lays the title out centred on cx; the O is left to the ball.
std::vector<LetterBox> Layout(double cx, const TitleLook& look)
{
    auto widths = FontGlyphAdvances();
    std::vector<LetterBox> boxes;
    // Pen and outline on both sides keep neighbouring letters' outlines from meeting, plus a tenth
    // of the cap height; for capHeight 100, pen 13 and outline 4 that is 26 + 8 + 10 = 44.
    double spacing = 2 * look.pen + 2 * look.outline + look.capHeight * 0.1;
    double x = 0;
    for (char c : Title) {
        int glyph = c - 'A' + 3;
        // The O gets a square box for the ball; other letters rescale their advance, so an advance
        // of 20 at capHeight 100 gives (20 - 7.8) / 12.2 * 100 = 100, and an advance below 7.8
        // gives width 0.
        double w = c == 'O' ? look.capHeight
                            : std::max(0.0, (widths[static_cast<std::size_t>(glyph)] - 7.8) / 12.2 * look.capHeight);
        boxes.push_back({c, x, w});
        x += w + spacing;
    }
    // The last letter adds no spacing after it, so total spans the first box's left edge to the
    // last box's right edge, and the shift centres that span on cx.
    double total = x - spacing;
    for (LetterBox& b : boxes)
        b.x += cx - total / 2;
    return boxes;
}

double TitleWidth(const TitleLook& look)
{
    auto boxes = Layout(0, look);
    // The boxes' span plus pen and outline on each side: the inked width without halo or
    // extrusion, which Fitted scales to.
    return boxes.back().x + boxes.back().w - boxes.front().x + 2 * (look.pen + look.outline);
}

// Chrome: the letters reflect a bright sky above a violet horizon.
Color Chrome(double nx, double ny, double nz, double v)
{
    // ry is the y part of the view ray (0, 0, 1) reflected about the normal; with v running from 0
    // at the letters' top to 1 at their bottom, upper parts and upward-tilted normals fall below e
    // = 0 and take the sky colours.
    double ry = 2 * nz * ny;
    double e = (v - 0.52) * 1.7 + 0.8 * ry;
    Color c;
    if (e < 0)
        c = Lerp(Rgb(250, 252, 255), Rgb(104, 160, 255), std::min(1.0, -e * 1.6));
    else
        c = Lerp(Rgb(70, 40, 140), Rgb(214, 150, 255), std::min(1.0, e * 1.4));
    double spec = style::Specular(nx, ny, nz, 50);
    return Lerp(c, Rgb(255, 255, 255), std::min(1.0, spec * 1.3));
}

// Paints the title with its top-left reference (cx centre, top y) onto img; `samples` per axis.
void PaintTitle(Image& img, double cx, double top, const TitleLook& look, int samples)
{
    auto boxes = Layout(cx, look);
    // The farthest any ink reaches beyond a letter's box, with 2 px to spare; x0..x1 and y0..y1
    // limit the painted area to that and to the image.
    double reach = look.pen + look.outline + look.glow + look.depth + 2;
    int x0 = std::max(0, static_cast<int>(boxes.front().x - reach));
    int x1 = std::min(img.Width(), static_cast<int>(boxes.back().x + boxes.back().w + reach + 1));
    int y0 = std::max(0, static_cast<int>(top - reach));
    int y1 = std::min(img.Height(), static_cast<int>(top + look.capHeight + reach + 1));
    int fw = x1 - x0, fh = y1 - y0;
    DistanceField field(fw, fh);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            double px = x0 + x + 0.5, py = y0 + y + 0.5;
            double best = 1e9;
            // Only letters whose widened box holds the pixel are searched, and the O is skipped
            // because the ball replaces it; a pixel near no letter keeps 1e9.
            for (const LetterBox& b : boxes) {
                if (b.c == 'O' || px < b.x - reach || px > b.x + b.w + reach)
                    continue;
                best = std::min(best, StrokeDistance(GlyphStrokes(b.c), px, py, b.x, top, b.w, look.capHeight, 0));
            }
            field.Set(x, y, best);
        }
    auto dist = [&](double px, double py) { return field.At(px - x0, py - y0); };
    const LetterBox* o = nullptr;
    for (const LetterBox& b : boxes)
        if (b.c == 'O')
            o = &b;
    // The ball reaches as far as the O's strokes would: half the cap height to the centre line,
    // plus the pen.
    double ballR = look.capHeight / 2 + look.pen;
    double ballX = o->x + o->w / 2, ballY = top + look.capHeight / 2;

    PaintSS(img, x0, y0, fw, fh, samples, [&](double px, double py) -> Color {
        // The ball stands in for the O.
        Color ball = BallPixel(px, py, ballX, ballY, ballR);
        if (ball.a > 0)
            return ball;
        // Adding the pen makes the ball's distance read like a stroke distance: its surface sits
        // at pen, so the same pen + outline tests give it an outline and an extrusion.
        double dBall = SdCircle(px, py, ballX, ballY, ballR) + look.pen;
        double d = dist(px, py);
        if (d <= look.pen) {
            const double e = 0.35;
            double gx = (dist(px + e, py) - dist(px - e, py)) / (2 * e);
            double gy = (dist(px, py + e) - dist(px, py - e)) / (2 * e);
            // Height of a round tube of radius pen at distance d from its centre line: pen on the
            // centre line, 0 at the stroke's edge; with pen 13 and d 0 the normal is (0, 0,
            // 16.25), straight up.
            double hz = dm::Sqrt(std::max(0.0, look.pen * look.pen - d * d));
            // The stroke is a round tube: its normal leans along the distance gradient.
            Vec3 n = Normalize({gx * d, gy * d, hz + 0.25 * look.pen});
            return Chrome(n.x, n.y, n.z, (py - (top - look.pen)) / (look.capHeight + 2 * look.pen));
        }
        if (d <= look.pen + look.outline || dBall <= look.pen + look.outline)
            return Rgb(10, 8, 30);
        // Extrusion: the letters' solid body seen from above and to the left.
        for (double k = 1.0; k <= look.depth; k += 1.0) {
            // The first, nearest k at which the letters or the ball, shifted down-right by k,
            // cover this pixel wins, so the extrusion darkens from (60, 50, 150) beside the letter
            // to (16, 14, 50) at full depth.
            double dk = std::min(dist(px - k, py - k), SdCircle(px - k, py - k, ballX, ballY, ballR) + look.pen);
            if (dk <= look.pen + look.outline) {
                double t = k / look.depth;
                // The rim of the deepest slice gets a darker line closing the far edge; Fitted
                // makes depth whole, so the last k equals depth.
                if (dk > look.pen + look.outline - 0.9 && k >= look.depth - 0.5)
                    return Rgb(8, 6, 24);
                return Lerp(Rgb(60, 50, 150), Rgb(16, 14, 50), t);
            }
        }
        if (look.glow > 0) {
            double g = std::min(d, dBall) - look.pen - look.outline;
            // a falls off exponentially with scale 0.45 × glow beyond the outline, from at most
            // 0.75; below 0.01 the sample stays transparent.
            double a = 0.75 * dm::Exp(-g / (look.glow * 0.45)) * dm::SmoothStep(look.glow, look.glow * 0.5, g);
            if (a > 0.01)
                return WithAlpha(Rgb(110, 150, 255), a);
        }
        return Color{};
    });
}

// Fits the look to a width by scaling all its measures.
TitleLook Fitted(TitleLook look, double width)
{
    // TitleWidth grows in proportion to all these measures, so scaling them by s makes the inked
    // width match width; the one-pixel floor on outline and the rounding of depth make the match
    // approximate at small sizes.
    double s = width / TitleWidth(look);
    look.capHeight *= s;
    look.pen *= s;
    look.outline = std::max(1.0, look.outline * s);
    look.glow *= s;
    look.depth = std::max(1.0, std::round(look.depth * s));
    return look;
}

void Stars(Image& img, int count, std::uint32_t seed, double maxY)
{
    dm::Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double x = rng.Range(0, img.Width()), y = rng.Range(0, maxY);
        double b = rng.Uniform();
        // About 4% of stars get size 1.6 and a cross of spikes, 16% size 0.9 and the rest 0.5.
        double size = b > 0.96 ? 1.6 : (b > 0.8 ? 0.9 : 0.5);
        double bright = 0.35 + 0.65 * rng.Uniform();
        Color c = rng.Uniform() < 0.25 ? Rgb(255, 226, 190) : Rgb(210, 222, 255);
        int r = static_cast<int>(size * 4) + 1;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
                double fx = px + 0.5 - x, fy = py + 0.5 - y;
                double v = bright * dm::Exp(-(fx * fx + fy * fy) / (size * size));
                if (size > 1.0)
                    v += 0.4 * bright * (dm::Exp(-fx * fx * 3) * dm::Exp(-std::fabs(fy) * 0.5) +
                                         dm::Exp(-fy * fy * 3) * dm::Exp(-std::fabs(fx) * 0.5));
                if (v > 0.02)
                    img.Blend(px, py, WithAlpha(c, std::min(1.0, v)));
            }
    }
}

// The board, seen from low above its surface: metal plates running to the horizon.
Color FloorInPerspective(double px, double py, double horizon, double width)
{
    double depth = (py - horizon);
    if (depth <= 0)
        return {};
    // A camera 2.3 tiles above the plates with a focal length of 400 px.
    double z = 920.0 / depth;
    // z is the distance in tiles, 2.3 at depth 400 and 23 at depth 40; wx scales the offset from
    // the centre column by z / 400.
    double wx = (px - width / 2) * z / 400.0 + 0.5;
    double wz = z + 0.37;
    double fx = dm::Fract(wx), fz = dm::Fract(wz);
    // One pixel's footprint in tiles, the larger of the lateral and the depthwise rate, widens the
    // seam's smoothstep so distant seams blur instead of aliasing.
    double aa = std::max(z / 400.0, 920.0 / (depth * depth));  // tile units per pixel
    double edge = std::min(std::min(fx, 1 - fx), std::min(fz, 1 - fz));
    double seam = dm::SmoothStep(0.0, 0.03 + 1.5 * aa, edge);
    double lightSide = (fx < 0.05 || fz < 0.05) ? 1.3 : 0.7;
    Color c = Scale(style::FloorBase(), 0.75 + 0.25 * dm::Hash01(static_cast<std::uint32_t>(std::floor(wx) + 1000),
                                                                  static_cast<std::uint32_t>(std::floor(wz) + 1000)));
    c = Lerp(Scale(c, lightSide), c, seam);
    // Glow of the title falling on the floor, and haze towards the horizon.
    double haze = dm::Exp(-depth / 70.0);
    // The haze blend is 0.85 at the horizon and about 0.31 at 70 px below it; the blue spot,
    // centred on the middle column with a 220 px spread, shows mainly where the haze has faded.
    c = Lerp(c, Rgb(60, 40, 110), 0.85 * haze);
    double spot = dm::Exp(-((px - width / 2) * (px - width / 2)) / (2 * 220.0 * 220.0));
    c = Lerp(c, Rgb(150, 170, 255), 0.18 * spot * (1 - haze));
    c.a = 1;
    return c;
}

}  // namespace

Image DrawSplashScreen()
{
    const int w = 800, h = 600;
    const double horizon = 392;
    Image img(w, h);
    // Night sky with a faint nebula, deepening upwards.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // t is 0 at the top and 1 at the horizon; squaring keeps the upper sky dark, and the
            // clamp holds rows below the horizon at the horizon colour.
            double t = y / horizon;
            Color sky = Lerp(Rgb(4, 6, 22), Rgb(46, 24, 84), dm::Clamp(t * t, 0.0, 1.0));
            double n = dm::PeriodicFbm(x / 160.0, y / 160.0, 8, 5, 3131);
            double neb = dm::SmoothStep(0.5, 0.8, n) * (1.0 - 0.6 * t);
            sky = Lerp(sky, Rgb(90, 50, 150), 0.45 * neb);
            sky = Lerp(sky, Rgb(30, 80, 150), 0.25 * dm::SmoothStep(0.55, 0.85, dm::PeriodicFbm(x / 90.0, y / 90.0, 12, 4, 77)));
            sky.a = 1;
            img.At(x, y) = sky;
        }
    Stars(img, 420, 8080, horizon);
    PaintSS(img, 0, static_cast<int>(horizon), w, h - static_cast<int>(horizon), 2,
            [&](double x, double y) { return FloorInPerspective(x, y, horizon, w); });
    // A glowing line where the board meets the sky.
    for (int y = static_cast<int>(horizon) - 6; y < static_cast<int>(horizon) + 6; ++y)
        for (int x = 0; x < w; ++x) {
            double dy = y + 0.5 - horizon;
            double a = 0.6 * dm::Exp(-dy * dy / 6.0) * (0.4 + 0.6 * dm::Exp(-((x - 400.0) * (x - 400.0)) / 90000.0));
            img.Blend(x, y, WithAlpha(Rgb(200, 180, 255), a));
        }
    TitleLook look = Fitted({100, 13, 4, 26, 9}, 700);
    PaintTitle(img, 400, 250 - look.capHeight / 2, look, 3);
    // Its reflection lies faintly on the plates.
    Image mirror(w, h);
    PaintTitle(mirror, 400, 250 - look.capHeight / 2, look, 1);
    // axis is the bottom of the title's ink, extrusion included; row y below the horizon reads
    // mirror row 2 × axis - y, fading from 0.32 at the horizon to nothing 170 px lower.
    double axis = 250 + look.capHeight / 2 + look.pen + look.outline + look.depth;
    for (int y = static_cast<int>(horizon); y < h; ++y) {
        int sy = static_cast<int>(2 * axis - y);
        if (sy < 0 || sy >= h)
            continue;
        double fade = 0.32 * std::max(0.0, 1.0 - (y - horizon) / 170.0);
        for (int x = 0; x < w; ++x) {
            Color m = mirror.At(x, sy);
            if (m.a > 0)
                img.Blend(x, y, WithAlpha(m, m.a * fade));
        }
    }
    return img;
}

Image DrawMediumLogo()
{
    Image img(500, 188, Rgb(0, 0, 0));
    TitleLook look = Fitted({100, 13, 4, 22, 9}, 470);
    // The centre lines sit 10 px above the image's middle row, leaving room for the streak, which
    // lies 22 px below the extruded ink.
    double top = 94 - look.capHeight / 2 - 10;
    PaintTitle(img, 250, top, look, 3);
    // A streak of light under the name, with a spark at its heart.
    double y = top + look.capHeight + look.pen + look.depth + 22;
    for (int py = 0; py < 188; ++py)
        for (int px = 0; px < 500; ++px) {
            double dx = (px + 0.5 - 250) / 230.0, dy = py + 0.5 - y;
            double line = dm::Exp(-dy * dy / 1.2) * std::max(0.0, 1.0 - dx * dx);
            double flare = dm::Exp(-(dx * dx * 400 + dy * dy) / 30.0);
            double a = std::min(1.0, 0.9 * line + flare);
            if (a > 0.01)
                img.Blend(px, py, WithAlpha(Lerp(Rgb(120, 150, 255), Rgb(255, 255, 255), flare), a));
        }
    return img;
}

Image DrawSmallLogo()
{
    Image img(117, 44, Rgb(0, 0, 0));
    // A dark plate with a bevelled metal rim, like the frame beside it.
    auto plate = [](double x, double y) { return SdBox(x, y, 58.5, 22, 58, 21.5, 4); };
    PaintSS(img, 0, 0, 117, 44, 3, [&](double x, double y) {
        double d = plate(x, y);
        if (d > 0)
            return Rgb(0, 0, 0);
        // A 2.5 px rim inside the plate's edge, light at the top left and dark at the bottom right
        // as t runs over x + y up to 117 + 44 = 161, with its outermost pixel darkened.
        if (d > -2.5) {
            double t = (x + y) / 161.0;
            Color rim = Lerp(Rgb(170, 182, 204), Rgb(60, 66, 84), t);
            return d > -1.0 ? Scale(rim, 0.7) : rim;
        }
        return Lerp(Rgb(12, 14, 34), Rgb(28, 20, 56), y / 44.0);
    });
    TitleLook look = Fitted({100, 13, 4, 0, 6}, 105);
    PaintTitle(img, 58.5, 22 - look.capHeight / 2 - 1, look, 4);
    return img;
}
