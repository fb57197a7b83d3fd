// Finds where two sounds begin in a recording of the game's mix, and whether any sample of the
// mix sits at full scale.
//
//   quorvin_sound_offsets <recording.raw> <first.wav> <second.wav> <tolerance ms>
//
// The recording is raw 16-bit little-endian stereo at 44100 Hz, as the sound server's monitor of
// the game's output gives it. The waves are 16-bit mono PCM. The first sound is found anywhere,
// the second after the first has begun; the tool prints where each begins, how far the second
// begins from the end of the first, and the number of full-scale samples, and fails (status 1)
// when that distance is beyond the tolerance or any sample is at full scale (status 2: a file
// that cannot be read, or a sound that is not found). A recording that still grows is answered
// with status 3 for as long as it ends before every place a sound is sought has been heard: a
// sound found now might yet be bettered by a later match, and one not found might yet come.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double RecordingRate = 44100;

std::vector<unsigned char> ReadAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sound offsets: cannot read %s\n", path);
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Le(const std::vector<unsigned char>& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint32_t(b[at + i]) << (8 * i);
    return v;
}

struct Wave {
    double rate = 0;
    std::vector<float> samples;  // -1 .. 1
};

// A 16-bit mono PCM wave.
Wave ReadWave(const char* path)
{
    const std::vector<unsigned char> b = ReadAll(path);
    Wave w;
    int channels = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
        const std::uint32_t size = Le(b, at + 4, 4);
        if (id == "fmt " && at + 24 <= b.size()) {
            channels = int(Le(b, at + 10, 2));
            w.rate = Le(b, at + 12, 4);
            bits = int(Le(b, at + 22, 2));
        }
        if (id == "data" && channels == 1 && bits == 16)
            for (std::size_t i = at + 8; i + 1 < std::min<std::size_t>(b.size(), at + 8 + size); i += 2)
                w.samples.push_back(float(std::int16_t(Le(b, i, 2))) / 32768.0f);
        at += 8 + size + (size & 1);
    }
    if (w.samples.empty() || w.rate <= 0) {
        std::fprintf(stderr, "sound offsets: %s is no 16-bit mono PCM wave\n", path);
        std::exit(2);
    }
    return w;
}

// The first `seconds` of a wave at the recording's rate, by linear interpolation.
std::vector<float> Resampled(const Wave& w, double seconds)
{
    std::vector<float> out;
    const std::size_t n = std::size_t(seconds * RecordingRate);
    for (std::size_t i = 0; i < n; ++i) {
        const double at = double(i) * w.rate / RecordingRate;
        const std::size_t k = std::size_t(at);
        if (k + 1 >= w.samples.size())
            break;
        const double f = at - double(k);
        out.push_back(float(w.samples[k] * (1 - f) + w.samples[k + 1] * f));
    }
    return out;
}

// The offset in [from, to) at which the template matches the signal best (normalised
// correlation), and that correlation; -1 when the range holds no full template.
std::pair<long, double> BestMatch(const std::vector<float>& signal, const std::vector<float>& tpl, long from, long to)
{
    double tplEnergy = 0;
    for (float t : tpl)
        tplEnergy += double(t) * t;
    const long last = long(signal.size()) - long(tpl.size());
    from = std::max(from, 0L);
    to = std::min(to, last + 1);
    long best = -1;
    double bestScore = 0;
    // Signal energy under the template, kept as a running sum.
    double energy = 0;
    for (long i = from; i < from + long(tpl.size()) && i < long(signal.size()); ++i)
        energy += double(signal[std::size_t(i)]) * signal[std::size_t(i)];
    for (long at = from; at < to; ++at) {
        double dot = 0;
        const float* s = signal.data() + at;
        for (std::size_t k = 0; k < tpl.size(); ++k)
            dot += double(s[k]) * tpl[k];
        const double score = energy > 0 && tplEnergy > 0 ? dot / std::sqrt(energy * tplEnergy) : 0;
        if (score > bestScore) {
            bestScore = score;
            best = at;
        }
        const double out = signal[std::size_t(at)], in = signal[std::size_t(at) + tpl.size()];
        energy = std::max(0.0, energy - out * out + in * in);
    }
    return {best, bestScore};
}

// Every `factor`-th point of the average of `factor` neighbours: a coarse copy to search fast.
std::vector<float> Coarse(const std::vector<float>& v, int factor)
{
    std::vector<float> out;
    for (std::size_t i = 0; i + std::size_t(factor) <= v.size(); i += std::size_t(factor)) {
        float sum = 0;
        for (int k = 0; k < factor; ++k)
            sum += v[i + std::size_t(k)];
        out.push_back(sum / float(factor));
    }
    return out;
}

// BestMatch over a long range: on coarse copies first, then at full rate around the best.
std::pair<long, double> Find(const std::vector<float>& signal, const std::vector<float>& tpl, long from, long to)
{
    constexpr int Factor = 8;
    const auto [coarse, score] = BestMatch(Coarse(signal, Factor), Coarse(tpl, Factor), from / Factor, to / Factor);
    if (coarse < 0)
        return {-1, score};
    const long around = long(coarse) * Factor;
    return BestMatch(signal, tpl, std::max(from, around - 4 * Factor), std::min(to, around + 4 * Factor + 1));
}

double Ms(long samples) { return double(samples) * 1000.0 / RecordingRate; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s recording.raw first.wav second.wav tolerance-ms\n", argv[0]);
        return 2;
    }
    const std::vector<unsigned char> raw = ReadAll(argv[1]);
    const Wave first = ReadWave(argv[2]), second = ReadWave(argv[3]);
    const double tolerance = std::atof(argv[4]);

    // The game plays mono sounds on both sides alike: the mix's left and right are summed.
    std::vector<float> mix;
    long fullScale = 0;
    for (std::size_t i = 0; i + 3 < raw.size(); i += 4) {
        const std::int16_t l = std::int16_t(Le(raw, i, 2)), r = std::int16_t(Le(raw, i + 2, 2));
        for (std::int16_t v : {l, r})
            if (v == 32767 || v == -32768)
                ++fullScale;
        mix.push_back((float(l) + float(r)) / 65536.0f);
    }

    // Where sound starts at all: before the game plays, the server's output is silence. The
    // first sound is sought from a little before that, so a soft beginning is not missed, to a
    // while after it: an output that ran dry in the sound's first moments (on a busy machine, as
    // the game starts) holds its first samples apart from the rest, which match further on.
    long onset = 0;
    while (onset < long(mix.size()) && std::fabs(mix[std::size_t(onset)]) < 1e-3f)
        ++onset;
    const long before = long(0.25 * RecordingRate), after = long(2 * RecordingRate);
    const std::vector<float> firstTpl = Resampled(first, 0.5), secondTpl = Resampled(second, 0.5);
    // Status 3 unless the recording holds the template at every start sought, up to `to`.
    auto reaches = [&](long to, const std::vector<float>& tpl) {
        if (to + long(tpl.size()) <= long(mix.size()))
            return;
        std::fprintf(stderr, "sound offsets: the recording ends too soon (at %.1f ms)\n", Ms(long(mix.size())));
        std::exit(3);
    };
    reaches(onset + after, firstTpl);
    const auto [firstAt, firstScore] = Find(mix, firstTpl, onset - before, onset + after);
    if (firstAt < 0 || firstScore < 0.5) {
        std::fprintf(stderr, "sound offsets: the first sound is not in the recording (best match %.2f)\n", firstScore);
        return 2;
    }
    // Its end is found from its last half second, not from its start and length: a moment in
    // which the output ran dry while it played shifts the rest of it.
    const long firstLength = long(double(first.samples.size()) * RecordingRate / first.rate);
    const std::vector<float> firstAll = Resampled(first, double(first.samples.size()) / first.rate);
    const long tailLength = long(0.5 * RecordingRate);
    const std::vector<float> tailTpl(firstAll.end() - tailLength, firstAll.end());
    reaches(firstAt + firstLength + 5 * long(RecordingRate), tailTpl);
    const auto [tailAt, tailScore] =
        Find(mix, tailTpl, firstAt + firstLength / 2, firstAt + firstLength + 5 * long(RecordingRate));
    if (tailAt < 0 || tailScore < 0.5) {
        std::fprintf(stderr, "sound offsets: the first sound's end is not in the recording (best match %.2f)\n",
                     tailScore);
        return 2;
    }
    const long firstEnd = tailAt + tailLength;
    // The second is sought from half the first's length on: a loop that starts far too early
    // is still found, and the first sound's own opening never matches it.
    reaches(firstEnd + 5 * long(RecordingRate), secondTpl);
    const auto [secondAt, secondScore] =
        Find(mix, secondTpl, firstAt + firstLength / 2, firstEnd + 5 * long(RecordingRate));
    if (secondAt < 0 || secondScore < 0.5) {
        std::fprintf(stderr, "sound offsets: the second sound is not in the recording (best match %.2f)\n",
                     secondScore);
        return 2;
    }
    const double offset = Ms(secondAt - firstEnd);
    std::printf("first sound at %.1f ms (match %.2f), ends at %.1f ms (match %.2f, %+.1f ms from its length);"
                " second sound at %.1f ms (match %.2f)\n",
                Ms(firstAt), firstScore, Ms(firstEnd), tailScore, Ms(firstEnd - firstAt - firstLength), Ms(secondAt),
                secondScore);
    std::printf("second minus the end of the first: %+.1f ms; samples at full scale: %ld\n", offset, fullScale);
    return std::fabs(offset) <= tolerance && fullScale == 0 ? 0 : 1;
}
