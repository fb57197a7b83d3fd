// Where SDL's own box serves and where the game's drawn box stands in: a box must take the
// keyboard and stay above the window it asks for.
#include <gtest/gtest.h>

#include "platform/sdl/SdlBoxes.h"

namespace {

TEST(SdlBoxes, TheDrawnBoxStandsInWhereSdlsBoxCannotServe)
{
    struct Case {
        const char* what;
        platform::BoxPlace place;
        bool system;
    };
    const Case cases[] = {
        {"a window", {true, false, false, false}, true},
        {"the editor's window", {true, false, true, false}, true},
        {"full screen", {true, true, false, false}, false},
        {"test play full screen", {true, true, true, false}, false},
        {"a window on XWayland", {true, false, false, true}, true},
        {"the editor's window on XWayland", {true, false, true, true}, false},
        {"full screen on XWayland", {true, true, false, true}, false},
        {"system boxes left out", {false, false, false, false}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SystemBoxServes(c.place), c.system) << c.what;
}

}  // namespace
