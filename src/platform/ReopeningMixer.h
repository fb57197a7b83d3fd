#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "platform/Sound.h"

namespace platform {

// A sound output that outlives its device: a sound server that stops, headphones pulled out.
// When the device goes, the game plays on silently and the device is tried again at once and
// then every RetryMs; once it opens, the looped sounds that should be sounding (the menu
// music, the magnets' buzz) start again. Sounds played meanwhile are lost. Its owner has the
// message loop tend it (Application::sound): the loss is noticed there and the retries run.
class ReopeningMixer : public Mixer {
public:
    static constexpr std::uint32_t RetryMs = 3000;

    explicit ReopeningMixer(std::unique_ptr<Mixer> device);
    ~ReopeningMixer() override;
    ReopeningMixer(const ReopeningMixer&) = delete;
    ReopeningMixer& operator=(const ReopeningMixer&) = delete;

    int Load(std::span<const unsigned char> wave, std::string_view name) override;
    int Play(int sound, bool looped, int voice) override;
    void Stop(int voice) override;
    bool IsSounding(int voice) override;
    // A queued loop counts as sounding for a reopen: the music goes on there, from the loop.
    bool Queue(int voice, int sound, bool looped) override;

    // The device has gone (at tick count `now`): tries it again at once; when that fails, one
    // line on standard error says so, and the tries go on from Tend.
    void DeviceLost(std::uint32_t now);
    // Called on every pass of the message loop: a loss the device tells of, or the next try,
    // when one is due.
    void Tend(std::uint32_t now) override;
    bool Lost() const { return lost_; }

private:
    bool TryDevice(std::uint32_t now, std::string* why);

    std::unique_ptr<Mixer> device_;
    bool lost_ = false;
    std::uint32_t triedAt_ = 0;
    std::map<int, int> loops_;  // voice -> looped sound started there and not stopped since
};

}  // namespace platform
