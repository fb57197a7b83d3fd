/*
 * Checks that odd bytes become lowercase \xNN escapes in two ways. EscapeInvalidUtf8 escapes only
 * bytes that do not form valid UTF-8, such as stray continuations, overlong forms, surrogates,
 * values above U+10FFFF and cut-short sequences. EscapeForTerminal also escapes control
 * characters, including C1 controls held as two valid bytes, but keeps other valid multibyte text.
 * The second test runs errors through the application's Guard and compares standard error with the
 * error boxes.
 */
#include "platform/OddBytes.h"

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/GameError.h"
#include "support/TestWorld.h"

namespace {

TEST(OddBytes, OnlyBytesOutsideValidUtf8AreEscaped)
{
    // Each case gives one input and what each of the two functions must return for it.
    const struct {
        const char* what;
        std::string text;
        std::string box;       // EscapeInvalidUtf8
        std::string terminal;  // EscapeForTerminal
    } cases[] = {
        {"plain text", "Players/Anna.sco", "Players/Anna.sco", "Players/Anna.sco"},
        {"valid multibyte", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb1 \xf4\x8f\xbf\xbf", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb1 \xf4\x8f\xbf\xbf",
         "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb1 \xf4\x8f\xbf\xbf"},
        {"bytes never in UTF-8", "Players/\xff\xfe.sco", "Players/\\xff\\xfe.sco", "Players/\\xff\\xfe.sco"},
        {"stray continuation", "a\x80" "b\xbf", "a\\x80b\\xbf", "a\\x80b\\xbf"},
        {"overlong forms", "\xc0\xaf \xc1\xbf \xe0\x80\xaf \xf0\x80\x80\xaf", "\\xc0\\xaf \\xc1\\xbf \\xe0\\x80\\xaf \\xf0\\x80\\x80\\xaf",
         "\\xc0\\xaf \\xc1\\xbf \\xe0\\x80\\xaf \\xf0\\x80\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},
        {"above U+10FFFF", "\xf4\x90\x80\x80 \xf5\x80", "\\xf4\\x90\\x80\\x80 \\xf5\\x80", "\\xf4\\x90\\x80\\x80 \\xf5\\x80"},
        {"sequences cut short", "\xe2\x82" "A \xf0\x9f\x8e", "\\xe2\\x82A \\xf0\\x9f\\x8e", "\\xe2\\x82A \\xf0\\x9f\\x8e"},
        {"control characters", std::string("a\x1b[2J\n\0b\x7f", 9), std::string("a\x1b[2J\n\0b\x7f", 9),
         "a\\x1b[2J\\x0a\\x00b\\x7f"},
        {"C1 controls", "\xc2\x9b" "1m\xc2\xa0", "\xc2\x9b" "1m\xc2\xa0", "\\xc2\\x9b1m\xc2\xa0"},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::EscapeInvalidUtf8(c.text), c.box) << c.what;
        EXPECT_EQ(platform::EscapeForTerminal(c.text), c.terminal) << c.what;
    }
}

TEST(OddBytes, TheErrorBoxShowsOddBytesEscapedAndSaysItOnStandardErrorInOneLine)
{
    TestWorld w;
    platform::Application& app = platform::GetApplication();
    ::testing::internal::CaptureStderr();
    // Guard catches each error and returns, so the second call still runs; a message without a
    // final full stop gets one, and a message that has one gets no second.
    app.Guard([] { throw EGameError("Cannot create file Players/\xff\xfe.sco"); });
    app.Guard([] { throw EGameError("Cannot open file Levels/a\nb\x1b.lvl."); });
    // Each error is one line on standard error, after the game's name; newline and escape bytes
    // are escaped so that no message breaks the line or drives the terminal.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Quorvin: Cannot create file Players/\\xff\\xfe.sco.\n"
              "Quorvin: Cannot open file Levels/a\\x0ab\\x1b.lvl.\n");
    ASSERT_EQ(w.backend.errorBoxes.size(), 2u);
    EXPECT_EQ(w.backend.errorBoxes[0], "Cannot create file Players/\\xff\\xfe.sco.");
    // The box keeps control characters as they are and escapes only bytes that are not valid
    // UTF-8.
    EXPECT_EQ(w.backend.errorBoxes[1], "Cannot open file Levels/a\nb\x1b.lvl.");
}

}  // namespace
