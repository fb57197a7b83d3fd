/*
 * Renders each voice sample by sample into a Track. AddTone, AddFm and AddNoise compute a signal
 * at a time t measured from the voice's own start, shape it with EnvelopeAt, and add it at the
 * voice's start index plus i, so on a wrapping track a tail past the end folds back to the front.
 * The drums are built on the same code: AddSnare calls AddNoise and AddTone. Reverb then rewrites
 * the whole track in place, and Finish or FinishAtGain turn it into floats last. All oscillators
 * read one shared sine table, and noise comes from a seeded Rng, so the same inputs always give
 * the same samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "DetMath.h"
#include "WavWriter.h"

namespace synth {

namespace {

constexpr int TableSize = 4096;

const std::vector<double>& SineTable()
{
    // Built once, on the first call. The extra entry at index TableSize repeats the value at 2 pi,
    // so Sine can read i + 1 for i = TableSize - 1 without wrapping.
    static const std::vector<double> table = [] {
        std::vector<double> t(TableSize + 1);
        for (int i = 0; i <= TableSize; ++i)
            t[static_cast<std::size_t>(i)] = dm::Sin(dm::TwoPi * i / TableSize);
        return t;
    }();
    return table;
}

long ToIndex(double seconds)
{
    // Rounds to the nearest sample rather than truncating, so a product lying a hair below a whole
    // sample still lands on that sample.
    return static_cast<long>(std::nearbyint(seconds * SampleRate));
}

double NoiseSample(dm::Rng& rng)
{
    return rng.Uniform() * 2.0 - 1.0;
}

}  // namespace

double Sine(double cycles)
{
    const auto& t = SineTable();
    // Only the fractional part of cycles is used, so any phase, negative ones included, maps into
    // 0..TableSize. For example, cycles = -0.25 gives floor -1, fraction 0.75 and p = 3072.
    double p = (cycles - std::floor(cycles)) * TableSize;
    int i = static_cast<int>(p);
    // f is the fraction between two neighbouring entries; the return interpolates linearly between
    // them.
    double f = p - i;
    return t[static_cast<std::size_t>(i)] + (t[static_cast<std::size_t>(i) + 1] - t[static_cast<std::size_t>(i)]) * f;
}

double MidiHz(double note)
{
    // Equal temperament: each semitone multiplies the pitch by 2^(1/12), so note 81 gives 880 Hz.
    return 440.0 * dm::Pow(2.0, (note - 69.0) / 12.0);
}

double EnvelopeAt(const Envelope& e, double t, double length)
{
    if (t < 0)
        return 0;
    // Level while the note is held: a linear attack from 0 to 1, then an exponential fall from 1
    // towards sustain with time constant decay. With decay 0 the level jumps straight to sustain.
    // Attack 0 never divides, because u is never below 0 here.
    auto held = [&](double u) {
        if (u < e.attack)
            return u / e.attack;
        double d = e.decay > 0 ? dm::Exp(-(u - e.attack) / e.decay) : 0.0;
        return e.sustain + (1.0 - e.sustain) * d;
    };
    if (t < length)
        return held(t);
    // After the length, the release ramps linearly down from the level reached at the note's end.
    // With attack 0.005, decay 0.2, sustain 0 and length 0.2, held(0.2) = exp(-0.195 / 0.2) ≈
    // 0.377, which has halved 25 ms into a 50 ms release. A release of 0 returns 0 at once, before
    // any division.
    double r = t - length;
    if (r >= e.release)
        return 0;
    return held(length) * (1.0 - r / e.release);
}

void Track::Add(long index, double v)
{
    // On a wrapping track an index past either end folds back by the length: n + 5 lands on 5 and
    // -1 lands on n - 1. On a plain track, samples outside it are dropped.
    long n = Length();
    if (wrap_) {
        index %= n;
        if (index < 0)
            index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples_[static_cast<std::size_t>(index)] += v;
}

void Track::Mix(const Track& other, double gain)
{
    // Only the overlap of the two lengths is mixed; any samples of this track beyond the other's
    // length are left as they are.
    for (long i = 0; i < std::min(Length(), other.Length()); ++i)
        samples_[static_cast<std::size_t>(i)] += gain * other.samples_[static_cast<std::size_t>(i)];
}

void AddTone(Track& track, const Tone& tone)
{
    // count covers the note's length plus its release, so the release tail computed by EnvelopeAt
    // is rendered too.
    long first = ToIndex(tone.start);
    long count = ToIndex(tone.length + tone.env.release);
    // Phase is accumulated sample by sample rather than taken as hz * t, so a gliding or vibrating
    // pitch changes frequency without a jump in the waveform.
    double phase = 0;
    double glide = tone.glideTime > 0 ? tone.glideTime : tone.length;
    // The glide is linear in log frequency, that is, even in semitones. Going from 200 to 170 Hz
    // over 0.03 s passes about 184.4 Hz at 0.015 s, the geometric mean of the two.
    double logStart = dm::Log(tone.hz);
    double logEnd = tone.hzEnd > 0 ? dm::Log(tone.hzEnd) : logStart;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SampleRate;
        // g stays at 1 once the glide is over, so the rest of the note holds hzEnd.
        double g = std::min(1.0, t / glide);
        double hz = dm::Exp(logStart + (logEnd - logStart) * g);
        if (tone.vibratoDepth > 0 && t > tone.vibratoDelay) {
            // The vibrato depth eases in over 0.15 s after vibratoDelay. It then swings the pitch
            // by up to depth semitones either way.
            double depth = tone.vibratoDepth * std::min(1.0, (t - tone.vibratoDelay) / 0.15);
            hz *= dm::Pow(2.0, depth * Sine(tone.vibratoHz * t) / 12.0);
        }
        phase += hz / SampleRate;
        double v = 0;
        double dull = tone.brightnessDecay > 0 ? dm::Exp(-tone.brightnessDecay * t) : 1.0;
        double fade = 1.0;  // dull to the power k
        for (std::size_t k = 0; k < tone.harmonics.size(); ++k) {
            double partial = hz * static_cast<double>(k + 1);
            // Partials above 0.45 of the sample rate would fold back as aliases. Because partials
            // rise with k, every later one is higher still, so the loop can stop.
            if (partial > SampleRate * 0.45)
                break;
            if (tone.harmonics[k] != 0.0)
                v += tone.harmonics[k] * fade * Sine(phase * static_cast<double>(k + 1));
            fade *= dull;
        }
        // The tone's start offset is applied only here; t itself counts from the tone's own start.
        track.Add(first + i, v * tone.gain * EnvelopeAt(tone.env, t, tone.length));
    }
}

void AddFm(Track& track, const Fm& fm)
{
    long first = ToIndex(fm.start);
    long count = ToIndex(fm.length + fm.env.release);
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SampleRate;
        // The modulation index decays over time, so the sound starts bright and thins towards a
        // plain sine.
        double index = fm.index * dm::Exp(-t / fm.indexDecay);
        double mod = Sine(fm.hz * fm.ratio * t);
        // index is in radians; dividing by TwoPi turns it into cycles, which is the unit Sine
        // takes.
        double v = Sine(fm.hz * t + index * mod / dm::TwoPi);
        track.Add(first + i, v * fm.gain * EnvelopeAt(fm.env, t, fm.length));
    }
}

void AddNoise(Track& track, const Noise& noise)
{
    long first = ToIndex(noise.start);
    long count = ToIndex(noise.length + noise.env.release);
    // The Rng is seeded per voice, so the same Noise settings always give the same samples.
    dm::Rng rng(noise.seed);
    double low = 0, high = 0;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / SampleRate;
        // When lowPassEnd is set (0 or more), the low-pass coefficient moves from lowPass to
        // lowPassEnd as t goes from 0 to the length, then holds.
        double lp = noise.lowPassEnd >= 0 ? dm::Mix(noise.lowPass, noise.lowPassEnd, std::min(1.0, t / noise.length))
                                          : noise.lowPass;
        double x = NoiseSample(rng);
        // One-pole low-pass: low moves a fraction lp of the way towards each new sample. With lp =
        // 1 the noise passes unchanged.
        low += lp * (x - low);
        // High-pass: what the slow follower does not follow.
        high += noise.highPass * (low - high);
        // With highPass 0, high stays at 0, so both branches give the same value then.
        double v = noise.highPass > 0 ? low - high : low;
        track.Add(first + i, v * noise.gain * EnvelopeAt(noise.env, t, noise.length));
    }
}

void AddKick(Track& track, double start, double gain)
{
    long first = ToIndex(start);
    double phase = 0;
    const double length = 0.45;
    for (long i = 0; i < ToIndex(length); ++i) {
        double t = static_cast<double>(i) / SampleRate;
        // The pitch falls from 156 Hz at the hit towards 46 Hz with a 35 ms time constant, which
        // gives the kick its drop.
        double hz = 46.0 + 110.0 * dm::Exp(-t / 0.035);
        phase += hz / SampleRate;
        // The tail fades to nothing over the last 100 ms rather than stopping.
        double env = std::min(1.0, t / 0.002) * dm::Exp(-t / 0.12) * std::min(1.0, (length - t) / 0.1);
        // A click at six times the pitch marks the attack; it has died away to under one percent
        // within 20 ms.
        double click = dm::Exp(-t / 0.004) * 0.3;
        track.Add(first + i, gain * (env * Sine(phase) + click * Sine(phase * 6)));
    }
}

void AddSnare(Track& track, double start, double gain, std::uint32_t seed)
{
    // A snare is a burst of filtered noise for the rattle plus a short tone falling from 200 to
    // 170 Hz for the drum's body. Both start at the same moment.
    Noise n;
    n.start = start;
    n.length = 0.3;
    n.lowPass = 0.6;
    n.highPass = 0.08;
    // The braces fill attack, decay, sustain and release, in that order.
    n.env = {0.001, 0.055, 0.0, 0.03};
    n.gain = gain;
    n.seed = seed;
    AddNoise(track, n);
    Tone body;
    body.start = start;
    body.length = 0.2;
    body.hz = 200;
    body.hzEnd = 170;
    body.glideTime = 0.03;
    body.env = {0.001, 0.04, 0, 0.03};
    body.gain = gain * 0.6;
    AddTone(track, body);
}

void AddHat(Track& track, double start, double gain, bool open, std::uint32_t seed)
{
    Noise n;
    n.start = start;
    // An open hat lets the noise ring for 0.3 s with a slower decay; a closed one is shorter. The
    // strong high-pass leaves only the hiss.
    n.length = open ? 0.3 : 0.1;
    n.lowPass = 1.0;
    n.highPass = 0.55;
    n.env = {0.0005, open ? 0.07 : 0.018, 0.0, 0.02};
    n.gain = gain;
    n.seed = seed;
    AddNoise(track, n);
}

void Reverb(Track& track, double wet, bool wrap)
{
    // Four parallel combs into two all-passes (delays in samples at 22050 Hz).
    const int combDelay[4] = {1116, 1188, 1277, 1356};
    // Each feedback is just under 0.8, so every comb's echoes die away. The differing delays
    // spread the combs' echoes apart in time.
    const double feedback[4] = {0.78, 0.77, 0.76, 0.75};
    const int allDelay[2] = {225, 341};
    std::vector<std::vector<double>> comb(4), all(2);
    for (int c = 0; c < 4; ++c)
        comb[static_cast<std::size_t>(c)].assign(static_cast<std::size_t>(combDelay[c]), 0.0);
    for (int a = 0; a < 2; ++a)
        all[static_cast<std::size_t>(a)].assign(static_cast<std::size_t>(allDelay[a]), 0.0);
    std::vector<int> ci(4, 0), ai(2, 0);
    // damp holds a one-pole low-pass inside each comb loop, so repeated echoes lose their highs.
    std::vector<double> damp(4, 0.0);
    auto& s = track.Samples();
    // The input is copied first. s is overwritten only at the end, and each pass must read the
    // unchanged dry signal.
    std::vector<double> dry = s;
    std::vector<double> out(s.size(), 0.0);
    // On a wrapping track the second pass starts with buffers already full from the first pass.
    // That puts the tail of the end into the start of out, and the second pass overwrites out
    // rather than adding to it.
    int passes = wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            // The input is cut to a quarter because the four combs' outputs are summed.
            double x = dry[i] * 0.25;
            double sum = 0;
            for (int c = 0; c < 4; ++c) {
                auto& buf = comb[static_cast<std::size_t>(c)];
                int& k = ci[static_cast<std::size_t>(c)];
                double y = buf[static_cast<std::size_t>(k)];
                damp[static_cast<std::size_t>(c)] = y * 0.6 + damp[static_cast<std::size_t>(c)] * 0.4;
                buf[static_cast<std::size_t>(k)] = x + damp[static_cast<std::size_t>(c)] * feedback[c];
                k = (k + 1) % combDelay[c];
                sum += y;
            }
            for (int a = 0; a < 2; ++a) {
                auto& buf = all[static_cast<std::size_t>(a)];
                int& k = ai[static_cast<std::size_t>(a)];
                double b = buf[static_cast<std::size_t>(k)];
                // All-pass stage with gains -0.5 and 0.5: it leaves every frequency at the same
                // level while smearing it in time.
                double y = -sum * 0.5 + b;
                buf[static_cast<std::size_t>(k)] = sum + b * 0.5;
                k = (k + 1) % allDelay[a];
                sum = y;
            }
            out[i] = sum;
        }
    }
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = dry[i] + wet * out[i];
}

double Peak(const Track& track)
{
    double p = 0;
    for (double v : track.Samples())
        p = std::max(p, std::fabs(v));
    return p;
}

std::vector<float> Finish(const Track& track, double peak, double fadeInMs, double fadeOutMs)
{
    double p = Peak(track);
    // A silent track gets gain 0 instead of a division by zero.
    return FinishAtGain(track, p > 0 ? peak / p : 0, fadeInMs, fadeOutMs);
}

std::vector<float> FinishAtGain(const Track& track, double gain, double fadeInMs, double fadeOutMs)
{
    std::vector<float> out;
    long n = track.Length();
    // Fade lengths are truncated to whole samples. At a rate of 22050 Hz, for example, 10 ms is
    // 220 samples.
    long fadeIn = static_cast<long>(fadeInMs * SampleRate / 1000.0);
    long fadeOut = static_cast<long>(fadeOutMs * SampleRate / 1000.0);
    for (long i = 0; i < n; ++i) {
        double v = track.Samples()[static_cast<std::size_t>(i)] * gain;
        // Above 0.85 the level bends smoothly towards 1 instead of clipping.
        double a = std::fabs(v);
        if (a > 0.85) {
            // Soft limit: a level of 1.0 has over = 1 and becomes 0.85 + 0.15 * (1 - e^-1) ≈
            // 0.945. No level ever comes out above 1.
            double over = (a - 0.85) / 0.15;
            double bent = 0.85 + 0.15 * (1.0 - dm::Exp(-over));
            v = v < 0 ? -bent : bent;
        }
        if (i < fadeIn)
            v *= static_cast<double>(i) / fadeIn;
        if (fadeOut > 0 && i >= n - fadeOut)
            v *= static_cast<double>(n - 1 - i) / fadeOut;
        out.push_back(static_cast<float>(v));
    }
    return out;
}

std::vector<double> SoftSquare()
{
    // Odd harmonics only, falling faster than the 1/k of a true square wave, which gives a softer
    // square-like tone.
    return {1.0, 0.0, 0.31, 0.0, 0.17, 0.0, 0.1, 0.0, 0.06, 0.0, 0.035};
}

std::vector<double> Saw(int count)
{
    // Harmonic k has amplitude 1/k, the series of a sawtooth, cut off after count harmonics.
    std::vector<double> h;
    for (int k = 1; k <= count; ++k)
        h.push_back(1.0 / k);
    return h;
}

std::vector<double> Triangle()
{
    // Odd harmonics at 1/k^2 with alternating sign: the series of a triangle wave.
    return {1.0, 0.0, -1.0 / 9, 0.0, 1.0 / 25, 0.0, -1.0 / 49};
}

std::vector<double> Organ()
{
    return {1.0, 0.5, 0.25, 0.3, 0.0, 0.12, 0.0, 0.08};
}

}  // namespace synth
