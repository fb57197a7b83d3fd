#include "Icons.h"

#include <algorithm>
#include <cmath>

#include "ArtStyle.h"
#include "DetMath.h"
#include "Raster.h"
#include "SpriteArt.h"

namespace {

const Color Ink = Rgb(10, 8, 30);

// The floor tile under everything: a rounded square of the floor's metal, lit from the upper
// left, with a bevelled rim of the walls' metal and a dark edge.
Color TileSample(double x, double y, double s, bool grid)
{
    const double c = s / 2, half = 0.46 * s, round = 0.13 * s, rim = 0.05 * s, edge = std::max(1.0, 0.02 * s);
    double d = SdBox(x, y, c, c, half, half, round);
    if (d > 0)
        return {};
    if (d > -edge)
        return Ink;
    double v = dm::Clamp((x + y) / (2 * s), 0.0, 1.0);
    if (d > -edge - rim) {
        // The bevel faces outwards: light on the top and left sides, dark on the others.
        double e = 0.35;
        double gx = SdBox(x + e, y, c, c, half, half, round) - SdBox(x - e, y, c, c, half, half, round);
        double gy = SdBox(x, y + e, c, c, half, half, round) - SdBox(x, y - e, c, c, half, half, round);
        double l = dm::Clamp(0.55 + 0.9 * style::Diffuse(gx, gy, 0.6), 0.0, 1.4);
        return Scale(style::WallBase(), l);
    }
    Color floor = Lerp(Scale(style::FloorBase(), 1.25), Scale(style::FloorBase(), 0.7), v);
    if (grid) {
        // The editor's grid: four cells a side, lines in the light of the walls.
        double cell = (2 * (half - rim - edge)) / 4, o = c - (half - rim - edge);
        double gx = dm::Fract((x - o) / cell), gy = dm::Fract((y - o) / cell);
        double w = std::max(0.6, 0.012 * s) / cell;
        if (gx < w || gx > 1 - w || gy < w || gy > 1 - w)
            floor = Lerp(floor, style::WallBase(), 0.7);
    }
    return floor;
}

// The ball with its dark outline and the shadow it casts to the lower right on the tile.
Color BallOverTile(double x, double y, double cx, double cy, double r, double s, const Color& under)
{
    Color ball = BallPixel(x, y, cx, cy, r);
    if (ball.a > 0)
        return ball;
    const double pen = std::max(1.0, 0.025 * s);
    if (SdCircle(x, y, cx, cy, r + pen) < 0)
        return Ink;
    if (under.a <= 0)
        return under;
    double shadow = SdEllipse(x, y, cx + 0.07 * s, cy + 0.09 * s, r * 1.02, r * 0.9);
    double k = dm::SmoothStep(0.08 * s, -0.04 * s, shadow);
    return Lerp(under, Rgb(0, 0, 0), 0.55 * k);
}

// A pencil lying from the upper right down to its point at the lower left.
Color PencilSample(double x, double y, double s)
{
    const double tipX = 0.42 * s, tipY = 0.93 * s, endX = 0.95 * s, endY = 0.40 * s;
    const double len = dm::Sqrt((endX - tipX) * (endX - tipX) + (endY - tipY) * (endY - tipY));
    const double ux = (endX - tipX) / len, uy = (endY - tipY) / len;  // along, tip to end
    const double nx = -uy, ny = ux;                                    // across
    const double hw = 0.075 * s, cone = 0.22 * len, pen = std::max(1.0, 0.022 * s);
    auto at = [&](double t, double k) { return Vec2{tipX + ux * t + nx * k, tipY + uy * t + ny * k}; };
    const std::vector<Vec2> outline = {at(0, 0), at(cone, -hw), at(len, -hw), at(len, hw), at(cone, hw)};
    double d = SdPolygon(x, y, outline);
    if (d > pen)
        return {};
    if (d > 0)
        return Ink;
    double t = (x - tipX) * ux + (y - tipY) * uy, k = ((x - tipX) * nx + (y - tipY) * ny) / hw;
    // Round across its width, lit like everything else in the game.
    double nz = dm::Sqrt(std::max(0.0, 1.0 - k * k));
    double light = dm::Clamp(0.35 + 0.9 * style::Diffuse(nx * k, ny * k, nz), 0.0, 1.3);
    if (t < 0.35 * cone)
        return Scale(Rgb(60, 60, 70), light);         // the lead
    if (t < cone)
        return Scale(Rgb(236, 196, 140), light);      // bare wood
    if (t < 0.80 * len) {
        Color body = Scale(Rgb(250, 200, 40), light);  // the painted body, with a ridge each side
        if (std::fabs(std::fabs(k) - 0.38) < 0.06)
            body = Scale(body, 0.8);
        return body;
    }
    if (t < 0.88 * len)
        return Lerp(Scale(Rgb(190, 196, 210), light), Rgb(255, 255, 255), 0.5 * style::Specular(nx * k, ny * k, nz, 12));
    return Scale(Rgb(240, 120, 140), light);          // the eraser
}

}  // namespace

Image DrawGameIcon(int size)
{
    const double s = size;
    Image img(size, size);
    PaintSS(img, 0, 0, size, size, 4, [&](double x, double y) {
        return BallOverTile(x, y, 0.49 * s, 0.47 * s, 0.3 * s, s, TileSample(x, y, s, false));
    });
    return img;
}

Image DrawEditorIcon(int size)
{
    const double s = size;
    Image img(size, size);
    PaintSS(img, 0, 0, size, size, 4, [&](double x, double y) {
        Color pencil = PencilSample(x, y, s);
        if (pencil.a > 0)
            return pencil;
        return BallOverTile(x, y, 0.40 * s, 0.40 * s, 0.24 * s, s, TileSample(x, y, s, true));
    });
    return img;
}

std::vector<std::uint8_t> ToRgba8(const Image& img)
{
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(img.Width()) * img.Height() * 4);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const Color& c = img.At(x, y);
            Rgb8 rgb = ToRgb8(c);
            double a = std::nearbyint(dm::Clamp(c.a, 0.0, 1.0) * 255.0);
            // Fully transparent pixels all read the same, whatever colour the art left there.
            if (a == 0)
                rgb = {};
            out.insert(out.end(), {rgb.r, rgb.g, rgb.b, static_cast<std::uint8_t>(a)});
        }
    return out;
}
