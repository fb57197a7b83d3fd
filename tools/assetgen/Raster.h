#pragma once
#include <functional>
#include <vector>

#include "Image.h"

// Shapes are described by functions of the continuous pixel plane (pixel (i, j) covers
// [i, i+1) x [j, j+1)) and painted with supersampling.

struct Vec2 {
    double x = 0, y = 0;
};
struct Vec3 {
    double x = 0, y = 0, z = 0;
};
Vec3 Normalize(Vec3 v);
double Dot(Vec3 a, Vec3 b);

using Shader = std::function<Color(double x, double y)>;

// Averages n x n samples of `shade` in each pixel of the rectangle and blends the result over
// the image (source-over).
void PaintSS(Image& img, int x0, int y0, int w, int h, int n, const Shader& shade);

// Signed distances: negative inside.
double SdCircle(double px, double py, double cx, double cy, double r);
double SdEllipse(double px, double py, double cx, double cy, double rx, double ry);  // approximate
double SdBox(double px, double py, double cx, double cy, double hw, double hh, double radius = 0);
double SdPolygon(double px, double py, const std::vector<Vec2>& poly);
// Unsigned distance to a segment.
double DistSegment(double px, double py, double ax, double ay, double bx, double by);
// Distance to a polyline (open).
double DistPolyline(double px, double py, const std::vector<Vec2>& pts);
// A regular star with `points` tips, outer radius ro, inner radius ri, first tip at angle a0.
std::vector<Vec2> StarPolygon(double cx, double cy, double ro, double ri, int points, double a0);

