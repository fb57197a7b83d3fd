#include "platform/AsciiCase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Picture.h"
#include "platform/Sound.h"
#include "platform/sdl/SdlDrivers.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

namespace {

TEST(AsciiCase, OnlyAsciiLettersFold)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"fontbright", "FontBright", true}, {"DUMMY", "dummy", true},  {"", "", true},
        {"ball", "balls", false},          {"@[`{", "@[`{", true},     {"@", "`", false},  // next to A-Z and a-z
        {"[", "{", false},                 {"\xC4", "\xE4", false},    {"\xFD", "i", false},
        {"\xDD", "\xFD", false},           {"\xE4", "\xE4", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SameIgnoringCase(c.a, c.b), c.same) << '"' << c.a << "\" \"" << c.b << '"';
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        const char want = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : ch;
        EXPECT_EQ(platform::LowerAscii(ch), want) << c;
    }
}

// The Turkish locale folds I to a dotless i (and in ISO-8859-9 to the byte 0xFD), which is
// where a lookup by the locale's tolower finds no "font" for "FONT". The locale is built for
// the test where the system has none.
class TurkishLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = std::setlocale(LC_CTYPE, nullptr);
        const std::string name = "tr_TR.ISO-8859-9";
        if (!std::setlocale(LC_CTYPE, name.c_str())) {
            const std::string made = (folder_ / name).string();
            const std::string command = "localedef -i tr_TR -f ISO-8859-9 '" + made + "' >/dev/null 2>&1";
            if (std::system(command.c_str()) == 0) {
                path_ = std::make_unique<ScopedEnv>("LOCPATH", folder_.Path().string());
                std::setlocale(LC_CTYPE, name.c_str());
            }
        }
        if (std::string(std::setlocale(LC_CTYPE, nullptr)) != name)
            GTEST_SKIP() << "no Turkish locale here, and none could be made";
    }
    void TearDown() override { std::setlocale(LC_CTYPE, old_.c_str()); }

private:
    std::string old_;
    ScratchFolder folder_;
    std::unique_ptr<ScopedEnv> path_;
};

TEST_F(TurkishLocale, PicturesSoundsAndDriversAreFoundByTheirAsciiNames)
{
    ASSERT_NE(std::tolower('I'), 'i');  // the locale folds as it should for the test to mean anything

    platform::PictureList pictures;
    pictures.Add(std::make_unique<platform::Picture>("fontbright", platform::Surface(1, 1), 0, 0, false, 0));
    EXPECT_NE(pictures.TryFind("FONTBRIGHT"), nullptr);
    EXPECT_EQ(pictures.TryFind("FONTBR\xDDGHT"), nullptr);

    platform::SoundList sounds;
    sounds.Add("hiscore", {}, false, 0);
    EXPECT_NO_THROW(sounds.CopyCount("HISCORE"));

    EXPECT_TRUE(platform::VideoDriverShowsNothing("OFFSCREEN"));
    EXPECT_EQ(platform::AudioDriversToTry("", {"alsa", "DISK", "pipewire"}),
              (std::vector<std::string>{"alsa", "pipewire"}));
}

}  // namespace
