/*
 * Provides the colour and shading helpers that generated art shares. Each key colour maps to a
 * bright tone, a deep tone and a symbol shape; any index other than red, blue or green takes the
 * yellow case. Outline rings opaque areas with an ink colour. Diffuse and Specular shade a surface
 * normal against one fixed light direction.
 */
#include "ArtStyle.h"

#include <cmath>
#include <vector>

#include "DetMath.h"
#include "Raster.h"

namespace style {

Color KeyBright(int colour)
{
    switch (colour) {
    case Red: return Rgb(255, 84, 72);
    case Blue: return Rgb(80, 150, 255);
    case Green: return Rgb(70, 225, 100);
    default: return Rgb(255, 222, 60);
    }
}

Color KeyDeep(int colour)
{
    switch (colour) {
    case Red: return Rgb(150, 22, 24);
    case Blue: return Rgb(22, 52, 160);
    case Green: return Rgb(16, 116, 44);
    default: return Rgb(170, 120, 10);
    }
}

double SymbolSd(int colour, double px, double py, double cx, double cy, double r)
{
    switch (colour) {
    case Red: return SdCircle(px, py, cx, cy, r * 0.92);
    case Blue: return SdBox(px, py, cx, cy, r * 0.82, r * 0.82, r * 0.12);
    case Green: {
        // An upward triangle whose centre of area sits on the centre.
        std::vector<Vec2> tri{{cx, cy - r * 1.12}, {cx + r * 1.05, cy + r * 0.76}, {cx - r * 1.05, cy + r * 0.76}};
        return SdPolygon(px, py, tri);
    }
    default: {
        // The Manhattan distance makes a diamond. Scaling by 0.7071 turns the offset into a true
        // distance to the diamond's edges, which lie at 45 degrees.
        double d = std::fabs(px - cx) + std::fabs(py - cy);
        return (d - r * 1.15) * 0.7071;
    }
    }
}

Color FloorBase()
{
    return Rgb(78, 88, 104);
}

Color WallBase()
{
    return Rgb(150, 162, 182);
}

void Outline(Image& img, int x0, int y0, int w, int h, Color ink)
{
    // Solidity is snapshotted first, so ink written during this pass does not count as solid and
    // thicken the outline.
    std::vector<bool> solid(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            solid[static_cast<std::size_t>(y) * w + x] = img.At(x0 + x, y0 + y).a >= 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (solid[static_cast<std::size_t>(y) * w + x])
                continue;
            bool touch = false;
            for (int dy = -1; dy <= 1 && !touch; ++dy)
                for (int dx = -1; dx <= 1 && !touch; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    // Neighbours outside the rectangle are ignored, so pixels beyond its edges
                    // count as empty.
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && solid[static_cast<std::size_t>(ny) * w + nx])
                        touch = true;
                }
            if (touch)
                img.At(x0 + x, y0 + y) = ink;
        }
    }
}

double Diffuse(double nx, double ny, double nz)
{
    Vec3 l = Normalize({-0.55, -0.65, 0.75});
    double d = nx * l.x + ny * l.y + nz * l.z;
    return d < 0 ? 0 : d;
}

double Specular(double nx, double ny, double nz, double shininess)
{
    Vec3 l = Normalize({-0.55, -0.65, 0.75});
    // Half vector between the light and the viewer direction (0, 0, 1).
    Vec3 h = Normalize({l.x, l.y, l.z + 1.0});
    double d = nx * h.x + ny * h.y + nz * h.z;
    // A non-positive d returns 0 before Pow is reached, so Log never sees zero or a negative.
    return d <= 0 ? 0 : dm::Pow(d, shininess);
}

}  // namespace style
