/*
 * Encodes mono float samples as a 44-byte RIFF WAVE header followed by 16-bit little-endian PCM
 * data.
 */
#include "WavWriter.h"

#include <cmath>

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Little-endian: low byte first.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples)
{
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
    // the data.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, SampleRate);
    // Byte rate and block size follow from 2 bytes per mono sample.
    Put32(out, SampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : samples) {
        // 1.0 maps to 32767 and -1.0 to -32767; input beyond that clamps to -32768..32767, and the
        // signed value's two's-complement bits are written.
        double v = std::nearbyint(static_cast<double>(s) * 32767.0);
        v = v < -32768.0 ? -32768.0 : (v > 32767.0 ? 32767.0 : v);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}
