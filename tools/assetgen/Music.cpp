/*
 * Composes the menu music from synthesised notes. Helper functions turn bar-relative note patterns
 * into Tone, Fm and drum events, placing them in seconds through Eighth, and the two Make
 * functions call them bar by bar. Each piece writes into two scratch tracks, one for tonal parts
 * and one for rhythm, so that only the tonal track goes through Reverb before both are mixed into
 * the caller's track at full level. Every time is counted in eighths: bar b starts at 8·b eighths
 * in the loop, and at 3 + 8·b in the intro, after its pick-up.
 */
#include "Music.h"

#include <vector>

#include "WavWriter.h"

using namespace synth;

namespace {

// The loop is five bars of 4/4; its 40 eighths fill exactly its 10.61 s. The intro is three
// eighths of pick-up and six bars at the same tempo: 51 eighths, 13.528 s, so the loop's first
// beat falls where the intro's next bar would begin.
constexpr double LoopSeconds = 233951.0 / SampleRate;
// One eighth is a fortieth of the loop, so five bars of eight eighths end exactly at LoopSeconds.
constexpr double Eighth = LoopSeconds / 40.0;

// A low root for the bass helpers plus a voicing for Pad and Arp; Arp reads tones[0], so it needs
// at least one tone.
struct Chord {
    int bass;                // MIDI note of the root, low
    std::vector<int> tones;  // the chord in the middle register
};

const Chord Am{45, {57, 60, 64}};
const Chord F{41, {57, 60, 65}};
const Chord C{48, {55, 60, 64}};
const Chord G{43, {55, 59, 62}};
const Chord E7{40, {56, 59, 62, 64}};
const Chord Dm{50, {57, 62, 65}};
const Chord E{40, {56, 59, 64}};

struct Note {
    double at;      // in eighths from the bar's start
    int pitch;      // MIDI
    double length;  // in eighths
};

// Plays each note as a soft-square tone cut to 92% of its written length, so repeated pitches stay
// separate. It then adds a quieter pure tone an octave up. Because the Tone is reused, that second
// tone keeps the same timing, envelope and vibrato, and only its pitch, harmonics and gain change.
void Lead(Track& t, double barStart, const std::vector<Note>& notes, double gain)
{
    for (const Note& n : notes) {
        Tone tone;
        tone.start = (barStart + n.at) * Eighth;
        tone.length = n.length * Eighth * 0.92;
        tone.hz = MidiHz(n.pitch);
        tone.harmonics = SoftSquare();
        tone.brightnessDecay = 0.6;
        tone.env = {0.012, 0.35, 0.55, 0.09};
        tone.gain = gain;
        tone.vibratoHz = 5.5;
        tone.vibratoDepth = 0.14;
        tone.vibratoDelay = 0.18;
        AddTone(t, tone);
        // A soft octave above gives it a little shine.
        tone.hz *= 2;
        tone.harmonics = {1.0};
        // Eighteen percent of the note's gain, e.g. 0.0216 for the 0.12 both pieces pass.
        tone.gain = gain * 0.18;
        AddTone(t, tone);
    }
}

void Pad(Track& t, double barStart, double bars, const Chord& c, double gain, double attack)
{
    for (int note : c.tones) {
        for (double detune : {-0.06, 0.06}) {
            Tone tone;
            tone.start = barStart * Eighth;
            tone.length = bars * 8 * Eighth;
            tone.hz = MidiHz(note + detune);
            tone.harmonics = Saw(8);
            tone.brightnessDecay = 0.8;
            tone.env = {attack, 1.0, 0.75, 0.35};
            tone.gain = gain;
            AddTone(t, tone);
        }
    }
}

void Arp(Track& t, double barStart, const Chord& c, double gain, int sixteenths = 16)
{
    // Up and back down the chord, an octave higher, in sixteenths.
    std::vector<int> up = c.tones;
    // For Am {57, 60, 64} this gives up = {57, 60, 64, 69} and seq = 57, 60, 64, 69, 64, 60. The
    // line goes up, then back down leaving out both ends, so no note repeats at the turn. E7's
    // four tones give a cycle of eight.
    up.push_back(c.tones[0] + 12);
    std::vector<int> seq;
    for (std::size_t i = 0; i < up.size(); ++i)
        seq.push_back(up[i]);
    for (std::size_t i = up.size() - 1; i-- > 1;)
        seq.push_back(up[i]);
    // Step k starts k half-eighths into the bar, so the default 16 steps fill exactly one bar and
    // the cycle wraps across it.
    for (int k = 0; k < sixteenths; ++k) {
        Fm fm;
        fm.start = (barStart + k * 0.5) * Eighth;
        fm.length = 0.05;
        fm.hz = MidiHz(seq[static_cast<std::size_t>(k) % seq.size()] + 12);
        fm.ratio = 2.0;
        fm.index = 1.6;
        fm.indexDecay = 0.08;
        fm.env = {0.002, 0.16, 0.0, 0.12};
        // Full gain on every fourth step, that is on each beat, and three quarters between.
        fm.gain = gain * (k % 4 == 0 ? 1.0 : 0.75);
        AddFm(t, fm);
    }
}

void Bass(Track& t, double barStart, const Chord& c, double gain, const std::vector<int>& pattern)
{
    // pattern: for each eighth, the interval above the root, or -1 for a rest.
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (pattern[k] < 0)
            continue;
        Tone tone;
        tone.start = (barStart + static_cast<double>(k)) * Eighth;
        tone.length = Eighth * 0.8;
        tone.hz = MidiHz(c.bass + pattern[k]);
        tone.harmonics = Saw(7);
        tone.brightnessDecay = 4.0;
        tone.env = {0.004, 0.16, 0.35, 0.05};
        tone.gain = gain;
        AddTone(t, tone);
        // The sine sub copies the note, then drops an octave only for intervals of 12 or more. So
        // DrivingBass's 12 still puts the sub on the root, while 0 and 7 double the bass pitch.
        Tone sub = tone;
        sub.harmonics = {1.0};
        sub.hz = MidiHz(c.bass + pattern[k] - 12 * (pattern[k] >= 12 ? 1 : 0));
        sub.gain = gain * 0.7;
        AddTone(t, sub);
    }
}

// One triangle tone on the root, held for 95% of `eighths`.
void LongBass(Track& t, double barStart, double eighths, const Chord& c, double gain)
{
    Tone tone;
    tone.start = barStart * Eighth;
    tone.length = eighths * Eighth * 0.95;
    tone.hz = MidiHz(c.bass);
    tone.harmonics = Triangle();
    tone.env = {0.02, 1.2, 0.5, 0.2};
    tone.gain = gain;
    AddTone(t, tone);
}

// Kicks on eighths 0, 3 and 4, snares on 2 and 6, and a hat on every eighth, softer on the odd
// ones. Each hit gets its own seed offset (k, 40 + k or 90 + k). With fill set, four snares in
// sixteenths from eighth 6 rise from 0.14 to 0.29, and the last hat's flag is passed false instead
// of true.
void Beat(Track& t, double barStart, double gain, bool fill, std::uint32_t seed)
{
    for (double k : {0.0, 3.0, 4.0})
        AddKick(t, (barStart + k) * Eighth, 0.55 * gain);
    for (double k : {2.0, 6.0})
        AddSnare(t, (barStart + k) * Eighth, 0.3 * gain, seed + static_cast<std::uint32_t>(k));
    for (int k = 0; k < 8; ++k)
        AddHat(t, (barStart + k) * Eighth, (k % 2 ? 0.06 : 0.085) * gain, k == 7 && !fill, seed + 40u + static_cast<std::uint32_t>(k));
    if (fill)
        for (int k = 0; k < 4; ++k)
            AddSnare(t, (barStart + 6.0 + k * 0.5) * Eighth, (0.14 + 0.05 * k) * gain, seed + 90u + static_cast<std::uint32_t>(k));
}

// Root, root, octave, root, root, root, octave, fifth: one interval per eighth of the bar.
const std::vector<int> DrivingBass{0, 0, 12, 0, 0, 0, 12, 7};

// The loop's tune, one line per bar: Am, F, C, G, E7.
const std::vector<Note> LoopTune[5] = {
    {{0, 69, 1}, {1, 72, 1}, {2, 76, 2}, {4, 74, 1}, {5, 72, 1}, {6, 74, 1}, {7, 76, 1}},
    {{0, 77, 3}, {3, 76, 1}, {4, 72, 2}, {6, 69, 2}},
    {{0, 67, 1}, {1, 72, 1}, {2, 76, 2}, {4, 79, 2}, {6, 76, 1}, {7, 74, 1}},
    {{0, 74, 3}, {3, 71, 1}, {4, 67, 2}, {6, 71, 1}, {7, 74, 1}},
    {{0, 76, 2}, {2, 68, 1}, {3, 71, 1}, {4, 74, 2}, {6, 71, 1}, {7, 68, 1}},
};

}  // namespace

// Five bars of Am, F, C, G and E7 with every part in every bar. Only the last bar has a drum fill,
// which leads back into the first bar when the loop repeats. Seeds of 500 + 7·b keep each bar's
// drums different.
void MakeMenuLoop(Track& t)
{
    // Both scratch tracks match the target's length; the loop passes true here and to Reverb,
    // where the intro passes false.
    Track tonal(t.Length(), true), rhythm(t.Length(), true);
    const Chord* chords[5] = {&Am, &F, &C, &G, &E7};
    for (int b = 0; b < 5; ++b) {
        double bar = b * 8.0;
        Pad(tonal, bar, 1, *chords[b], 0.028, 0.08);
        Arp(tonal, bar, *chords[b], 0.07);
        Lead(tonal, bar, LoopTune[b], 0.12);
        Bass(rhythm, bar, *chords[b], 0.13, DrivingBass);
        Beat(rhythm, bar, 1.0, b == 4, 500u + static_cast<std::uint32_t>(b) * 7u);
    }
    Reverb(tonal, 0.35, true);
    t.Mix(tonal, 1.0);
    t.Mix(rhythm, 1.0);
}

// Three pick-up eighths come first. Six bars then bring the parts in by stages: pad, arp and lead
// from bar 0 (the lead is silent until bar 2), held bass and hats from bar 2, then the pattern
// bass and kicks on every beat from bar 4.
void MakeMenuIntro(Track& t)
{
    Track tonal(t.Length(), false), rhythm(t.Length(), false);
    // Pick-up: three rising bell notes into the first bar.
    const int pickup[3] = {64, 69, 71};
    for (int k = 0; k < 3; ++k) {
        Fm fm;
        fm.start = k * Eighth;
        fm.length = 0.1;
        fm.hz = MidiHz(pickup[k] + 12);
        fm.ratio = 2.0;
        fm.index = 1.8;
        fm.indexDecay = 0.1;
        fm.env = {0.002, 0.35, 0.0, 0.3};
        fm.gain = 0.11;
        AddFm(tonal, fm);
    }
    const Chord* chords[6] = {&Am, &F, &C, &G, &Dm, &E};
    const std::vector<Note> tune[6] = {
        {},
        {},
        {{0, 76, 4}, {4, 79, 2}, {6, 76, 2}},
        {{0, 74, 6}, {6, 71, 2}},
        {{0, 77, 4}, {4, 76, 2}, {6, 74, 2}},
        {{0, 76, 4}, {4, 71, 2}, {6, 68, 2}},
    };
    for (int b = 0; b < 6; ++b) {
        // The offset of 3 puts bar 0 after the pick-up, so bar 5 ends at 3 + 48 = 51 eighths.
        double bar = 3.0 + b * 8.0;
        // The last bar's pad ends with the piece; the loop carries the sound on.
        double padBars = b == 5 ? 0.92 : 1.0;
        Pad(tonal, bar, padBars, *chords[b], 0.028, b < 2 ? 0.6 : 0.1);
        // Arp gain climbs 0.007 a bar, from 0.035 up to 0.07 in bar 5, the level the loop's arp
        // uses.
        Arp(tonal, bar, *chords[b], 0.035 + 0.007 * b);
        Lead(tonal, bar, tune[b], 0.12);
        if (b >= 2 && b < 4)
            LongBass(rhythm, bar, 8, *chords[b], 0.2);
        if (b >= 4)
            Bass(rhythm, bar, *chords[b], 0.11, b == 4 ? std::vector<int>{0, -1, 0, 12, 0, -1, 0, 12} : DrivingBass);
        if (b >= 2)
            for (int k = 0; k < 8; ++k)
                AddHat(rhythm, (bar + k) * Eighth, (k % 2 ? 0.04 : 0.06), false, 700u + static_cast<std::uint32_t>(b * 8 + k));
        if (b >= 4)
            for (double k : {0.0, 2.0, 4.0, 6.0})
                AddKick(rhythm, (bar + k) * Eighth, 0.45);
        if (b == 5) {
            // A snare roll that swells into the loop.
            for (int k = 0; k < 8; ++k)
                AddSnare(rhythm, (bar + 4.0 + k * 0.5) * Eighth, 0.08 + 0.03 * k, 900u + static_cast<std::uint32_t>(k));
        }
    }
    Reverb(tonal, 0.35, false);
    t.Mix(tonal, 1.0);
    t.Mix(rhythm, 1.0);
}
