#pragma once
#include <vector>

struct SoundInfo;

// The samples of a sound of the table, mono at SampleRate, exactly as long as the table says.
std::vector<float> MakeSound(const SoundInfo& info);
