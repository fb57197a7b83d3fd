#pragma once
#include <span>
#include <string>

#include "platform/EmbeddedAssets.h"

// The bytes of a file built into the program, by its path in the assets ("sounds/tick.wav");
// empty when there is none.
inline std::span<const unsigned char> EmbeddedBytes(const std::string& path)
{
    for (const platform::EmbeddedFile& f : platform::EmbeddedFiles())
        if (f.name == path)
            return f.bytes;
    return {};
}
