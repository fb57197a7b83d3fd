#pragma once
#include <cstdint>
#include <vector>

// A small deterministic synthesiser: additive and FM voices, filtered noise, drums and a
// reverb, mixing into a track of samples at SampleRate. A track can wrap around, so that what
// sounds past its end comes back in at its start: that is how a loop is made seamless.
namespace synth {

double Sine(double cycles);       // sin(2 pi cycles), from a table
double MidiHz(double note);       // 69 = A4 = 440 Hz

struct Envelope {
    double attack = 0.005;   // seconds to full level
    double decay = 0.2;      // seconds for the level to fall by e towards the sustain level
    double sustain = 0.0;    // held level, 0..1
    double release = 0.05;   // seconds to silence after the note's length
};
double EnvelopeAt(const Envelope& e, double t, double length);

class Track {
public:
    Track(long length, bool wrap) : samples_(static_cast<std::size_t>(length)), wrap_(wrap) {}
    long Length() const { return static_cast<long>(samples_.size()); }
    void Add(long index, double v);
    std::vector<double>& Samples() { return samples_; }
    const std::vector<double>& Samples() const { return samples_; }
    void Mix(const Track& other, double gain);

private:
    std::vector<double> samples_;
    bool wrap_;
};

// A tone built from harmonics of its pitch, gliding from hz to hzEnd.
struct Tone {
    double start = 0, length = 0.2;   // seconds
    double hz = 440, hzEnd = 0;       // hzEnd 0: no glide
    double glideTime = 0;             // seconds for the glide; 0: over the whole length
    std::vector<double> harmonics{1.0};
    double brightnessDecay = 0;       // upper harmonics fade by exp(-k * this * t)
    Envelope env;
    double gain = 0.3;
    double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
    double vibratoDelay = 0;
};
void AddTone(Track& track, const Tone& tone);

// Two-operator FM: a bell or a clink. index decays by exp(-t / indexDecay).
struct Fm {
    double start = 0, length = 0.3;
    double hz = 440, ratio = 2.0, index = 2.0, indexDecay = 0.2;
    Envelope env;
    double gain = 0.3;
};
void AddFm(Track& track, const Fm& fm);

// Noise through a one-pole low-pass (lowCut 0..1, 1 = open) and a one-pole high-pass.
struct Noise {
    double start = 0, length = 0.1;
    double lowPass = 1.0, lowPassEnd = -1, highPass = 0.0;
    Envelope env;
    double gain = 0.3;
    std::uint32_t seed = 1;
};
void AddNoise(Track& track, const Noise& noise);

void AddKick(Track& track, double start, double gain);
void AddSnare(Track& track, double start, double gain, std::uint32_t seed);
void AddHat(Track& track, double start, double gain, bool open, std::uint32_t seed);

// A plain reverb; on a wrapping track it is run twice round so that the tail of the end
// already rings over the start.
void Reverb(Track& track, double wet, bool wrap);

// Scales to the given peak, shapes the first and last milliseconds to silence (unless the
// sound loops) and turns the track into samples.
std::vector<float> Finish(const Track& track, double peak, double fadeInMs, double fadeOutMs);
// The same at a fixed gain, with a soft limit on peaks (for music, whose pieces must match).
std::vector<float> FinishAtGain(const Track& track, double gain, double fadeInMs, double fadeOutMs);
double Peak(const Track& track);

// Harmonic recipes.
std::vector<double> SoftSquare();
std::vector<double> Saw(int count);
std::vector<double> Triangle();
std::vector<double> Organ();

}  // namespace synth
