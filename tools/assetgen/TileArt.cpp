/*
 * Draws the tile set and the heads-up display art by lighting small height fields. DrawBlockset
 * turns each tile code into a TileSpec. ShadeTile then builds a Surface for each sample point
 * through TileSurface, which starts from the floor plate and lays cracks, speed arrows, walls and
 * doors over it, in that order. The normal comes from central differences of the height, and a
 * short march towards the light gives cast shadows. The border pieces use the same scheme with
 * FrameAt in screen coordinates. The stars, gas, dither pattern and energy bar are painted pixel
 * by pixel from seeded noise and colour ramps.
 */
#include "TileArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ArtStyle.h"
#include "DetMath.h"
#include "FontArt.h"
#include "Raster.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Floor tiles. Each tile is a small height field with a material; light from the upper left
// shades it and lets raised parts cast short shadows, so walls, door bars and broken plates all
// read as relief.

struct TileSpec {
    bool wallLeft = false, wallRight = false, wallUp = false, wallDown = false;
    int speed = -1;     // 0 right, 1 left, 2 up, 3 down
    int crack = -1;     // 0 FallAPart, 1 FallingAPart, 2 Crumbling1, 3 Crumbling2
    int door = -1;      // key colour of a door
    bool doorVertical = false;
    int variant = 0;    // 1 vented plate, 2 tread plate
};

// Codes 10 to 13 set the speed direction, 14 to 17 the crack stage, 19 to 22 a horizontal door and
// 23 to 26 a vertical one. Each value is the code minus the first code of its range. Code 1 and
// any unlisted code give a plain plate.
TileSpec SpecOfCode(int code)
{
    TileSpec t;
    switch (code) {
    case 2: t.wallRight = true; break;
    case 3: t.wallLeft = true; break;
    case 4: t.wallUp = true; break;
    case 5: t.wallDown = true; break;
    case 6: t.wallUp = t.wallLeft = true; break;
    case 7: t.wallUp = t.wallRight = true; break;
    case 8: t.wallDown = t.wallRight = true; break;
    case 9: t.wallDown = t.wallLeft = true; break;
    case 10: case 11: case 12: case 13: t.speed = code - 10; break;
    case 14: case 15: case 16: case 17: t.crack = code - 14; break;
    case 18: t.wallLeft = t.wallRight = t.wallUp = t.wallDown = true; break;
    case 19: case 20: case 21: case 22: t.door = code - 19; break;
    case 23: case 24: case 25: case 26: t.door = code - 23; t.doorVertical = true; break;
    case 27: t.variant = 1; break;
    case 28: t.variant = 2; break;
    default: break;
    }
    return t;
}

// What one sample point of a tile is made of. h is the height in pixels, negative for recesses.
// emissive is added after lighting. hole marks a point that is drawn as the void.
struct Surface {
    double h = 0;
    Color albedo;
    Color emissive;
    double shine = 0.25;
    bool hole = false;
};

constexpr double WallHeight = 4.5;
constexpr double WallDepth = 8.0;   // the strips the ball meets are 8 px deep
constexpr std::uint32_t FloorSeed = 1234;

// Fine streaks of brushed metal along x (or along y), repeating every tile.
double Brushed(double x, double y, bool alongY, std::uint32_t seed)
{
    // Swapping the axes lets the same code make streaks that run along y.
    if (alongY)
        std::swap(x, y);
    // & 31 folds the row into 0..31 even for negative y, so the streaks repeat every 32 px, the
    // size of one tile.
    int row = static_cast<int>(std::floor(y)) & 31;
    double streak = dm::Hash01(static_cast<std::uint32_t>(row), seed);
    double drift = dm::PeriodicNoise(x / 4.0, y, 8, 32, seed + 7);
    return 0.6 * streak + 0.4 * drift;
}

// Voronoi fragments of a breaking plate: the same seeds at every stage, so the cracks of the
// first stage become the gaps of the later ones.
struct Fragments {
    std::vector<Vec2> seeds;
    std::vector<Vec2> tilt;
    std::vector<double> fate;  // below the stage's threshold: fallen out
};

const Fragments& PlateFragments()
{
    // Built once: ten seed points, each jittered by up to 2.5 px from a fixed position on the 32
    // px plate, each with a tilt and a fate. Rng 77 makes them the same on every run.
    static const Fragments f = [] {
        Fragments out;
        dm::Rng rng(77);
        const Vec2 fixed[] = {{16, 15}, {7, 8}, {25, 7}, {8, 24}, {24, 25}, {16, 4}, {4, 16}, {28, 16}, {16, 28}, {12, 11}};
        for (Vec2 p : fixed) {
            out.seeds.push_back({p.x + rng.Range(-2.5, 2.5), p.y + rng.Range(-2.5, 2.5)});
            out.tilt.push_back({rng.Range(-1, 1), rng.Range(-1, 1)});
        }
        // Fates pair with seeds by index, and AddCracks compares them with each stage's threshold.
        // At stage 2 (threshold 0.28) only 0.15 and 0.2 fall out; at stage 3 (0.7) every fragment
        // falls out except those with 0.95 and 0.8.
        const double fates[] = {0.95, 0.5, 0.15, 0.2, 0.8, 0.45, 0.6, 0.4, 0.55, 0.3};
        for (double v : fates)
            out.fate.push_back(v);
        return out;
    }();
    return f;
}

// Nearest fragment and the distance from the point to its border.
void NearestFragment(double x, double y, int seedCount, int& nearest, double& edge)
{
    const Fragments& f = PlateFragments();
    double d1 = 1e9;
    nearest = 0;
    // Only the first seedCount seeds take part. Squared distances are enough to pick the nearest
    // one.
    for (int i = 0; i < seedCount; ++i) {
        double dx = x - f.seeds[i].x, dy = y - f.seeds[i].y;
        double d = dx * dx + dy * dy;
        if (d < d1) {
            d1 = d;
            nearest = i;
        }
    }
    // Distance to the nearest bisector with another seed.
    edge = 1e9;
    Vec2 a = f.seeds[nearest];
    for (int j = 0; j < seedCount; ++j) {
        if (j == nearest)
            continue;
        Vec2 b = f.seeds[j];
        double nx = b.x - a.x, ny = b.y - a.y;
        // Signed distance from the point to the perpendicular bisector of a and b, positive on a's
        // side. The smallest over all seeds is the distance to the cell's border. For a at (0,0),
        // b at (10,0) and the point (3,0), it is (5 - 3) * 10 / 10 = 2.
        double d = (((a.x + b.x) / 2 - x) * nx + ((a.y + b.y) / 2 - y) * ny) / dm::Sqrt(nx * nx + ny * ny);
        edge = std::min(edge, d);
    }
}

Surface FloorSurface(double x, double y, const TileSpec& t)
{
    Surface s;
    // edge is the distance to the nearest tile border. Within 1.8 px of it the plate bevels down
    // to -1.3 at the very edge, so neighbouring plates read as separate pieces.
    double edge = std::min(std::min(x, y), std::min(32.0 - x, 32.0 - y));
    s.h = -1.3 * (1.0 - dm::SmoothStep(0.0, 1.8, edge));
    double b = Brushed(x, y, false, FloorSeed);
    // sheen brightens towards the upper left: +0.06 at (0,0) and -0.06 at (32,32).
    double sheen = 0.06 * ((32.0 - x - y) / 32.0);
    s.albedo = Scale(style::FloorBase(), 0.9 + 0.17 * b + sheen);
    s.shine = 0.35;

    if (t.variant == 1) {
        // A vent: five slots sunk into the plate.
        for (int k = 0; k < 5; ++k) {
            double cy = 8.5 + k * 3.75;
            // The slots sit 3.75 px apart, starting at y = 8.5. Each slot's depth fades in across
            // 0.6 px on either side of its outline.
            double d = SdBox(x, y, 16, cy, 8.5, 0.95, 0.9);
            if (d < 0.6) {
                double depth = dm::SmoothStep(0.6, -0.6, d);
                s.h -= 1.6 * depth;
                s.albedo = Lerp(s.albedo, Rgb(22, 25, 32), depth);
            }
        }
        double frame = SdBox(x, y, 16, 16, 10.5, 10.5, 2.0);
        // A thin ridge, 0.5 px high at most, runs along the outline of a box around the vent.
        if (std::fabs(frame) < 0.8)
            s.h += 0.5 * (1.0 - std::fabs(frame) / 0.8);
    } else if (t.variant == 2) {
        // Tread plate: raised diagonal lozenges, alternating in direction.
        for (int gy = 0; gy < 4; ++gy)
            for (int gx = 0; gx < 4; ++gx) {
                double cx = 4 + gx * 8, cy = 4 + gy * 8;
                double dir = ((gx + gy) % 2 == 0) ? 1.0 : -1.0;
                // Each lozenge is an ellipse in axes turned 45 degrees, 3 px long along its
                // diagonal and about 0.9 px across. dir mirrors it, so neighbouring lozenges
                // alternate.
                double u = ((x - cx) + dir * (y - cy)) * 0.7071;
                double v = ((x - cx) - dir * (y - cy)) * 0.7071;
                double d = dm::Sqrt(u * u / 9.0 + v * v / 0.8);
                if (d < 1.0)
                    s.h += 0.7 * (1.0 - d * d);
            }
        s.albedo = Scale(s.albedo, 1.04);
    }

    // Four rivets hold every plate.
    const double rv[2] = {4.5, 27.5};
    for (double ry : rv)
        for (double rx : rv) {
            double d = SdCircle(x, y, rx, ry, 1.5);
            // Each rivet is a dome: at its centre d = -1.5, which gives height 0.9, falling to 0
            // at the rim. max lays the dome over whatever the plate variant made there.
            if (d < 0)
                s.h = std::max(s.h, 0.9 * dm::Sqrt(std::max(0.0, 1.0 - (1.5 + d) * (1.5 + d) / 2.25)));
        }
    return s;
}

void AddWalls(Surface& s, double x, double y, const TileSpec& t)
{
    // Each strip rises from its inner edge; edges on the cell's border continue into the
    // neighbour cell, so strips of adjacent cells join without a seam.
    double h = -1e9;
    bool alongY = false;
    // insideDistance is how far the point lies into the strip, measured from the strip's inner
    // edge. The top rises to WallHeight over the first 2.2 px. Where strips overlap in a corner
    // the higher one wins, and alongY follows the winner so the brushing runs along that strip.
    auto strip = [&](double insideDistance, bool vertical) {
        if (insideDistance <= 0)
            return;
        double v = WallHeight * std::min(1.0, insideDistance / 2.2);
        // A shallow groove along the middle of the strip's top.
        double mid = std::fabs(insideDistance - WallDepth / 2 - 0.5);
        if (insideDistance > 2.2 && mid < 0.8)
            v -= 0.6 * (1.0 - mid / 0.8);
        if (v > h) {
            h = v;
            alongY = vertical;
        }
    };
    if (t.wallLeft) strip(WallDepth - x, true);
    if (t.wallRight) strip(x - (32.0 - WallDepth), true);
    if (t.wallUp) strip(WallDepth - y, false);
    if (t.wallDown) strip(y - (32.0 - WallDepth), false);
    // The wall takes over only where it stands higher than what is already there. On a tile with
    // no walls, h stays at -1e9, so nothing changes.
    if (h <= s.h)
        return;
    s.h = h;
    double b = Brushed(x, y, alongY, FloorSeed + 31);
    s.albedo = Scale(style::WallBase(), 0.88 + 0.16 * b);
    s.shine = 0.6;
}

void AddDoor(Surface& s, double x, double y, const TileSpec& t)
{
    // across is the signed distance from the tile's middle line: along x for a vertical bar, along
    // y for a horizontal one.
    double across = t.doorVertical ? x - 16.0 : y - 16.0;
    double a = std::fabs(across);
    Color bright = style::KeyBright(t.door);
    Color deep = style::KeyDeep(t.door);
    // The bar runs in a dark slot in the floor and lights the floor beside it.
    if (a < 5.2) {
        double slot = dm::SmoothStep(5.2, 4.4, a);
        s.h = dm::Mix(s.h, -0.8, slot);
        s.albedo = Lerp(s.albedo, Rgb(20, 22, 28), slot);
    } else if (a < 10) {
        double glow = (10 - a) / 4.8;
        s.emissive = Scale(bright, 0.22 * glow * glow);
    }
    // The bar itself is 8 px wide: a half cylinder rising from 1.0 at its sides to 2.8 on its
    // axis, with a glowing core reaching 2.6 px to either side. It replaces the slot's height.
    if (a < 4.0) {
        double profile = dm::Sqrt(std::max(0.0, 1.0 - (a / 4.0) * (a / 4.0)));
        s.h = 1.0 + 1.8 * profile;
        s.albedo = Lerp(deep, bright, 0.25 + 0.35 * profile);
        double core = std::max(0.0, 1.0 - a / 2.6);
        s.emissive = Scale(Lerp(bright, Rgb(255, 255, 255), 0.35 * core), 0.55 * core);
        s.shine = 0.8;
    }
    // The badge with the colour's symbol.
    double d = SdCircle(x, y, 16, 16, 6.6);
    // The badge comes last, over the bar. It stands 3.4 px high and steps down to 3.0 across a
    // band between 1.6 and 0.9 px inside its edge. Its emissive is cleared so that only the symbol
    // glows.
    if (d < 0) {
        double rim = dm::SmoothStep(-1.6, -0.9, d);
        s.h = 3.4 - 0.4 * rim;
        s.albedo = Lerp(Rgb(34, 37, 48), Scale(bright, 0.85), rim);
        s.emissive = {};
        s.shine = 0.7;
        double sym = style::SymbolSd(t.door, x, y, 16, 16, 3.3);
        if (sym < 0) {
            s.albedo = Rgb(30, 30, 30);
            s.emissive = Lerp(bright, Rgb(255, 255, 255), 0.55);
        }
    }
}

void AddSpeed(Surface& s, double x, double y, const TileSpec& t)
{
    // Work in a frame where the arrows point right.
    double u = x, v = y;
    // Each case maps the tile point into a frame where the arrows point right. For speed 1 (left),
    // u = 32 - x mirrors the tile. Cases 2 and 3 swap the axes, and case 2 also flips them so the
    // arrows point up.
    switch (t.speed) {
    case 1: u = 32.0 - x; v = y; break;
    case 2: u = 32.0 - y; v = x; break;
    case 3: u = y; v = x; break;
    default: break;
    }
    double panel = SdBox(x, y, 16, 16, 12.5, 12.5, 2.5);
    // The panel sinks up to 1.1 px, blending across 0.7 px on either side of its outline.
    if (panel < 0.7) {
        double inset = dm::SmoothStep(0.7, -0.7, panel);
        s.h -= 1.1 * inset;
        s.albedo = Lerp(s.albedo, Rgb(34, 38, 48), inset);
    }
    // Arrows are drawn only more than 1 px inside the panel's outline.
    if (panel < -1.0) {
        const double at[3] = {9.5, 16.5, 23.5};
        for (int k = 0; k < 3; ++k) {
            double cx = at[k];
            // Each chevron is a polyline with its tip at (cx + 3, 16). Subtracting 1.55 from the
            // distance turns it into a stroke 3.1 px wide.
            std::vector<Vec2> chev{{cx - 4, 16 - 7.5}, {cx + 3, 16}, {cx - 4, 16 + 7.5}};
            double d = DistPolyline(u, v, chev) - 1.55;
            // level is 0.45, 0.73 and 1.01 along the arrows' direction, so the leading chevron is
            // brightest and yellowest. Where the glows overlap, a later chevron overwrites an
            // earlier one.
            double level = 0.45 + 0.28 * k;
            if (d < 0) {
                s.emissive = Scale(Lerp(Rgb(255, 150, 20), Rgb(255, 236, 130), level - 0.3), level + 0.2);
                s.albedo = Rgb(60, 40, 10);
            } else if (d < 2.0) {
                double g = (2.0 - d) / 2.0;
                s.emissive = Scale(Rgb(255, 140, 20), 0.25 * g * g * level);
            }
        }
    }
}

void AddCracks(Surface& s, double x, double y, const TileSpec& t)
{
    const Fragments& f = PlateFragments();
    // Indexed by crack stage. Stage 0 uses five seeds and thin cracks; stage 1 uses all ten seeds,
    // with wider cracks and a little tilt. Stages 2 and 3 open gaps instead of cracks and drop
    // every fragment whose fate is below the threshold; a threshold of -1 drops none.
    const int seedsOfStage[4] = {5, 10, 10, 10};
    const double crackWidth[4] = {0.35, 0.6, 0.0, 0.0};
    const double gap[4] = {0.0, 0.0, 0.9, 1.6};
    const double fallen[4] = {-1, -1, 0.28, 0.7};
    const double tiltOf[4] = {0.0, 0.25, 0.7, 1.2};
    int stage = t.crack;
    int i = 0;
    double edge = 0;
    // Wobble the sample point so that the cracks run jagged rather than straight.
    double jx = x + 1.6 * (dm::PeriodicNoise(x / 3.0, y / 3.0, 11, 91) - 0.5);
    double jy = y + 1.6 * (dm::PeriodicNoise(x / 3.0, y / 3.0, 11, 92) - 0.5);
    NearestFragment(jx, jy, seedsOfStage[stage], i, edge);

    // Weakened plates are a little rusty.
    s.albedo = Lerp(s.albedo, Rgb(104, 92, 80), 0.18 + 0.1 * stage);
    // A point in a fallen fragment, or within gap of its fragment's border, becomes a hole.
    // ShadeTile paints holes as the void without lighting them.
    if (f.fate[i] < fallen[stage] || edge < gap[stage]) {
        s.hole = true;
        s.h = -8;
        return;
    }
    double tx = f.tilt[i].x * tiltOf[stage], ty = f.tilt[i].y * tiltOf[stage];
    // Each surviving fragment is tilted about its seed and sunk 0.3 px per stage. At stage 3, tilt
    // (1, 0) drops the fragment 0.9 px and makes it rise 0.3 px per pixel to the right of its
    // seed.
    s.h += (x - f.seeds[i].x) * tx * 0.25 + (y - f.seeds[i].y) * ty * 0.25 - 0.3 * stage;
    if (stage == 3) {
        // The last pieces are sinking away into the dark.
        s.albedo = Scale(s.albedo, 0.7);
    }
    if (stage >= 2)
        s.albedo = Scale(s.albedo, 0.95 - 0.12 * (stage - 2) + 0.08 * f.tilt[i].x);
    if (crackWidth[stage] > 0 && edge < crackWidth[stage]) {
        // Inside a crack the depth runs from 1 on the border to 0 at crackWidth. The surface sinks
        // by up to 1.4 px there and darkens.
        double depth = 1.0 - edge / crackWidth[stage];
        s.h -= 1.4 * depth;
        s.albedo = Lerp(s.albedo, Rgb(14, 14, 18), 0.85 * depth);
    }
}

Surface TileSurface(double x, double y, const TileSpec& t)
{
    // Clamping repeats the border heights, so the neighbour samples taken by ShadeTile's
    // differences and shadow march stay within this tile's own shape.
    x = dm::Clamp(x, 0.0, 31.999);
    y = dm::Clamp(y, 0.0, 31.999);
    // Order matters. Cracks and arrows change the plate, walls then take over wherever they are
    // higher, and doors come last so their bar and badge sit on top.
    Surface s = FloorSurface(x, y, t);
    if (t.crack >= 0)
        AddCracks(s, x, y, t);
    if (t.speed >= 0)
        AddSpeed(s, x, y, t);
    AddWalls(s, x, y, t);
    if (t.door >= 0)
        AddDoor(s, x, y, t);
    return s;
}

Color ShadeTile(double x, double y, const TileSpec& t)
{
    Surface s = TileSurface(x, y, t);
    if (s.hole)
        return Rgb(3, 4, 10);
    const double e = 0.3;
    // Central differences 0.3 px apart give the slope; the height field's normal is then (-dh/dx,
    // -dh/dy, 1), normalised.
    double dx = (TileSurface(x + e, y, t).h - TileSurface(x - e, y, t).h) / (2 * e);
    double dy = (TileSurface(x, y + e, t).h - TileSurface(x, y - e, t).h) / (2 * e);
    Vec3 n = Normalize({-dx, -dy, 1.0});
    double diffuse = style::Diffuse(n.x, n.y, n.z);
    double spec = style::Specular(n.x, n.y, n.z, 30.0);

    // Cast shadow: march towards the light and see whether anything rises above the ray.
    double shadow = 0;
    // (lx, ly) is the unit step towards the upper-left light, and rise is the ray's climb per
    // pixel. The ray is sampled every 0.75 px out to 6 px. Any height standing above the ray
    // darkens the point, fully once it is 1.2 px above.
    const double lx = -0.646, ly = -0.763, rise = 0.88;
    for (double k = 0.75; k <= 6.0; k += 0.75) {
        double q = TileSurface(x + lx * k, y + ly * k, t).h - s.h - k * rise;
        shadow = std::max(shadow, dm::Clamp(q / 1.2, 0.0, 1.0));
    }
    // Shadow halves the diffuse light but removes all the specular. Emissive is added unshaded, so
    // glowing parts stay lit even in shadow.
    double light = (0.30 + 0.88 * diffuse) * (1.0 - 0.5 * shadow);
    Color c = Scale(s.albedo, light);
    double sp = spec * s.shine * 0.55 * (1.0 - shadow);
    c.r += static_cast<float>(sp + s.emissive.r);
    c.g += static_cast<float>(sp + s.emissive.g);
    c.b += static_cast<float>(sp + s.emissive.b);
    c.a = 1;
    return c;
}

// ---------------------------------------------------------------------------------------------
// The heads-up display's frame: one beam shape laid along the right of the play view and along
// its bottom, drawn in screen coordinates so that the two pictures meet exactly.

double BeamHeight(double u)  // u across the 40 px beam
{
    // Across the beam: a bevel up to height 4 over the outer 2.5 px on each side, and a channel
    // 2.5 px deep centred at u = 20, whose walls slope between 5.5 and 7 px from the centre.
    double edge = std::min(u, 40.0 - u);
    double h = 4.0 * std::min(1.0, edge / 2.5);
    double ch = std::fabs(u - 20.0);
    if (ch < 7.0)
        h -= 2.5 * dm::SmoothStep(7.0, 5.5, ch);
    return h;
}

struct FrameSurface {
    double h;
    double glow;  // light in the beam's channel
    bool rivet;
};

FrameSurface FrameAt(double sx, double sy)
{
    // The vertical beam covers x from 600 down to y 540; the horizontal one covers y 500..540
    // across to x 640. Both beams cover the corner square.
    bool inVertical = sx >= 600 && sy < 540;
    bool inHorizontal = sy >= 500 && sy < 540 && sx < 640;
    FrameSurface f{0, 0, false};
    double hv = -1e9, hh = -1e9;
    if (inVertical)
        hv = BeamHeight(sx - 600);
    if (inHorizontal) {
        hh = BeamHeight(sy - 500);
        // endCap bevels the left end of the horizontal beam, which starts at screen x 1, the left
        // edge of DrawLowerBorder.
        double endCap = sx - 1.0;
        if (endCap < 2.5)
            hh = std::min(hh, 4.0 * std::max(0.0, endCap) / 2.5);
    }
    // Where the beams meet, a square joint plate caps both.
    bool joint = sx >= 600 && sy >= 500;
    if (joint) {
        // The joint is the corner where x >= 600 and y >= 500. Inside its rounded square the plate
        // stands 5 px high; outside it, the higher of the two beams shows through. The joint gets
        // no glow and no rivets.
        double d = SdBox(sx, sy, 620, 520, 17, 17, 3);
        f.h = d < 0 ? 5.0 * std::min(1.0, -d / 2.0) : std::max(hv, hh);
        double bolt = SdCircle(sx, sy, 620, 520, 5.0);
        if (bolt < 0)
            f.h += 1.5 * dm::Sqrt(std::max(0.0, 1.0 - (5.0 + bolt) * (5.0 + bolt) / 25.0));
        return f;
    }
    f.h = std::max(hv, hh);
    double u = inVertical ? sx - 600 : sy - 500;
    double along = inVertical ? sy : sx;
    double ch = std::fabs(u - 20.0);
    // The channel glows along its middle, fading to nothing 1.6 px to either side.
    if (ch < 1.6)
        f.glow = 1.0 - ch / 1.6;
    // Rivets beside the channel.
    double pitch = 45.0;
    // Rivets sit every 45 px along the beam, in the middle of each 45 px step, at 8 px and 32 px
    // across it. For along = 100 the step is 90..135, and its rivet is at 112.5.
    double k = std::floor(along / pitch) * pitch + pitch / 2;
    for (double ru : {8.0, 32.0}) {
        double du = u - ru, da = along - k;
        double r2 = du * du + da * da;
        if (r2 < 2.2 * 2.2) {
            f.h += 1.2 * dm::Sqrt(1.0 - r2 / (2.2 * 2.2));
            f.rivet = true;
        }
    }
    return f;
}

Color ShadeFrame(double sx, double sy)
{
    FrameSurface f = FrameAt(sx, sy);
    const double e = 0.3;
    double dx = (FrameAt(sx + e, sy).h - FrameAt(sx - e, sy).h) / (2 * e);
    double dy = (FrameAt(sx, sy + e).h - FrameAt(sx, sy - e).h) / (2 * e);
    Vec3 n = Normalize({-dx, -dy, 1.0});
    // The brushing direction tests sy < 500, so the joint square is brushed like the horizontal
    // beam.
    bool vertical = sx >= 600 && sy < 500;
    double b = Brushed(sx, sy, vertical, 991);
    Color base = Scale(Rgb(112, 124, 146), 0.9 + 0.14 * b);
    // Anything under 2 px high takes the dark channel colour; that includes the channel floor and
    // the lower parts of the bevels.
    if (f.h < 2.0)
        base = Scale(Rgb(44, 50, 64), 0.9 + 0.1 * b);  // the channel
    double diffuse = style::Diffuse(n.x, n.y, n.z);
    double spec = style::Specular(n.x, n.y, n.z, 30.0);
    Color c = Scale(base, 0.3 + 0.9 * diffuse);
    double sp = 0.35 * spec;
    Color glow = Rgb(90, 200, 255);
    double g = f.glow * f.glow;
    c.r += static_cast<float>(sp + glow.r * 0.9 * g);
    c.g += static_cast<float>(sp + glow.g * 0.9 * g);
    c.b += static_cast<float>(sp + glow.b * 0.9 * g);
    c.a = 1;
    return c;
}

Image FramePart(int left, int top, int width, int height)
{
    Image img(width, height, Rgb(0, 0, 0));
    // Each pixel is shaded at its screen position (offset by left and top), so the two border
    // pictures sample one shared surface and meet without a seam.
    PaintSS(img, 0, 0, width, height, 3, [&](double x, double y) { return ShadeFrame(left + x, top + y); });
    return img;
}

// Colour of the energy bar along its length, from empty (red) to full (green).
Color EnergyColour(double t)
{
    struct Stop {
        double at;
        Color c;
    };
    const Stop stops[] = {{0.0, Rgb(200, 24, 28)}, {0.3, Rgb(246, 110, 24)}, {0.55, Rgb(244, 210, 40)},
                          {0.8, Rgb(130, 226, 60)}, {1.0, Rgb(40, 214, 96)}};
    // Piecewise linear between the stops. For t = 0.4, the colour lies 0.4 of the way from the 0.3
    // stop to the 0.55 stop. Any t above 1 gets the last colour.
    for (int i = 1; i < 5; ++i)
        if (t <= stops[i].at)
            return Lerp(stops[i - 1].c, stops[i].c, (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops[4].c;
}

}  // namespace

Image DrawBlockset()
{
    // 28 tiles in a grid of 7 by 4 cells of 32 px. Cell p holds tile code p + 1, so code 1, the
    // plain plate, is at the top left.
    Image img(224, 128);
    for (int p = 0; p < 28; ++p) {
        TileSpec spec = SpecOfCode(p + 1);
        int ox = (p % 7) * 32, oy = (p / 7) * 32;
        // The painter receives image coordinates, so the cell's offset is taken off to give
        // tile-local ones.
        PaintSS(img, ox, oy, 32, 32, 4, [&](double x, double y) { return ShadeTile(x - ox, y - oy, spec); });
    }
    return img;
}

Image DrawBackStars()
{
    // Stars on black, drawn with wrap-around so that the tile repeats without a seam.
    Image img(80, 80);
    // A fixed seed, so the same stars come out on every run.
    dm::Rng rng(2024);
    struct Star {
        double x, y, size, bright;
        Color c;
    };
    std::vector<Star> stars;
    for (int i = 0; i < 46; ++i) {
        // roll sets the size class: above 0.8 a star is larger and brighter, above 0.95 larger
        // still and with a cross of light.
        double roll = rng.Uniform();
        Star s{rng.Range(0, 80), rng.Range(0, 80), 0.45, 0.35 + 0.4 * rng.Uniform(), Rgb(200, 210, 255)};
        if (roll > 0.8) {
            s.size = 0.8;
            s.bright = 0.8 + 0.2 * rng.Uniform();
        }
        if (roll > 0.95)
            s.size = 1.2;
        double tint = rng.Uniform();
        s.c = tint < 0.2 ? Rgb(255, 226, 180) : (tint < 0.45 ? Rgb(170, 196, 255) : Rgb(235, 238, 255));
        stars.push_back(s);
    }
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            double total = 0;
            Color col{};
            for (const Star& s : stars) {
                double dx = x + 0.5 - s.x, dy = y + 0.5 - s.y;
                // Each offset is taken to the nearest copy of the star in the 80 px repeat; dx =
                // 75, for example, becomes -5.
                dx -= 80.0 * std::nearbyint(dx / 80.0);
                dy -= 80.0 * std::nearbyint(dy / 80.0);
                double r2 = (dx * dx + dy * dy) / (s.size * s.size);
                double v = s.bright * dm::Exp(-r2);
                if (s.size > 1.0) {  // the brightest stars get a little cross of light
                    double arm = dm::Exp(-dx * dx * 4) * dm::Exp(-std::fabs(dy) * 0.9) +
                                 dm::Exp(-dy * dy * 4) * dm::Exp(-std::fabs(dx) * 0.9);
                    v += 0.35 * arm;
                }
                // Each pixel takes the value of the brightest star reaching it, not a sum,
                // together with that star's colour.
                if (v > total) {
                    total = v;
                    col = s.c;
                }
            }
            // Pixels whose brightest value is below 0.12 are left unpainted.
            if (total < 0.12)
                continue;
            img.At(x, y) = WithAlpha(Scale(col, std::min(1.0, total)), 1.0);
        }
    }
    return img;
}

Image DrawBackRedGas()
{
    Image img(58, 58);
    for (int y = 0; y < 58; ++y) {
        for (int x = 0; x < 58; ++x) {
            // dx and dy are measured from the centre at 29 in units of 27 px, so r reaches 1 about
            // 2 px inside the image's edge.
            double dx = (x + 0.5 - 29) / 27.0, dy = (y + 0.5 - 29) / 27.0;
            double r = dm::Sqrt(dx * dx + dy * dy);
            double n = dm::PeriodicFbm(x / 9.0, y / 9.0, 7, 4, 555);
            // Density falls from the centre outward, and the noise roughens the outline. Below
            // 0.25 the pixel stays unpainted; above that, the colour ramps from dark red to red to
            // orange as density goes from 0.25 to 1.15.
            double density = (1.0 - r) * 1.4 + (n - 0.5) * 1.3;
            if (density < 0.25)
                continue;
            double t = dm::Clamp((density - 0.25) / 0.9, 0.0, 1.0);
            Color c = t < 0.5 ? Lerp(Rgb(90, 12, 20), Rgb(200, 40, 30), t * 2) : Lerp(Rgb(200, 40, 30), Rgb(255, 170, 80), (t - 0.5) * 2);
            img.At(x, y) = c;
        }
    }
    return img;
}

Image DrawHalfBright()
{
    Image img(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            img.At(x, y) = ((x + y) % 2 == 0) ? Color{1, 1, 1, 0} : Rgb(0, 0, 0);
    return img;
}

Image DrawRightBorder()
{
    // The right border covers screen x 600..640 and y 0..540; the lower border covers x 1..601 and
    // y 500..540.
    return FramePart(600, 0, 40, 540);
}

Image DrawLowerBorder()
{
    return FramePart(1, 500, 600, 40);
}

Image DrawEnergyOutline()
{
    // Drawn at (4, 540); the bar fills (5, 34)-(625, 55) of it.
    Image img(630, 60, Rgb(0, 0, 0));
    auto frameHeight = [](double x, double y) {
        // The frame is the ring between a rounded outer box and an inner box. Outside the ring the
        // height is -1; inside it, the height rises to 2.5 over 1.2 px from either edge.
        double outer = SdBox(x, y, 315, 44.5, 314, 14.5, 4);
        double inner = SdBox(x, y, 315, 44.5, 311, 11.5, 1.5);
        if (outer > 0 || inner < 0)
            return -1.0;
        double d = std::min(-outer, inner);
        return 2.5 * std::min(1.0, d / 1.2);
    };
    // The shader paints only rows 28..60; the scale marks and the label go above them.
    PaintSS(img, 0, 28, 630, 32, 3, [&](double x, double y) {
        double h = frameHeight(x, y);
        if (h < 0)
            return Color{};
        const double e = 0.3;
        double dx = (frameHeight(x + e, y) - frameHeight(x - e, y)) / (2 * e);
        double dy = (frameHeight(x, y + e) - frameHeight(x, y - e)) / (2 * e);
        Vec3 n = Normalize({-dx, -dy, 1.0});
        Color c = Scale(Rgb(118, 130, 152), 0.3 + 0.9 * style::Diffuse(n.x, n.y, n.z));
        double sp = 0.4 * style::Specular(n.x, n.y, n.z, 30);
        c.r += static_cast<float>(sp);
        c.g += static_cast<float>(sp);
        c.b += static_cast<float>(sp);
        c.a = 1;
        return c;
    });
    // Scale marks at each quarter of the bar.
    for (int k = 0; k <= 4; ++k) {
        // Marks at x 5, 160, 315, 470 and 623. The last is moved 2 px left so its 2 px width ends
        // at the bar's end, 625. Marks k = 0, 2 and 4 fill all six rows, the others only the lower
        // three, with the rows above set to black.
        int x = 5 + 620 * k / 4 - (k == 4 ? 2 : 0);
        for (int y = 22; y < 28; ++y)
            for (int w = 0; w < 2; ++w)
                img.At(x + w, y) = (k % 2 == 0 || y >= 25) ? Rgb(120, 132, 150) : Rgb(0, 0, 0);
    }
    DrawGameText(img, "ENERGY", 10, 6, false);
    return img;
}

Image DrawEnergy()
{
    Image img(620, 21);
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 620; ++x) {
            // The colour runs along x, from 0 at the left pixel to 1 at pixel 619.
            Color c = EnergyColour(x / 619.0);
            double v = (y + 0.5) / 21.0;
            // A rounded, glossy tube: bright band near the top, darker underside.
            double shade = 0.55 + 0.6 * dm::Sqrt(std::max(0.0, 1.0 - (2 * v - 1) * (2 * v - 1)));
            c = Scale(c, shade);
            // The gloss peaks in a narrow band about a quarter of the way down the tube.
            double gloss = dm::Exp(-((v - 0.26) * (v - 0.26)) / 0.006);
            c = Lerp(c, Rgb(255, 255, 255), 0.45 * gloss);
            // Every tenth column (x = 9, 19, ...) is darkened, which splits the bar into 62
            // segments of 10 px.
            if (x % 10 == 9)
                c = Scale(c, 0.55);  // segment gaps
            if (y == 0 || y == 20)
                c = Scale(c, 0.5);
            c.a = 1;
            img.At(x, y) = c;
        }
    }
    return img;
}
