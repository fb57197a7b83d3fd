#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <vector>

#include "platform/Sound.h"

namespace platform {

// The real sound output: SDL_mixer opened through the first of SDL's audio drivers that has a
// device (SDL's silent output where none has), the sounds converted to its format ahead of
// time, and the output reopened on the same driver when its device goes away. The mixer it
// opens is the program's one output, which its owner keeps.
class SdlSound {
public:
    SdlSound() = default;
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Opens the output at 44100 Hz, 16 bits, stereo; throws EGameError when not even the silent
    // one opens. The sounds prepared so far go with it.
    std::unique_ptr<Mixer> Open();
    // Converts a sound to the output's format on a thread of its own; see Backend::PrepareSound.
    void Prepare(std::span<const unsigned char> wave);

    // Samples in the output's format (44100 Hz, 16 bits, stereo), allocated by SDL; none when
    // the conversion failed.
    struct Samples {
        std::uint8_t* data = nullptr;
        std::uint32_t length = 0;
    };
    // A sound being converted ahead of its load: the bytes it comes from and the samples to come.
    struct PreparedSound {
        std::span<const unsigned char> wave;
        std::future<Samples> samples;
    };
    // The samples of a WAVE converted to the output's format as SDL_mixer converts them when it
    // loads one; none when the bytes are no usable WAVE. Needs no SDL subsystem.
    static Samples ConvertWave(std::span<const unsigned char> wave);

private:
    std::vector<PreparedSound> prepared_;  // handed to the mixer when it opens
};

}  // namespace platform
