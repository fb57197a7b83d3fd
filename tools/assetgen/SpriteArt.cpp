#include "SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ArtStyle.h"
#include "DetMath.h"
#include "Raster.h"

namespace {

struct Mat3 {
    double m[3][3];
    Vec3 operator*(Vec3 v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Mat3 Transposed() const
    {
        Mat3 t{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                t.m[i][j] = m[j][i];
        return t;
    }
    Mat3 operator*(const Mat3& o) const
    {
        Mat3 r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    r.m[i][j] += m[i][k] * o.m[k][j];
        return r;
    }
};

// Rotation by `angle` about the unit axis.
Mat3 Rotation(Vec3 axis, double angle)
{
    axis = Normalize(axis);
    double c = dm::Cos(angle), s = dm::Sin(angle), t = 1 - c;
    double x = axis.x, y = axis.y, z = axis.z;
    return {{{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
             {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
             {t * x * z - s * y, t * y * z + s * x, t * z * z + c}}};
}

double Deg(double d)
{
    return d * dm::Pi / 180.0;
}

// Lighting of a bevelled flat shape given its signed distance: the rim of width `bevel` slopes
// down to the outside, so the shape looks pressed out of metal.
double BevelLight(const std::function<double(double, double)>& sd, double x, double y, double bevel)
{
    double d = sd(x, y);
    if (d < -bevel)
        return style::Diffuse(0, 0, 1);
    const double e = 0.25;
    double gx = (sd(x + e, y) - sd(x - e, y)) / (2 * e);
    double gy = (sd(x, y + e) - sd(x, y - e)) / (2 * e);
    double slope = 1.3;
    Vec3 n = Normalize({gx * slope, gy * slope, 1.0});
    return style::Diffuse(n.x, n.y, n.z);
}

// ---------------------------------------------------------------------------------------------
// The ball: an ivory sphere with six orange spots, one at each end of its three axes. Turning
// it by 36 degrees a frame carries the spots across, and after five frames (180 degrees) the
// spots stand where they began, so the roll loops. The spots are set turned by 45 degrees about
// the line of sight, which keeps that symmetry for all four rolling axes.

constexpr double BallCx = 12.0, BallCy = 11.5, BallR = 11.3;

Color BallSample(double px, double py, double cx, double cy, double radius, const Mat3& turn, double dim)
{
    double dx = (px - cx) / radius, dy = (py - cy) / radius;
    double r2 = dx * dx + dy * dy;
    if (r2 > 1.0)
        return {};
    double dz = dm::Sqrt(1.0 - r2);
    Vec3 n{dx, dy, dz};
    Vec3 p = turn.Transposed() * n;  // the point of the ball's own surface seen here
    double m = std::max(std::fabs(p.x), std::max(std::fabs(p.y), std::fabs(p.z)));
    Color base = Rgb(238, 232, 218);
    if (m > 0.94)
        base = Rgb(236, 92, 26);
    else if (m > 0.925)
        base = Rgb(150, 60, 30);  // a dark rim round each spot
    double diffuse = style::Diffuse(n.x, n.y, n.z);
    double spec = style::Specular(n.x, n.y, n.z, 60.0);
    Color c = Scale(base, 0.22 + 0.9 * diffuse);
    // The lower half mirrors the dark board, the upper the sky: a hint of blue near the rim.
    double rim = 1.0 - dz;
    c = Lerp(c, Rgb(60, 80, 140), 0.35 * rim * rim * (n.y > 0 ? 0.6 : 1.0));
    double s = 1.1 * spec;
    c.r += static_cast<float>(s);
    c.g += static_cast<float>(s);
    c.b += static_cast<float>(s);
    c = Scale(c, dim);
    c.a = 1;
    return c;
}

void PaintBall(Image& img, int ox, int oy, double cx, double cy, double radius, const Mat3& turn, double dim)
{
    PaintSS(img, ox, oy, 24, 23, 4, [&](double x, double y) {
        return BallSample(x - ox, y - oy, cx, cy, radius, turn, dim);
    });
}

// ---------------------------------------------------------------------------------------------
// The diamond: a brilliant of eight facets round, spinning about its upright axis. Eleven
// frames turn it by one eighth of a turn, after which it looks the same again.

struct Plane {
    Vec3 n;
    double c;
};

std::vector<Plane> GemPlanes()
{
    std::vector<Plane> planes;
    const int k = 8;
    const double tableY = 0.42, tableR = 0.55, girdleY = 0.1, girdleR = 1.0;
    Vec3 apex{0, -1.2, 0};
    auto ring = [](double r, double y, int i) {
        double a = dm::TwoPi * i / 8.0;
        return Vec3{r * dm::Cos(a), y, r * dm::Sin(a)};
    };
    auto planeOf = [](Vec3 a, Vec3 b, Vec3 c) {
        Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
        Vec3 n = Normalize({u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x});
        double d = Dot(n, a);
        if (d < 0) {  // face outwards
            n = {-n.x, -n.y, -n.z};
            d = -d;
        }
        return Plane{n, d};
    };
    planes.push_back({{0, 1, 0}, tableY});
    for (int i = 0; i < k; ++i) {
        planes.push_back(planeOf(ring(tableR, tableY, i), ring(tableR, tableY, i + 1), ring(girdleR, girdleY, i)));
        planes.push_back(planeOf(ring(girdleR, girdleY, i), ring(girdleR, girdleY, i + 1), apex));
    }
    return planes;
}

Color GemSample(double px, double py, double spin, Color body, Color deep)
{
    static const std::vector<Plane> planes = GemPlanes();
    const double scale = 10.0, cx = 12.5, cy = 9.6;
    // View space: x right, y up, z towards the viewer; the gem is tipped towards us a little.
    Vec3 o{(px - cx) / scale, -(py - cy) / scale, 5.0};
    Vec3 d{0, 0, -1};
    Mat3 view = Rotation({1, 0, 0}, Deg(24)) * Rotation({0, 1, 0}, spin);
    Mat3 inv = view.Transposed();
    Vec3 mo = inv * o, md = inv * d;
    double tEnter = -1e9, tExit = 1e9, second = -1e9;
    int face = -1;
    for (std::size_t i = 0; i < planes.size(); ++i) {
        double nd = Dot(planes[i].n, md), no = Dot(planes[i].n, mo);
        if (std::fabs(nd) < 1e-12) {
            if (no > planes[i].c)
                return {};
            continue;
        }
        double t = (planes[i].c - no) / nd;
        if (nd < 0) {
            if (t > tEnter) {
                second = tEnter;
                tEnter = t;
                face = static_cast<int>(i);
            } else if (t > second) {
                second = t;
            }
        } else {
            tExit = std::min(tExit, t);
        }
    }
    if (face < 0 || tEnter > tExit)
        return {};
    Vec3 n = view * planes[static_cast<std::size_t>(face)].n;
    n.y = -n.y;  // to screen space, y down
    double diffuse = style::Diffuse(n.x, n.y, n.z);
    double spec = style::Specular(n.x, n.y, n.z, 40.0);
    // Light caught inside the stone: each facet flashes as it turns.
    double inner = 0.5 + 0.5 * dm::Sin(11.0 * n.x + 7.0 * n.y + 5.0 * n.z);
    bool pavilion = planes[static_cast<std::size_t>(face)].n.y < -0.01;
    double level = dm::Clamp((pavilion ? -0.15 : 0.2) + 0.6 * diffuse + 0.5 * inner, 0.0, 1.15);
    Color c = level <= 1.0 ? Lerp(deep, body, level) : Lerp(body, Rgb(255, 255, 255), (level - 1.0) * 4);
    c = Lerp(c, Rgb(255, 255, 255), std::min(1.0, 1.2 * spec));
    // Facet edges catch the light.
    if (tEnter - second < 0.03)
        c = Lerp(c, Rgb(255, 255, 255), 0.4);
    c.a = 1;
    return c;
}

// A four-pointed twinkle.
Color Twinkle(double px, double py, double cx, double cy, double size, double strength)
{
    double dx = std::fabs(px - cx), dy = std::fabs(py - cy);
    double arm = std::max(dm::Exp(-dy * dy * 3.0) * std::max(0.0, 1.0 - dx / size),
                          dm::Exp(-dx * dx * 3.0) * std::max(0.0, 1.0 - dy / size));
    double core = dm::Exp(-(dx * dx + dy * dy) * 0.8);
    double v = std::min(1.0, (arm + core) * strength);
    if (v < 0.45)
        return {};
    return Rgb(255, 255, 250);
}

// ---------------------------------------------------------------------------------------------
// Keys: a bow carrying the colour's symbol and a toothed shaft, in the key's colour.

double KeySd(double x, double y)  // key coordinates: bow centre (-4, -4), shaft to the lower right
{
    double bow = SdCircle(x, y, -3.6, -3.6, 5.6);
    double shaft = DistSegment(x, y, -1.0, -1.0, 6.6, 6.6) - 1.45;
    // Two teeth standing off the shaft's lower left side.
    double t1 = DistSegment(x, y, 4.0, 4.0, 2.3, 5.7) - 1.2;
    double t2 = DistSegment(x, y, 6.4, 6.4, 4.7, 8.1) - 1.2;
    return std::min(std::min(bow, shaft), std::min(t1, t2));
}

// `symbolTurn` turns the symbol against the key, so that it can stand upright on a key that is
// drawn turned.
Color KeySample(double x, double y, int colour, double glint, double symbolTurn = 0)
{
    auto sd = [](double px, double py) { return KeySd(px, py); };
    double d = sd(x, y);
    if (d > 0)
        return {};
    Color bright = style::KeyBright(colour), deep = style::KeyDeep(colour);
    double light = BevelLight(sd, x, y, 1.4);
    Color c = Lerp(deep, bright, dm::Clamp(0.15 + 1.0 * light, 0.0, 1.0));
    double ox = x + 3.6, oy = y + 3.6;
    double ct = dm::Cos(symbolTurn), st = dm::Sin(symbolTurn);
    double sym = style::SymbolSd(colour, ct * ox - st * oy, st * ox + ct * oy, 0, 0, 3.1);
    if (sym < 0)
        c = Lerp(Rgb(255, 255, 255), bright, 0.12);
    else if (sym < 0.9)
        c = Scale(deep, 0.55);
    // A glint that sweeps across the key.
    double g = (x + y) * 0.7071 - glint;
    if (std::fabs(g) < 1.3)
        c = Lerp(c, Rgb(255, 255, 255), 0.55 * (1.0 - std::fabs(g) / 1.3));
    c.a = 1;
    return c;
}

// ---------------------------------------------------------------------------------------------
// Round magnets and repellers, seen from above.

Color MagnetSample(double x, double y, bool repeller)
{
    const double cx = 13.0, cy = 12.5;
    double d = SdCircle(x, y, cx, cy, 11.6);
    if (d > 0)
        return {};
    double r = -d;  // depth inside the rim
    double ang = dm::Atan2(y - cy, x - cx);
    Color ring = repeller ? Rgb(112, 96, 240) : Rgb(226, 46, 40);
    Color ringDeep = repeller ? Rgb(40, 26, 120) : Rgb(110, 14, 14);
    auto sd = [&](double px, double py) { return SdCircle(px, py, cx, cy, 11.6); };
    Color c;
    if (r < 4.0) {
        double light = BevelLight(sd, x, y, 2.0);
        c = Lerp(ringDeep, ring, dm::Clamp(0.2 + light, 0.0, 1.0));
        // Notches round the ring: a magnet's ring is split into poles.
        double seg = dm::Fract(ang / dm::TwoPi * 8.0 + 0.5);
        if (std::fabs(seg - 0.5) < 0.06)
            c = Scale(c, 0.45);
    } else {
        auto sdi = [&](double px, double py) { return -SdCircle(px, py, cx, cy, 7.6); };
        double light = BevelLight(sdi, x, y, 1.0);
        c = repeller ? Lerp(Rgb(20, 18, 40), Rgb(70, 66, 110), light) : Lerp(Rgb(90, 96, 110), Rgb(214, 220, 232), light);
        // Four arrows: pointing in for the magnet, out for the repeller.
        for (int k = 0; k < 4; ++k) {
            double a = dm::Pi / 4 + k * dm::Pi / 2;
            double ux = dm::Cos(a), uy = dm::Sin(a);
            double along = (x - cx) * ux + (y - cy) * uy;
            double side = -(x - cx) * uy + (y - cy) * ux;
            double tip = repeller ? 7.2 : 2.6, back = repeller ? 3.6 : 6.2;
            double width = repeller ? 1.9 : 2.4;
            double t = (along - back) / (tip - back);
            if (t >= 0 && t <= 1 && std::fabs(side) < width * (1.0 - t) + 0.1)
                c = repeller ? Rgb(150, 230, 255) : Rgb(255, 70, 60);
        }
        double hub = SdCircle(x, y, cx, cy, 1.8);
        if (hub < 0)
            c = repeller ? Rgb(200, 240, 255) : Rgb(60, 60, 72);
    }
    double spec = 0;
    {
        // A soft sheen, as on a slightly domed lid.
        Vec3 n = Normalize({(x - cx) / 11.6 * 0.5, (y - cy) / 11.6 * 0.5, 1.0});
        spec = 0.3 * style::Specular(n.x, n.y, n.z, 20.0);
    }
    c.r += static_cast<float>(spec);
    c.g += static_cast<float>(spec);
    c.b += static_cast<float>(spec);
    c.a = 1;
    return c;
}

// ---------------------------------------------------------------------------------------------
// The mushroom: a spotted violet cap on a pale stem that breathes and sways.

Color MushroomSample(double x, double y, double phase)
{
    double breathe = dm::Sin(phase);
    double sway = 0.9 * dm::Sin(phase + 0.8);
    double capCx = 13.0 + sway, capCy = 11.5 - 0.4 * breathe;
    double capRx = 11.2 * (1.0 + 0.045 * breathe), capRy = 8.4 * (1.0 - 0.05 * breathe);
    // Cap: the upper half of an ellipse with a slightly rounded underside.
    double ux = (x - capCx) / capRx, uy = (y - capCy) / capRy;
    bool inCap = ux * ux + uy * uy <= 1.0 && y <= capCy + 2.0 - 2.6 * ux * ux;
    if (inCap) {
        double nz = dm::Sqrt(std::max(0.0, 1.0 - ux * ux - uy * uy));
        Vec3 n = Normalize({ux, uy, nz + 0.15});
        double diffuse = style::Diffuse(n.x, n.y, n.z);
        Color c = Lerp(Rgb(80, 20, 96), Rgb(206, 72, 224), dm::Clamp(0.1 + diffuse, 0.0, 1.0));
        const Vec2 spots[] = {{-0.45, -0.45}, {0.2, -0.72}, {0.55, -0.2}, {-0.1, -0.05}, {-0.7, 0.05}, {0.78, 0.3}};
        const double sizes[] = {0.24, 0.17, 0.2, 0.15, 0.13, 0.12};
        for (int i = 0; i < 6; ++i) {
            double sx = ux - spots[i].x, sy = uy - spots[i].y;
            if (sx * sx + sy * sy * 0.8 < sizes[i] * sizes[i])
                c = Lerp(Rgb(210, 200, 190), Rgb(255, 252, 236), diffuse);
        }
        double spec = style::Specular(n.x, n.y, n.z, 25.0);
        c = Lerp(c, Rgb(255, 255, 255), 0.5 * spec);
        c.a = 1;
        return c;
    }
    // Stem: leans with the sway at the top.
    double top = capCy, bottom = 21.0;
    if (y >= top && y <= bottom) {
        double t = (y - top) / (bottom - top);
        double cxs = 13.0 + sway * (1.0 - t) * 0.8;
        double half = 3.6 + 0.8 * t;
        double sx = (x - cxs) / half;
        if (std::fabs(sx) <= 1.0) {
            double light = style::Diffuse(sx, 0.0, dm::Sqrt(1.0 - sx * sx));
            Color c = Lerp(Rgb(150, 130, 110), Rgb(250, 240, 220), dm::Clamp(0.1 + light, 0.0, 1.0));
            // The shade of the cap on the stem's top.
            c = Scale(c, 0.6 + 0.4 * dm::SmoothStep(0.0, 0.35, t));
            c.a = 1;
            return c;
        }
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// The battery: an upright cell with a lightning bolt, sparks circling it.

Color BatterySample(double x, double y, double phase, bool drained)
{
    const double cx = 14.5;
    Color band = drained ? Rgb(200, 40, 30) : Rgb(90, 220, 60);
    Color bandDeep = drained ? Rgb(90, 10, 10) : Rgb(20, 90, 20);
    Color out{};
    // Sparks behind the battery come first, those in front last.
    auto spark = [&](int k, bool front) -> Color {
        if (drained)
            return {};
        double a = phase + k * dm::Pi;
        double sx = cx + 10.0 * dm::Cos(a), sy = 15.0 + 3.6 * dm::Sin(a);
        if ((dm::Sin(a) > 0) != front)
            return {};
        double d2 = (x - sx) * (x - sx) + (y - sy) * (y - sy);
        if (d2 < 0.9)
            return Rgb(240, 252, 255);
        if (d2 < 2.6)
            return Rgb(120, 210, 255);
        return {};
    };
    for (int k = 0; k < 2; ++k) {
        Color s = spark(k, false);
        if (s.a > 0)
            out = s;
    }
    // Terminal cap.
    if (x >= cx - 3 && x <= cx + 3 && y >= 2.5 && y <= 6.0) {
        double u = (x - cx) / 3.0;
        out = Lerp(Rgb(90, 94, 104), Rgb(230, 232, 240), dm::Clamp(0.2 + style::Diffuse(u, -0.3, dm::Sqrt(1 - u * u)), 0.0, 1.0));
        out.a = 1;
    }
    // Body: a cylinder.
    double half = 6.5;
    if (std::fabs(x - cx) <= half && y >= 5.5 && y <= 24.0) {
        double u = (x - cx) / half;
        double light = style::Diffuse(u, 0.0, dm::Sqrt(std::max(0.0, 1.0 - u * u)));
        double t = (y - 5.5) / 18.5;
        Color base = (t < 0.1 || t > 0.9) ? Rgb(170, 176, 190) : Rgb(44, 46, 56);
        if (t >= 0.2 && t <= 0.8)
            base = Lerp(bandDeep, band, 0.6);
        Color c = Scale(base, 0.35 + 0.9 * light);
        // The bolt.
        std::vector<Vec2> bolt{{cx + 1.6, 8.2}, {cx - 3.0, 15.2}, {cx - 0.2, 15.2}, {cx - 1.6, 21.4}, {cx + 3.0, 13.6}, {cx + 0.2, 13.6}};
        double boltSd = SdPolygon(x, y, bolt);
        if (boltSd < 0) {
            double glow = drained ? 0.25 : 0.6 + 0.4 * dm::Sin(phase * 2.0);
            c = Lerp(Rgb(200, 160, 30), Rgb(255, 255, 200), glow);
        } else if (boltSd < 0.7) {
            c = Rgb(30, 34, 20);
        }
        double spec = style::Specular(u, -0.2, dm::Sqrt(std::max(0.0, 1.0 - u * u)), 20.0);
        c = Lerp(c, Rgb(255, 255, 255), 0.6 * spec);
        c.a = 1;
        out = c;
    }
    for (int k = 0; k < 2; ++k) {
        Color s = spark(k, true);
        if (s.a > 0)
            out = s;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The goal flag: a chequered flag waving on a pole over a glowing pad. The pole stands on the
// sprite's centre line, 8 px below its centre point, so the pad lies in the middle of the cell.

Color GoalSample(double x, double y, double phase, double padGlow)
{
    const double poleX = 31.0;
    Color out{};
    // The pad on the floor.
    double pad = SdEllipse(x, y, 32.0, 30.5, 11.0, 4.2);
    if (pad < 0) {
        double ring = SdEllipse(x, y, 32.0, 30.5, 8.0, 2.9);
        out = ring < 0 ? Rgb(40, 46, 58) : Lerp(Rgb(40, 160, 80), Rgb(200, 255, 210), 0.5 * padGlow);
        if (ring >= 0 && ring < 0.8)
            out = Rgb(230, 255, 235);
    }
    // The pole and its golden knob.
    if (std::fabs(x - poleX) <= 1.2 && y >= 3.0 && y <= 30.5) {
        double u = (x - poleX) / 1.2;
        out = Lerp(Rgb(90, 96, 110), Rgb(235, 238, 245), dm::Clamp(0.2 + style::Diffuse(u, 0, dm::Sqrt(1 - u * u)), 0.0, 1.0));
    }
    if (SdCircle(x, y, poleX, 2.9, 2.4) < 0) {
        double dx = (x - poleX) / 2.4, dy = (y - 2.9) / 2.4;
        double dz = dm::Sqrt(std::max(0.0, 1.0 - dx * dx - dy * dy));
        out = Lerp(Rgb(150, 100, 10), Rgb(255, 236, 120), style::Diffuse(dx, dy, dz));
        out = Lerp(out, Rgb(255, 255, 255), 0.8 * style::Specular(dx, dy, dz, 20));
    }
    // The cloth.
    double u = (x - (poleX + 1.0)) / 34.0;
    if (u >= 0.0 && u <= 1.0) {
        auto wave = [&](double uu) { return 3.4 * uu * dm::Sin(dm::TwoPi * (1.15 * uu) - phase); };
        double dy = wave(u);
        double top = 4.2 + dy, h = 18.0 - 1.5 * u;
        double v = (y - top) / h;
        if (v >= 0.0 && v <= 1.0) {
            double slope = (wave(u + 0.01) - wave(u - 0.01)) / 0.02 / 34.0;
            double shade = dm::Clamp(0.82 - 2.2 * slope, 0.45, 1.15);
            bool light = ((static_cast<int>(std::floor(u * 7.0)) + static_cast<int>(std::floor(v * 4.0))) % 2) == 0;
            Color c = light ? Rgb(246, 246, 250) : Rgb(36, 38, 48);
            out = Scale(c, shade);
            if (light && shade > 1.0)
                out = Lerp(out, Rgb(255, 255, 255), 0.5);
        }
    }
    if (out.a <= 0)
        return {};
    out.a = 1;
    return out;
}

// ---------------------------------------------------------------------------------------------
// The explosion: a flash, a fireball that swells and cools into smoke, and flying sparks.

Color ExplosionSample(double x, double y, int frame)
{
    const double cx = 16.5, cy = 16.5;
    double t = frame / 16.0;
    double dx = x - cx, dy = y - cy;
    double d = dm::Sqrt(dx * dx + dy * dy);
    Color out{};
    // The cloud swells fast, then slows; its turbulence grows with it and it thins to wisps.
    double radius = 5.0 + 10.5 * dm::Sqrt(t);
    double n = dm::PeriodicFbm(dx / radius * 2.6 + 8.0, dy / radius * 2.6 + 8.0 + 1.5 * t, 16, 3, 4242);
    double density = (1.0 - d / radius) + (0.5 + 0.7 * t) * (n - 0.5) - 0.75 * t * dm::Sqrt(t);
    if (density > 0.04) {
        double heat = dm::Clamp((0.95 - 1.3 * t) + 0.65 * density, 0.0, 1.0);
        if (heat > 0.8)
            out = Lerp(Rgb(255, 226, 120), Rgb(255, 255, 236), (heat - 0.8) / 0.2);
        else if (heat > 0.55)
            out = Lerp(Rgb(246, 124, 24), Rgb(255, 226, 120), (heat - 0.55) / 0.25);
        else if (heat > 0.3)
            out = Lerp(Rgb(150, 44, 22), Rgb(246, 124, 24), (heat - 0.3) / 0.25);
        else
            out = Lerp(Rgb(64, 60, 66), Rgb(150, 44, 22), heat / 0.3);
    }
    // Sparks fly out and fade.
    dm::Rng rng(99);
    for (int k = 0; k < 10; ++k) {
        double a = rng.Range(0, dm::TwoPi), speed = rng.Range(0.7, 1.0);
        double dist = 4.0 + 12.0 * speed * dm::Sqrt(t);
        double sx = cx + dist * dm::Cos(a), sy = cy + dist * dm::Sin(a);
        double r = 1.4 * (1.0 - t);
        if (frame >= 1 && frame <= 12 && (x - sx) * (x - sx) + (y - sy) * (y - sy) < r * r)
            out = t < 0.4 ? Rgb(255, 244, 170) : Rgb(255, 150, 60);
    }
    if (frame == 0 && d < 8.5)  // the first flash
        out = d < 5.5 ? Rgb(255, 255, 240) : Rgb(255, 214, 96);
    if (out.a <= 0)
        return {};
    out.a = 1;
    return out;
}

}  // namespace

Color BallPixel(double px, double py, double cx, double cy, double radius)
{
    static const Mat3 turn = Rotation({0, 1, 0}, Deg(18)) * Rotation({0, 0, 1}, Deg(45));
    return BallSample(px, py, cx, cy, radius, turn, 1.0);
}

Image DrawBallNormal()
{
    Image img(120, 92);
    // Rows: along x, along y, and the two diagonals (not drawn by the game, but complete).
    const Vec3 axes[4] = {{0, 1, 0}, {-1, 0, 0}, {-1, 1, 0}, {-1, -1, 0}};
    for (int row = 0; row < 4; ++row)
        for (int f = 0; f < 5; ++f) {
            Mat3 turn = Rotation(axes[row], Deg(36.0 * f)) * Rotation({0, 0, 1}, Deg(45));
            PaintBall(img, f * 24, row * 23, BallCx, BallCy, BallR, turn, 1.0);
        }
    return img;
}

Image DrawFallingBall()
{
    Image img(120, 23);
    // Shrinks and darkens as it drops away into the hole.
    const double radius[5] = {10.2, 8.2, 6.3, 4.5, 2.8};
    const double dim[5] = {0.95, 0.78, 0.6, 0.45, 0.32};
    for (int f = 0; f < 5; ++f) {
        Mat3 turn = Rotation({0, 1, 0}, Deg(36.0 * f)) * Rotation({0, 0, 1}, Deg(45));
        PaintBall(img, f * 24, 0, BallCx, BallCy, radius[f], turn, dim[f]);
    }
    return img;
}

Image DrawDizzy()
{
    Image img(64, 32);
    // Pattern 0: three golden five-pointed stars; pattern 1: two pale blue sparkles.
    for (int k = 0; k < 3; ++k) {
        double a = Deg(-90 + 120 * k);
        auto star = StarPolygon(16 + 9.8 * dm::Cos(a), 16 + 9.8 * dm::Sin(a), 5.4, 2.4, 5, Deg(-90 + 40 * k));
        PaintSS(img, 0, 0, 32, 32, 4, [&](double x, double y) {
            return SdPolygon(x, y, star) < 0 ? Rgb(255, 226, 70) : Color{};
        });
    }
    for (int k = 0; k < 2; ++k) {
        double a = Deg(30 + 180 * k);
        auto star = StarPolygon(32 + 16 + 9.6 * dm::Cos(a), 16 + 9.6 * dm::Sin(a), 5.6, 1.6, 4, a);
        PaintSS(img, 32, 0, 32, 32, 4, [&](double x, double y) {
            return SdPolygon(x, y, star) < 0 ? Rgb(150, 226, 255) : Color{};
        });
    }
    style::Outline(img, 0, 0, 32, 32, Rgb(70, 40, 0));
    style::Outline(img, 32, 0, 32, 32, Rgb(10, 40, 80));
    return img;
}

Image DrawDiamond()
{
    Image img(275, 50, Color{1, 1, 1, 0});
    // Row 0: a ruby; row 1, the one on the board: an ice-blue diamond.
    const Color body[2] = {Rgb(255, 90, 120), Rgb(150, 230, 255)};
    const Color deep[2] = {Rgb(110, 10, 40), Rgb(20, 70, 150)};
    const Color edge[2] = {Rgb(70, 0, 20), Rgb(8, 30, 80)};
    for (int row = 0; row < 2; ++row)
        for (int f = 0; f < 11; ++f) {
            int ox = f * 25, oy = row * 25;
            double spin = Deg(45.0 * f / 11.0);
            PaintSS(img, ox, oy, 25, 25, 4, [&](double x, double y) {
                return GemSample(x - ox, y - oy, spin, body[row], deep[row]);
            });
            style::Outline(img, ox, oy, 25, 25, edge[row]);
            // A twinkle flares on the upper left facets and dies away.
            double strength = std::max(0.0, 1.0 - std::fabs(f - 4.0) / 2.5);
            if (strength > 0)
                PaintSS(img, ox, oy, 25, 25, 4, [&](double x, double y) {
                    return Twinkle(x - ox, y - oy, 8.0, 6.5, 3.0 + 4.0 * strength, 0.6 + strength);
                });
        }
    return img;
}

Image DrawBattery()
{
    Image img(168, 108);
    for (int p = 0; p < 24; ++p) {
        int ox = (p % 6) * 28, oy = (p / 6) * 27;
        bool drained = p >= 19;  // the spare cells: a spent battery, blinking slowly
        double phase = drained ? dm::TwoPi * (p - 19) / 5.0 : dm::TwoPi * p / 19.0;
        PaintSS(img, ox, oy, 28, 27, 4, [&](double x, double y) { return BatterySample(x - ox, y - oy, phase, drained); });
        style::Outline(img, ox, oy, 28, 27, Rgb(12, 16, 20));
    }
    return img;
}

Image DrawMushroom()
{
    Image img(27, 437);
    for (int f = 0; f < 19; ++f) {
        int oy = f * 23;
        double phase = dm::TwoPi * f / 19.0;
        PaintSS(img, 0, oy, 27, 23, 4, [&](double x, double y) { return MushroomSample(x, y - oy, phase); });
        style::Outline(img, 0, oy, 27, 23, Rgb(34, 10, 40));
    }
    return img;
}

Image DrawKeys()
{
    Image img(299, 92);
    for (int colour = 0; colour < 4; ++colour)
        for (int f = 0; f < 13; ++f) {
            int ox = f * 23, oy = colour * 23;
            double swing = Deg(11.0 * dm::Sin(dm::TwoPi * f / 13.0));
            double bob = 0.8 * dm::Sin(dm::TwoPi * f / 13.0 + 1.2);
            double glint = -16.0 + 32.0 * f / 13.0;
            double c = dm::Cos(swing), s = dm::Sin(swing);
            PaintSS(img, ox, oy, 23, 23, 4, [&](double x, double y) {
                double lx = x - ox - 11.5, ly = y - oy - 12.0 - bob;
                double kx = c * lx + s * ly, ky = -s * lx + c * ly;
                return KeySample(kx, ky, colour, glint);
            });
            style::Outline(img, ox, oy, 23, 23, Rgb(16, 14, 20));
        }
    return img;
}

Image DrawScoreKeys()
{
    Image img(20, 96, Rgb(0, 0, 0));
    for (int colour = 0; colour < 4; ++colour) {
        int oy = colour * 24;
        // An upright key: bow above, shaft below.
        PaintSS(img, 0, oy, 20, 24, 4, [&](double x, double y) {
            double lx = x - 10.5, ly = y - oy - 12.5;
            // Rotate key space by 45 degrees so that its shaft points down.
            double kx = (lx + ly) * 0.7071 - 1.2, ky = (ly - lx) * 0.7071 - 1.2;
            Color c = KeySample(kx, ky, colour, -99, Deg(45));
            return c.a > 0 ? c : Rgb(0, 0, 0);
        });
    }
    return img;
}

Image DrawGoalFlag()
{
    Image img(350, 176);
    for (int p = 0; p < 20; ++p) {
        int ox = (p % 5) * 70, oy = (p / 5) * 44;
        // Frames 0..17 loop; the two spare cells continue the wave with the pad lit up.
        double phase = dm::TwoPi * (p % 18) / 18.0 + (p >= 18 ? dm::Pi / 2 : 0);
        double glow = p >= 18 ? 1.0 : 0.5 + 0.5 * dm::Sin(dm::TwoPi * p / 18.0);
        PaintSS(img, ox, oy, 70, 44, 3, [&](double x, double y) { return GoalSample(x - ox, y - oy, phase, glow); });
        style::Outline(img, ox, oy, 70, 44, Rgb(14, 16, 22));
    }
    return img;
}

Image DrawRoundMagnet()
{
    Image img(26, 26);
    PaintSS(img, 0, 0, 26, 26, 4, [](double x, double y) { return MagnetSample(x, y, false); });
    return img;
}

Image DrawRoundRepeller()
{
    Image img(26, 26);
    PaintSS(img, 0, 0, 26, 26, 4, [](double x, double y) { return MagnetSample(x, y, true); });
    return img;
}

Image DrawExplosion()
{
    Image img(32, 544);
    for (int f = 0; f < 17; ++f) {
        int oy = f * 32;
        PaintSS(img, 0, oy, 32, 32, 3, [&](double x, double y) { return ExplosionSample(x, y - oy, f); });
    }
    return img;
}
