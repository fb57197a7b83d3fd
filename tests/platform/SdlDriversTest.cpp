// The drivers the real backend lets SDL start: never a video driver that shows nothing unless
// it is asked for by name, on any of the SDL versions the game runs on; every audio driver in
// turn, each one's reason in the one line said when none opens.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Sound.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlDrivers.h"
#include "support/ScopedEnv.h"

using platform::AudioDriversToTry;
using platform::ReasonOf;
using platform::VideoDriversThatShow;

TEST(SdlDrivers, VideoDriversThatShowNothingAreLeftOut)
{
    struct Case {
        std::vector<std::string> available;
        std::string list;
    };
    const Case cases[] = {
        // SDL 2.26 and 2.32 list x11 first, SDL 3 (also under sdl2-compat) wayland first; SDL 3
        // takes its input-only evdev from a list like any other driver.
        {{"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"}, "x11,wayland,KMSDRM"},
        {{"wayland", "x11", "KMSDRM", "offscreen", "dummy", "evdev"}, "wayland,x11,KMSDRM"},
        {{"Offscreen", "DUMMY", "EvDev"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoDriversThatShow(c.available), c.list);
}

TEST(SdlDrivers, AudioDriversAskedForOrAllThatSdlWouldChooseItself)
{
    const std::vector<std::string> sdl = {"pipewire", "pulseaudio", "alsa", "sndio", "disk", "dummy"};
    struct Case {
        const char* asked;
        std::vector<std::string> tried;
    };
    const Case cases[] = {
        {"", {"pipewire", "pulseaudio", "alsa", "sndio"}},
        {" , ", {"pipewire", "pulseaudio", "alsa", "sndio"}},
        {"alsa", {"alsa"}},
        {"pulseaudio, alsa,", {"pulseaudio", "alsa"}},
        {"dummy", {"dummy"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AudioDriversToTry(c.asked, sdl), c.tried) << "asked \"" << c.asked << '"';
}

TEST(SdlDrivers, TheGamesOwnOutputIsGoneWhenSdlNumbersItOrNoneIsLeft)
{
    struct Case {
        unsigned which;
        int outputsLeft;
        bool own;
        bool counted;
    };
    const Case cases[] = {
        {2, 1, true, false},   // SDL 2: the open device, by its number
        {0, 1, false, true},   // SDL 2: another device; SDL 3: the default moved on to another
        {0, 0, true, true},    // SDL 3: the last device, the default with it
    };
    for (const Case& c : cases) {
        bool counted = false;
        EXPECT_EQ(platform::OwnOutputRemoved(c.which, [&] {
                      counted = true;
                      return c.outputsLeft;
                  }),
                  c.own)
            << c.which << ", " << c.outputsLeft << " left";
        EXPECT_EQ(counted, c.counted);
    }
}

TEST(SdlDrivers, AReasonLosesTheDriversNameWhereSdlPutItInFront)
{
    EXPECT_EQ(ReasonOf("alsa", "ALSA: Couldn't open audio device: No such file or directory"),
              "Couldn't open audio device: No such file or directory");
    EXPECT_EQ(ReasonOf("pulseaudio", "Audio target 'pulseaudio' not available"), "Audio target 'pulseaudio' not available");
    EXPECT_EQ(ReasonOf("alsa", ""), "failed");
}

TEST(SdlDrivers, WithNoSoundDeviceTheOneLineNamesEveryDriverTried)
{
    ScopedEnv drivers("SDL_AUDIODRIVER", "no-such-one,no-such-two");
    testing::internal::CaptureStderr();
    std::unique_ptr<platform::Mixer> mixer;
    {
        platform::SdlBackend backend;
        mixer = backend.OpenMixer();
        // The silent output works as any.
        EXPECT_TRUE(mixer->Reopen().empty());
        mixer.reset();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Quorvin: no sound output (no-such-one: "), 0u) << err;
    EXPECT_NE(err.find("; no-such-two: "), std::string::npos) << err;
    EXPECT_NE(err.find("): the game plays without sound.\n"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}

// ALSA without a sound card, and the libraries of the drivers after it, each write lines of
// their own as they fail: only the game's line comes out.
TEST(SdlDrivers, TheDriversTriedWriteNothingOfTheirOwn)
{
    ScopedEnv drivers("SDL_AUDIODRIVER", "alsa,sndio,pipewire,no-such-one");
    testing::internal::CaptureStderr();
    {
        platform::SdlBackend backend;
        std::unique_ptr<platform::Mixer> mixer = backend.OpenMixer();
        mixer->Reopen();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Where a driver found a device there is no line at all.
    EXPECT_TRUE(err.empty() || (err.find("Quorvin: no sound output (alsa: ") == 0 && err.find('\n') == err.size() - 1))
        << err;
}
