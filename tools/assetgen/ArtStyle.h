#pragma once
#include "Image.h"

// What the pictures share: the four key colours with their symbols, the metal of the floor and
// the walls, and small finishing helpers.
namespace style {

enum KeyColourIndex { Red = 0, Blue = 1, Green = 2, Yellow = 3 };

// The key colours, bright and deep.
Color KeyBright(int colour);
Color KeyDeep(int colour);

// Signed distance of the symbol that marks a key colour, so that keys and doors match without
// telling the colours apart: red a circle, blue a square, green a triangle, yellow a diamond.
// (cx, cy) is the symbol's centre and r its radius; shapes are sized to look equally large.
double SymbolSd(int colour, double px, double py, double cx, double cy, double r);

// Floor and wall metal.
Color FloorBase();
Color WallBase();

// Adds a one-pixel outline of `ink` around the opaque pixels (alpha >= 0.5) inside the
// rectangle, on transparent pixels that touch them (8-neighbourhood), staying within it.
void Outline(Image& img, int x0, int y0, int w, int h, Color ink);

// Lighting of a surface normal (y down, z towards the viewer) by the game's one light, which
// comes from the upper left: diffuse in [0, 1] and a specular term.
double Diffuse(double nx, double ny, double nz);
double Specular(double nx, double ny, double nz, double shininess);

}  // namespace style
