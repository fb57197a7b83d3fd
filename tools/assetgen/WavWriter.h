#pragma once
#include <cstdint>
#include <vector>

inline constexpr int SampleRate = 22050;

// RIFF WAVE, PCM 16-bit mono at SampleRate; samples are clamped to [-1, 1] and rounded.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples);
