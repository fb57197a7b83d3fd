/*
 * Geometry helpers for the drawn art. They cover small vector arithmetic, signed distance
 * functions that are negative inside a shape and positive outside, and PaintSS, which supersamples
 * a shader over a rectangle of pixels and blends the result source-over.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

#include "DetMath.h"

Vec3 Normalize(Vec3 v)
{
    double l = dm::Sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero-length vector is returned unchanged instead of being divided by zero.
    if (l <= 0)
        return v;
    return {v.x / l, v.y / l, v.z / l};
}

double Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Takes n × n samples at sub-pixel centres, so pixel (i, j) samples inside [i, i+1) × [j, j+1).
// Colour is averaged weighted by each sample's alpha, and alpha is the plain mean: with n = 2, two
// opaque red samples and two transparent ones give red at alpha 0.5. Pixels outside the image or
// with no coverage stay untouched. n must be positive.
void PaintSS(Image& img, int x0, int y0, int w, int h, int n, const Shader& shade)
{
    double inv = 1.0 / n;
    for (int j = y0; j < y0 + h; ++j) {
        for (int i = x0; i < x0 + w; ++i) {
            if (!img.Contains(i, j))
                continue;
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    Color c = shade(i + (sx + 0.5) * inv, j + (sy + 0.5) * inv);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            if (a <= 0)
                continue;
            Color avg{static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a),
                      static_cast<float>(a * inv * inv)};
            img.Blend(i, j, avg);
        }
    }
}

double SdCircle(double px, double py, double cx, double cy, double r)
{
    double dx = px - cx, dy = py - cy;
    return dm::Sqrt(dx * dx + dy * dy) - r;
}

double SdEllipse(double px, double py, double cx, double cy, double rx, double ry)
{
    double dx = (px - cx) / rx, dy = (py - cy) / ry;
    double k = dm::Sqrt(dx * dx + dy * dy);
    // Distance in radius-scaled space times the smaller radius: exact for a circle, an
    // approximation otherwise.
    return (k - 1.0) * std::min(rx, ry);
}

double SdBox(double px, double py, double cx, double cy, double hw, double hh, double radius)
{
    // hw and hh are half sizes. The box is shrunk by `radius`, and the radius is added back as
    // rounded corners.
    double qx = std::fabs(px - cx) - (hw - radius);
    double qy = std::fabs(py - cy) - (hh - radius);
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return dm::Sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

double DistSegment(double px, double py, double ax, double ay, double bx, double by)
{
    double vx = bx - ax, vy = by - ay;
    double wx = px - ax, wy = py - ay;
    double l2 = vx * vx + vy * vy;
    // A zero-length segment measures to its single point.
    double t = l2 > 0 ? dm::Clamp((wx * vx + wy * vy) / l2, 0.0, 1.0) : 0.0;
    double dx = wx - vx * t, dy = wy - vy * t;
    return dm::Sqrt(dx * dx + dy * dy);
}

double DistPolyline(double px, double py, const std::vector<Vec2>& pts)
{
    // Fewer than two points leave the distance at 1e30.
    double best = 1e30;
    for (std::size_t i = 1; i < pts.size(); ++i)
        best = std::min(best, DistSegment(px, py, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y));
    return best;
}

double SdPolygon(double px, double py, const std::vector<Vec2>& poly)
{
    double best = 1e30;
    bool inside = false;
    std::size_t n = poly.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[j];
        best = std::min(best, DistSegment(px, py, a.x, a.y, b.x, b.y));
        // Even-odd crossing test along a ray towards +x. The division runs only when the edge
        // straddles py, so the edge's height is nonzero. j starts at the last vertex, which closes
        // the polygon.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

std::vector<Vec2> StarPolygon(double cx, double cy, double ro, double ri, int points, double a0)
{
    std::vector<Vec2> out;
    // 2 × points vertices spaced pi / points apart, at the outer radius for even k and the inner
    // radius for odd k, starting from angle a0.
    for (int k = 0; k < points * 2; ++k) {
        double a = a0 + k * dm::Pi / points;
        double r = (k % 2 == 0) ? ro : ri;
        out.push_back({cx + r * dm::Cos(a), cy + r * dm::Sin(a)});
    }
    return out;
}
