/*
 * Forwards every load, play, stop and query to the wrapped device, and keeps loops_ as a record of
 * which looped sound each voice should be carrying. Tend is the only place a loss is noticed: a
 * loss the device reports goes to DeviceLost, and while lost_ holds, a new try runs once RetryMs
 * has passed since triedAt_. TryDevice reopens the device and restarts every recorded loop on its
 * own voice.
 */
#include "platform/ReopeningMixer.h"

#include <cstdio>
#include <string>

namespace platform {

ReopeningMixer::ReopeningMixer(std::unique_ptr<Mixer> device) : device_(std::move(device)) {}

ReopeningMixer::~ReopeningMixer() = default;

int ReopeningMixer::Load(std::span<const unsigned char> wave, std::string_view name)
{
    return device_->Load(wave, name);
}

int ReopeningMixer::Play(int sound, bool looped, int voice)
{
    voice = device_->Play(sound, looped, voice);
    // A non-looped Play replaces whatever looped on that voice, so its entry goes and a reopen
    // will not bring that loop back.
    if (looped)
        loops_[voice] = sound;
    else
        loops_.erase(voice);
    return voice;
}

void ReopeningMixer::Stop(int voice)
{
    loops_.erase(voice);
    device_->Stop(voice);
}

bool ReopeningMixer::IsSounding(int voice) { return device_->IsSounding(voice); }

bool ReopeningMixer::Queue(int voice, int sound, bool looped)
{
    if (!device_->Queue(voice, sound, looped))
        return false;
    if (looped)
        loops_[voice] = sound;
    return true;
}

bool ReopeningMixer::TryDevice(std::uint32_t now, std::string* why)
{
    // Set before the attempt, so a failed try also waits a full RetryMs before the next one.
    triedAt_ = now;
    const std::string reason = device_->Reopen();
    if (!reason.empty()) {
        if (why)
            *why = reason;
        return false;
    }
    lost_ = false;
    // The device starts silent: what should be looping loops again, from its beginning.
    for (const auto& [voice, sound] : loops_)
        device_->Play(sound, true, voice);
    return true;
}

void ReopeningMixer::DeviceLost(std::uint32_t now)
{
    // A second loss reported while already lost prints nothing more; the retries simply go on from
    // Tend.
    if (lost_)
        return;
    lost_ = true;
    std::string why;
    if (TryDevice(now, &why))
        return;  // another device took over at once: nothing was missed for long
    std::fprintf(stderr, "Quorvin: the sound output was lost (%s): the game plays on silently and tries it again every %u s.\n",
                 why.c_str(), static_cast<unsigned>(RetryMs / 1000));
    std::fflush(stderr);
}

void ReopeningMixer::Tend(std::uint32_t now)
{
    if (device_->TakeDeviceLoss()) {
        DeviceLost(now);
        return;
    }
    // Unsigned subtraction keeps working when the tick count wraps: with triedAt_ 4294966000 and
    // now 1704, the difference is 3000.
    if (lost_ && now - triedAt_ >= RetryMs)
        TryDevice(now, nullptr);
}

}  // namespace platform
