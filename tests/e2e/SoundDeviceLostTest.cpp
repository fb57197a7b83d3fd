// The sound device going away while the game runs: the game plays on silently, tries the
// device again at once and then every 3 s, and once it opens the looped sounds that should be
// sounding start again; sounds played meanwhile are lost.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Screen.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/ReopeningMixer.h"
#include "support/TestWorld.h"

namespace {

using platform::RecordingMixer;
using platform::ReopeningMixer;

// What the recording heard from entry `from` on: "<action> <sound> @<ms after start>".
std::vector<std::string> Heard(const RecordingMixer& mixer, std::size_t from, std::uint32_t start)
{
    std::vector<std::string> heard;
    for (std::size_t i = from; i < mixer.log.size(); ++i)
        heard.push_back(mixer.log[i].action + " " + mixer.log[i].sound + " @" +
                        std::to_string(mixer.log[i].tick - start));
    return heard;
}

ReopeningMixer& Output() { return static_cast<ReopeningMixer&>(*GameScreen->DXSound); }

}  // namespace

// Through the real message loop, in the menu with its music looping.
TEST(SoundDeviceLost, RetriedEvery3sUntilItOpensThenTheMenuMusicLoopsAgain)
{
    TestWorld w;
    w.StartUpToMenu();
    for (int i = 0; i < 1000 && w.backend.mixer->CountPlays("menuloop") == 0; ++i)
        w.Frame(20);
    RecordingMixer& mixer = *w.backend.mixer;
    ASSERT_EQ(mixer.CountPlays("menuloop"), 1);
    const int loopVoice = mixer.log.back().voice;
    mixer.reopenAnswers = {"Connection refused", "Connection refused"};  // then it opens

    testing::internal::CaptureStderr();
    w.backend.LoseSoundDevice();
    w.Step();
    const std::uint32_t lostAt = w.clock.TickCount();
    EXPECT_EQ(mixer.reopenTries, std::vector<std::uint32_t>{lostAt}) << "tried at once";
    EXPECT_TRUE(Output().Lost());

    // Silent meanwhile: the frames go on, a sound played now is lost.
    const int shown = w.backend.presentCount;
    const std::size_t logged = mixer.log.size();
    GameScreen->PlaySound("keygrab");
    w.Frames(149, 20);  // 2980 ms
    EXPECT_GT(w.backend.presentCount, shown + 100);
    EXPECT_EQ(mixer.reopenTries.size(), 1u) << "no try before 3 s";
    w.Frame(20);
    EXPECT_EQ(mixer.reopenTries, (std::vector<std::uint32_t>{lostAt, lostAt + 3000}));
    EXPECT_TRUE(Output().Lost());
    w.Frames(150, 20);
    EXPECT_EQ(mixer.reopenTries, (std::vector<std::uint32_t>{lostAt, lostAt + 3000, lostAt + 6000}));
    EXPECT_FALSE(Output().Lost());

    // Back: the loop starts again from its beginning, on its voice; the key's sound is not made up for.
    EXPECT_EQ(Heard(mixer, logged, lostAt), (std::vector<std::string>{"unheard keygrab @0", "play menuloop @6000"}));
    EXPECT_EQ(mixer.log.back().voice, loopVoice);
    EXPECT_EQ(mixer.SoundingCount("menuloop"), 1);

    // No tries once it plays, and one line on standard error for the whole loss.
    w.Frames(500, 20);
    EXPECT_EQ(mixer.reopenTries.size(), 3u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Quorvin: the sound output was lost (Connection refused): the game plays on silently and tries it "
              "again every 3 s.\n");
}

// Which looped sounds come back, on the output alone: sound 0 is looped music, 1 a short effect.
struct LoopCase {
    const char* name;
    int failedTries;  // before the device opens
    std::function<void(ReopeningMixer&, int musicVoice)> whileLost;
    std::vector<std::string> heardAfterLoss;
    bool lineOnStderr;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class SoundDeviceLostLoops : public testing::TestWithParam<LoopCase> {};

TEST_P(SoundDeviceLostLoops, Case)
{
    const LoopCase& c = GetParam();
    platform::FakeClock clock;
    platform::SetClock(&clock);
    auto device = std::make_unique<RecordingMixer>();
    RecordingMixer& mixer = *device;
    ReopeningMixer output(std::move(device));
    const std::vector<unsigned char> music = SilentWave(10000), effect = SilentWave(100);
    const int tune = output.Load(music, "tune"), blip = output.Load(effect, "blip");
    ASSERT_EQ(tune, 0);
    ASSERT_EQ(blip, 1);
    const int musicVoice = output.Play(tune, true, -1);
    for (int i = 0; i < c.failedTries; ++i)
        mixer.reopenAnswers.push_back("no server");

    testing::internal::CaptureStderr();
    const std::uint32_t lostAt = clock.TickCount();
    const std::size_t logged = mixer.log.size();
    output.DeviceLost(lostAt);
    if (c.failedTries > 0)
        output.DeviceLost(lostAt);  // told again while still lost: the same loss
    if (c.whileLost)
        c.whileLost(output, musicVoice);
    for (int ms = 0; ms < 20000; ms += 100) {
        clock.Advance(100);
        output.Tend(clock.TickCount());
    }
    EXPECT_FALSE(output.Lost());
    EXPECT_EQ(mixer.reopenTries.size(), static_cast<std::size_t>(c.failedTries + 1));
    EXPECT_EQ(Heard(mixer, logged, lostAt), c.heardAfterLoss);
    EXPECT_EQ(!testing::internal::GetCapturedStderr().empty(), c.lineOnStderr);
    platform::SetClock(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundDeviceLostLoops,
    // A stop while the device is gone stops a voice that is silent already: the recorder notes
    // stops of sounding voices only.
    testing::Values(
        LoopCase{"AnotherDeviceAtOnceTheMusicGoesOnAtOnceSaidNothing", 0, nullptr, {"play tune @0"}, false},
        LoopCase{"MusicStoppedMeanwhileStaysStopped", 1,
                 [](ReopeningMixer& out, int voice) { out.Stop(voice); },
                 {}, true},
        LoopCase{"MusicStartedMeanwhileLoopsOnceBack", 2,
                 [](ReopeningMixer& out, int voice) {
                     out.Stop(voice);
                     out.Play(0, true, voice);
                     out.Play(1, false, -1);
                 },
                 {"unheard tune @0", "unheard blip @0", "play tune @6000"}, true},
        LoopCase{"AVoiceTakenByAnEffectLoopsNoMore", 1,
                 [](ReopeningMixer& out, int voice) { out.Play(1, false, voice); },
                 {"unheard blip @0"}, true}),
    [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// The loop looks after the output its owner handed over, frames or none: a loss heard while
// another window has the focus is tried at once, and the screen takes its output back as it goes.
TEST(SoundDeviceLost, TheLoopTendsTheScreensOutputWhileNoFramesRun)
{
    TestWorld w;
    w.StartUpToMenu();
    platform::Application& app = platform::GetApplication();
    ASSERT_EQ(app.sound, GameScreen->DXSound.get());
    RecordingMixer& mixer = *w.backend.mixer;
    w.backend.Push({platform::Event::Type::FocusLost});
    w.Step();
    const int shown = w.backend.presentCount;
    w.backend.LoseSoundDevice();
    testing::internal::CaptureStderr();
    w.Step();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mixer.reopenTries, std::vector<std::uint32_t>{w.clock.TickCount()});
    EXPECT_EQ(w.backend.presentCount, shown) << "no frame ran";
    ShutdownGameObjects();
    EXPECT_EQ(app.sound, nullptr);
}
