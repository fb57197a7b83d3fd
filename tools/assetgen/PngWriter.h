#pragma once
#include <cstdint>
#include <vector>

// PNG files for what leaves the game: the desktop icons and the screenshot. Deflate with the
// fixed codes and a greedy match search; plain, but the same bytes on every machine.

// Pixels row by row from the top, `channels` bytes each: 3 (RGB) or 4 (RGBA, straight alpha).
std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::vector<std::uint8_t>& pixels);

// The zlib stream of `data` (RFC 1950 around one fixed-code deflate block).
std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& data);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
