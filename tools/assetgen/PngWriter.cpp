/*
 * Writes PNG files in memory. EncodePng picks a filter for each row. ZlibCompress packs the
 * filtered rows into one deflate block using the fixed Huffman codes and a greedy hash-chain match
 * search. Chunk wraps each part with its length and CRC. BitWriter appends to the caller's vector
 * bit by bit, and must be flushed before anything is appended byte-wise, as happens before the
 * Adler-32 trailer.
 */
#include "PngWriter.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace {

// Packs bits into bytes from the lowest bit upward, as deflate requires; it holds a reference to
// the output vector, which must outlive it.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // Extra bits and headers go least significant bit first.
    void Bits(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            Bit((value >> i) & 1);
    }
    // Huffman codes go most significant bit first.
    void Code(std::uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            Bit((code >> i) & 1);
    }
    // Pads a partial last byte with zero bits; it does nothing when no bits are pending.
    void Flush()
    {
        if (fill_ > 0)
            out_.push_back(acc_);
        acc_ = 0;
        fill_ = 0;
    }

private:
    void Bit(std::uint32_t b)
    {
        acc_ = static_cast<std::uint8_t>(acc_ | (b << fill_));
        if (++fill_ == 8)
            Flush();
    }
    std::vector<std::uint8_t>& out_;
    std::uint8_t acc_ = 0;
    int fill_ = 0;
};

// The fixed literal/length code of deflate.
void Symbol(BitWriter& w, int s)
{
    // Symbols 0 to 143 take 8-bit codes from 0x30, 144 to 255 take 9-bit codes from 0x190, 256 to
    // 279 take 7-bit codes from 0, and the rest take 8-bit codes from 0xC0. For example, byte 65
    // becomes 0x71 in 8 bits.
    if (s < 144)
        w.Code(0x30 + s, 8);
    else if (s < 256)
        w.Code(0x190 + (s - 144), 9);
    else if (s < 280)
        w.Code(s - 256, 7);
    else
        w.Code(0xC0 + (s - 280), 8);
}

// Deflate's length codes 257 to 285: each code's base length and the number of extra bits that
// follow it.
constexpr std::array<int, 29> LengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DistBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                          33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                          1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DistExtra = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Scans down for the largest base not above the value. Length 10 gives index 7, symbol 264 and no
// extra bits; distance 6 gives code 4 (base 5) with one extra bit holding 1. Distance codes are
// always 5 bits under the fixed codes. Length must be 3 to 258.
void Match(BitWriter& w, int length, int distance)
{
    int l = 28;
    while (LengthBase[l] > length)
        --l;
    Symbol(w, 257 + l);
    w.Bits(static_cast<std::uint32_t>(length - LengthBase[l]), LengthExtra[l]);
    int d = 29;
    while (DistBase[d] > distance)
        --d;
    w.Code(static_cast<std::uint32_t>(d), 5);
    w.Bits(static_cast<std::uint32_t>(distance - DistBase[d]), DistExtra[d]);
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data)
{
    // Two running sums modulo 65521 over the uncompressed bytes, the zlib trailer checksum.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data)
{
    PutBe32(png, static_cast<std::uint32_t>(data.size()));
    std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    // The CRC covers the chunk type and data but not the length.
    PutBe32(png, Crc32(png.data() + start, png.size() - start));
}

int Paeth(int a, int b, int c)
{
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    // Ties prefer a, then b, as the PNG filter definition does.
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc)
{
    // The byte-at-a-time lookup table is built once, on the first call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets a previous result be passed back as `crc` to continue over
    // more bytes; the default of 0 starts a fresh CRC.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out = {0x78, 0x01};
    BitWriter w(out);
    w.Bits(1, 1);  // the last block
    w.Bits(1, 2);  // fixed codes
    constexpr int Window = 32768, MaxChain = 64, HashBits = 15;
    // head[h] holds the latest position with hash h, and prev[i] the previous position sharing i's
    // hash, forming a chain from newest to oldest.
    std::vector<int> head(1 << HashBits, -1), prev(data.size(), -1);
    const int n = static_cast<int>(data.size());
    auto hash = [&](int i) {
        // Mixes three bytes into 15 bits; callers make sure i + 2 < n.
        return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & ((1 << HashBits) - 1);
    };
    auto insert = [&](int i) {
        if (i + 2 < n) {
            int h = hash(i);
            prev[i] = head[h];
            head[h] = i;
        }
    };
    for (int i = 0; i < n;) {
        int bestLen = 0, bestDist = 0;
        if (i + 2 < n) {
            int chain = 0;
            // Follows at most 64 earlier positions within 32768 bytes. A match may run on past i
            // into the bytes it is copying, which deflate allows.
            for (int j = head[hash(i)]; j >= 0 && i - j <= Window && chain < MaxChain; j = prev[j], ++chain) {
                int len = 0;
                while (len < 258 && i + len < n && data[j + len] == data[i + len])
                    ++len;
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = i - j;
                    if (len == 258)
                        break;
                }
            }
        }
        // Matches shorter than 3 bytes cannot be coded, so the byte goes out as a literal. Every
        // consumed position is inserted into the chains, so later searches can find it.
        if (bestLen >= 3) {
            Match(w, bestLen, bestDist);
            for (int k = 0; k < bestLen; ++k)
                insert(i + k);
            i += bestLen;
        } else {
            Symbol(w, data[i]);
            insert(i);
            ++i;
        }
    }
    // The end-of-block symbol comes next, then the zero-padded flush, so the big-endian Adler-32
    // starts on a byte boundary.
    Symbol(w, 256);
    w.Flush();
    PutBe32(out, Adler32(data));
    return out;
}

std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::vector<std::uint8_t>& pixels)
{
    // Throws std::invalid_argument unless the size is positive, channels is 3 or 4, and the buffer
    // holds exactly width × height × channels bytes.
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        pixels.size() != static_cast<std::size_t>(width) * height * channels)
        throw std::invalid_argument("EncodePng: pixels do not fit the size");
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    // Each row takes the filter that leaves the smallest sum of magnitudes, the usual guess at
    // what compresses best.
    std::vector<std::uint8_t> raw;
    std::vector<std::uint8_t> zero(stride, 0), candidate(stride);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = &pixels[y * stride];
        // The first row predicts from a row of zeros.
        const std::uint8_t* up = y > 0 ? &pixels[(y - 1) * stride] : zero.data();
        std::vector<std::uint8_t> best;
        long bestCost = -1;
        int bestType = 0;
        for (int type = 0; type <= 4; ++type) {
            long cost = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
                int b = up[i];
                int c = i >= static_cast<std::size_t>(channels) ? up[i - channels] : 0;
                // Filters 0 to 4 are none, left, up, floored average and Paeth; a and c are 0 for
                // the first pixel of a row.
                int predict = type == 0 ? 0 : type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : Paeth(a, b, c);
                candidate[i] = static_cast<std::uint8_t>(row[i] - predict);
                // Each filtered byte is read as signed, so 255 costs 1, the same as -1. The lowest
                // total wins, and strict < keeps the lower filter type on a tie.
                cost += std::abs(static_cast<std::int8_t>(candidate[i]));
            }
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                bestType = type;
                best = candidate;
            }
        }
        // Each row is stored as its filter byte followed by its filtered bytes.
        raw.push_back(static_cast<std::uint8_t>(bestType));
        raw.insert(raw.end(), best.begin(), best.end());
    }

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    PutBe32(ihdr, static_cast<std::uint32_t>(width));
    PutBe32(ihdr, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type 6 (RGBA) or 2 (RGB), then 0 for compression, filter and interlace.
    ihdr.insert(ihdr.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", ZlibCompress(raw));
    Chunk(png, "IEND", {});
    return png;
}
