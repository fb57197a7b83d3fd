#pragma once
#include "Synth.h"

// The menu music: an intro that runs into a seamless loop, in A minor at one tempo, so that
// the loop's first bar follows the intro's last as the next bar of the same piece.
void MakeMenuIntro(synth::Track& t);
void MakeMenuLoop(synth::Track& t);

// The one master gain of both pieces, so that the loop follows the intro at the same level.
inline constexpr double MusicGain = 0.85;
