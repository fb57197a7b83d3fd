/*
 * Builds each game sound effect by layering Tone, Noise and Fm voices, kicks and snares from the
 * synth library into the caller's track. A voice's start places it in time, and its env and gain
 * shape it. Effects that sound as arpeggios or rolls stagger their starts by a fixed step, such as
 * k * 0.075. MakeMagnetBuzz alone writes samples itself, reading the track's length to fit exactly
 * one period of its hum.
 */
#include "Effects.h"

#include "WavWriter.h"

using namespace synth;

// A bright two-note chime, rising a fifth.
void MakeDiamondGrab(Track& t)
{
    // Taking 88 as E6, 95 is seven semitones up, the fifth. The second note starts 0.035 later at
    // gain 0.7 against 0.5, so the chime lifts as it rises.
    const double notes[2] = {88, 95};  // E6, B6
    for (int k = 0; k < 2; ++k) {
        Fm fm;
        fm.start = k * 0.035;
        fm.length = 0.02;
        fm.hz = MidiHz(notes[k]);
        fm.ratio = 3.0;
        fm.index = 1.2;
        fm.indexDecay = 0.03;
        fm.env = {0.001, 0.04, 0.0, 0.06};
        fm.gain = k == 0 ? 0.5 : 0.7;
        AddFm(t, fm);
    }
}

// Two quick munches, then a wobbly, woozy slide: the world starts to spin.
void MakeMushroomEat(Track& t)
{
    for (int k = 0; k < 2; ++k) {
        Noise n;
        n.start = k * 0.09;
        n.length = 0.02;
        n.lowPass = 0.25;
        n.highPass = 0.02;
        n.env = {0.002, 0.025, 0.0, 0.03};
        n.gain = 0.9;
        // Seeds 31 and 32 give the two bursts different noise, so the munches are not identical.
        n.seed = 31u + static_cast<std::uint32_t>(k);
        AddNoise(t, n);
        Tone thump;
        thump.start = k * 0.09;
        thump.length = 0.02;
        thump.hz = 190;
        thump.hzEnd = 120;
        thump.env = {0.001, 0.03, 0, 0.03};
        thump.gain = 0.5;
        AddTone(t, thump);
    }
    // The slide starts at 0.17, 0.06 after the second burst ends at 0.09 + 0.02. Only its first,
    // third and fifth harmonic weights are non-zero: 1, 0.25 and 0.08.
    Tone woo;
    woo.start = 0.17;
    woo.length = 0.3;
    woo.hz = 620;
    woo.hzEnd = 260;
    woo.harmonics = {1.0, 0.0, 0.25, 0.0, 0.08};
    woo.env = {0.03, 0.5, 0.7, 0.06};
    woo.gain = 0.45;
    woo.vibratoHz = 9.0;
    woo.vibratoDepth = 1.4;
    AddTone(t, woo);
}

// A metallic jingle of two small clinks.
void MakeKeyGrab(Track& t)
{
    const double hz[2] = {2350, 3100};
    for (int k = 0; k < 2; ++k) {
        Fm fm;
        fm.start = k * 0.028;
        fm.length = 0.01;
        fm.hz = hz[k];
        fm.ratio = 1.41;
        fm.index = 2.5;
        fm.indexDecay = 0.02;
        fm.env = {0.0008, 0.03, 0.0, 0.04};
        fm.gain = 0.6;
        AddFm(t, fm);
    }
}

// The lock clunks, and the bar powers down with a falling hum.
void MakeDoorOpen(Track& t)
{
    Noise click;
    click.length = 0.008;
    click.lowPass = 0.5;
    click.highPass = 0.1;
    click.env = {0.0005, 0.01, 0, 0.02};
    click.gain = 0.8;
    click.seed = 7;
    AddNoise(t, click);
    Tone clunk;
    clunk.length = 0.03;
    clunk.hz = 140;
    clunk.hzEnd = 80;
    clunk.env = {0.001, 0.05, 0, 0.05};
    clunk.gain = 0.6;
    AddTone(t, clunk);
    Tone down;
    // The hum starts just after the 0.03-long clunk and falls three octaves: 880 to 440, 220, 110.
    down.start = 0.035;
    down.length = 0.25;
    down.hz = 880;
    down.hzEnd = 110;
    down.harmonics = Saw(10);
    down.brightnessDecay = 1.5;
    down.env = {0.01, 0.12, 0.4, 0.04};
    down.gain = 0.3;
    AddTone(t, down);
}

// One period of a mains-like hum; the track is exactly one period long.
void MakeMagnetBuzz(Track& t)
{
    // The period is the track length, so the caller sets the hum's pitch by the length it
    // allocates.
    const long n = t.Length();
    for (long i = 0; i < n; ++i) {
        // p * k + 0.13 * k rises by exactly k across the track. If Sine repeats every unit, each
        // harmonic ends where it began and the track loops without a jump.
        double p = static_cast<double>(i) / n;
        double v = 0;
        for (int k = 1; k <= 24; ++k) {
            // Odd harmonics weigh 1/k and even ones 0.55/k: k = 1 gives 1, k = 2 gives 0.275, k =
            // 3 gives 0.333.
            double a = (k % 2 ? 1.0 : 0.55) / k;
            v += a * Sine(p * k + 0.13 * k);
        }
        t.Add(i, v);
    }
}

// A hard metal clang with a dull thump under it.
void MakeMagnetImpact(Track& t)
{
    Fm clang;
    clang.length = 0.05;
    clang.hz = 230;
    clang.ratio = 1.4;
    clang.index = 5.0;
    clang.indexDecay = 0.12;
    clang.env = {0.001, 0.16, 0, 0.35};
    clang.gain = 0.5;
    AddFm(t, clang);
    // ring copies clang, so it keeps clang's length 0.05 and indexDecay 0.12 and overrides only
    // hz, ratio, index, gain and env.
    Fm ring = clang;
    ring.hz = 612;
    ring.ratio = 2.76;
    ring.index = 2.0;
    ring.gain = 0.22;
    ring.env = {0.001, 0.2, 0, 0.3};
    AddFm(t, ring);
    Noise hit;
    hit.length = 0.02;
    hit.lowPass = 0.35;
    hit.env = {0.001, 0.04, 0, 0.08};
    hit.gain = 0.9;
    hit.seed = 11;
    AddNoise(t, hit);
    AddKick(t, 0.0, 0.6);
}

// A whistle falling away into the depth.
void MakeBallFalling(Track& t)
{
    Tone fall;
    fall.length = 1.04;
    fall.hz = 1250;
    fall.hzEnd = 140;
    fall.harmonics = {1.0, 0.12, 0.05};
    fall.env = {0.01, 0.55, 0.0, 0.07};
    fall.gain = 0.6;
    fall.vibratoHz = 7;
    fall.vibratoDepth = 0.25;
    AddTone(t, fall);
    Noise air;
    air.length = 1.0;
    air.lowPass = 0.3;
    air.lowPassEnd = 0.05;
    air.env = {0.05, 0.5, 0.0, 0.1};
    air.gain = 0.05;
    air.seed = 5;
    AddNoise(t, air);
}

// Hooray: a quick rising arpeggio landing on a bright chord.
void MakeJippie(Track& t)
{
    // C, E, G and the upper C start 0.075 apart, at 0, 0.075, 0.15 and 0.225. Only the last is
    // held 0.5, with sustain 0.5 and vibrato depth 0.25.
    const int notes[4] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) {
        Tone n;
        n.start = k * 0.075;
        n.length = k == 3 ? 0.5 : 0.07;
        n.hz = MidiHz(notes[k]);
        n.harmonics = SoftSquare();
        n.brightnessDecay = 1.2;
        n.env = {0.004, 0.25, k == 3 ? 0.5 : 0.3, 0.1};
        n.gain = 0.3;
        n.vibratoHz = 6;
        n.vibratoDepth = k == 3 ? 0.25 : 0;
        n.vibratoDelay = 0.1;
        AddTone(t, n);
    }
    for (int note : {76, 79}) {
        Tone h;
        h.start = 0.225;
        h.length = 0.5;
        h.hz = MidiHz(note);
        h.harmonics = Triangle();
        h.env = {0.01, 0.4, 0.4, 0.12};
        h.gain = 0.16;
        AddTone(t, h);
    }
    // Five sparkles at 0.25, 0.32, 0.39, 0.46 and 0.53 alternate between notes 96 and 99 as k % 2
    // flips.
    for (int k = 0; k < 5; ++k) {
        Fm s;
        s.start = 0.25 + k * 0.07;
        s.length = 0.02;
        s.hz = MidiHz(96 + (k % 2) * 3);
        s.ratio = 3.0;
        s.index = 1.0;
        s.indexDecay = 0.05;
        s.env = {0.001, 0.05, 0, 0.06};
        s.gain = 0.08;
        AddFm(t, s);
    }
}

// A tiny bright tick, for each frame of the count-down.
void MakeEnergyBonus(Track& t)
{
    Tone blip;
    blip.length = 0.03;
    blip.hz = 1760;
    blip.hzEnd = 2350;
    blip.harmonics = {1.0, 0.0, 0.2};
    blip.env = {0.001, 0.018, 0.0, 0.04};
    blip.gain = 0.6;
    AddTone(t, blip);
}

// Charging up: a fast climb through the chord with a rising sweep under it.
void MakePowerUp(Track& t)
{
    // An A major chord, raised an octave by the +12. Starts run 0.045 apart, and the last note at
    // 0.225 is held 0.1, so the 0.33-long sweep below covers the whole climb.
    const int notes[6] = {57, 61, 64, 69, 73, 76};
    for (int k = 0; k < 6; ++k) {
        Tone n;
        n.start = k * 0.045;
        n.length = k == 5 ? 0.1 : 0.04;
        n.hz = MidiHz(notes[k] + 12);
        n.harmonics = SoftSquare();
        n.env = {0.002, 0.06, 0.3, 0.04};
        n.gain = 0.28;
        AddTone(t, n);
    }
    Tone sweep;
    sweep.length = 0.33;
    sweep.hz = 220;
    sweep.hzEnd = 880;
    sweep.harmonics = Saw(8);
    sweep.brightnessDecay = 0.5;
    sweep.env = {0.02, 0.3, 0.5, 0.05};
    sweep.gain = 0.12;
    sweep.vibratoHz = 14;
    sweep.vibratoDepth = 0.4;
    AddTone(t, sweep);
}

// A little brass fanfare in C: ta-ta-ta-taaa over a held chord.
void MakeHiscore(Track& t)
{
    struct N {
        double at, len;
        int pitch;
    };
    // Each entry is start, length and note: G, C, E, D, then the long G at 0.6 held 0.75.
    const N tune[5] = {{0.0, 0.1, 67}, {0.13, 0.1, 72}, {0.26, 0.1, 76}, {0.39, 0.16, 74}, {0.6, 0.75, 79}};
    for (const N& n : tune) {
        Tone b;
        b.start = n.at;
        b.length = n.len;
        b.hz = MidiHz(n.pitch);
        b.harmonics = Saw(10);
        b.brightnessDecay = 0.4;
        b.env = {0.018, 0.3, 0.7, 0.12};
        b.gain = 0.2;
        b.vibratoHz = 5.5;
        // Only notes longer than 0.5 get vibrato, which here means just the final G.
        b.vibratoDepth = n.len > 0.5 ? 0.2 : 0;
        b.vibratoDelay = 0.2;
        AddTone(t, b);
    }
    for (int note : {60, 64, 67}) {
        Tone p;
        p.start = 0.6;
        p.length = 0.75;
        p.hz = MidiHz(note);
        p.harmonics = Saw(6);
        p.brightnessDecay = 1.0;
        p.env = {0.03, 0.5, 0.6, 0.2};
        p.gain = 0.08;
        AddTone(t, p);
    }
    AddKick(t, 0.6, 0.5);
    // Hits at 0.2, 0.265 and so on up to 0.525 roll into the accent at 0.6. The second argument
    // grows from 0.03 to 0.09, and seeds 300 to 305 keep each hit distinct.
    for (int k = 0; k < 6; ++k)
        AddSnare(t, k * 0.065 + 0.2, 0.03 + 0.012 * k, 300u + static_cast<std::uint32_t>(k));
    AddSnare(t, 0.6, 0.18, 320);
}

// Bells climbing in D to a shimmering chord: the best over all levels.
void MakeTotalHiscore(Track& t)
{
    const int notes[5] = {74, 78, 81, 86, 90};
    for (int k = 0; k < 5; ++k) {
        Fm bell;
        bell.start = k * 0.08;
        bell.length = 0.05;
        bell.hz = MidiHz(notes[k]);
        bell.ratio = 3.5;
        bell.index = 2.2;
        bell.indexDecay = 0.15;
        bell.env = {0.001, 0.35, 0, 0.4};
        bell.gain = 0.25;
        AddFm(t, bell);
    }
    // The D major chord enters at 0.4, just after the last bell starts at 0.32.
    for (int note : {62, 66, 69, 74}) {
        Tone p;
        p.start = 0.4;
        p.length = 0.55;
        p.hz = MidiHz(note);
        p.harmonics = Organ();
        p.env = {0.05, 0.4, 0.6, 0.12};
        p.gain = 0.08;
        p.vibratoHz = 6.5;
        p.vibratoDepth = 0.12;
        AddTone(t, p);
    }
}
