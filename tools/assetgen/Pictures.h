#pragma once
#include "Image.h"

struct PictureInfo;

// The drawn art of a picture of the table, at the table's size (alpha marks what a transparent
// picture leaves undrawn).
Image DrawPicture(const PictureInfo& info);
