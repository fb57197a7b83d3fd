// When a full-screen window asks for full screen again on getting the focus back: only after it
// was seen at the screen's size and then smaller, or where SDL's size cannot show it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FullScreenState.h"

namespace {

using platform::FullScreenState;
using Ask = FullScreenState::Ask;

struct Case {
    const char* name;
    std::vector<std::string> events;  // "size W H", "lost", "windowed"
    bool counted, stale;
    Ask ask;
    bool stepsOut = false;  // the focus's loss takes the window out of full screen meanwhile
};

TEST(FullScreenState, AsksAgainOnlyForAWindowTakenOutOfFullScreen)
{
    const Case cases[] = {
        {"focus lost and back at the screen's size", {"size 1024 768", "lost"}, true, false, Ask::Nothing},
        {"shrank from the screen's size while away", {"size 1024 768", "lost", "size 792 573"}, true, false,
         Ask::LeaveAndFullScreen},
        {"the focus comes and goes on the way in", {"size 800 600", "lost", "size 900 700"}, true, false,
         Ask::Nothing},
        {"no longer counted as full screen", {"size 1024 768", "lost"}, false, false, Ask::FullScreen},
        {"the size cannot tell", {"size 1024 768", "lost"}, true, true, Ask::LeaveAndFullScreen, true},
        {"stepped out while away where the size cannot tell", {"size 1024 768", "lost"}, false, true,
         Ask::FullScreen, true},
        {"the size cannot tell, on the way in", {"lost"}, true, true, Ask::LeaveAndFullScreen, false},
        {"shrank, but never lost the focus", {"size 1024 768", "size 792 573"}, true, false, Ask::Nothing},
        {"back at the screen's size before the focus", {"size 1024 768", "lost", "size 792 573", "size 1024 768"},
         true, false, Ask::Nothing},
        {"left full screen", {"size 1024 768", "lost", "size 792 573", "windowed"}, false, false, Ask::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullScreenState state;
        state.Enter();
        bool steppedOut = false;
        for (const std::string& e : c.events) {
            int w = 0, h = 0;
            if (std::sscanf(e.c_str(), "size %d %d", &w, &h) == 2)
                state.Sized(w, h, 1024, 768);
            else if (e == "lost")
                steppedOut = state.FocusLost(c.stale) || steppedOut;
            else if (e == "windowed")
                state.Leave();
        }
        EXPECT_EQ(steppedOut, c.stepsOut);
        EXPECT_EQ(state.FocusGained(c.counted, c.stale), c.ask);
        // Once asked, the same focus gain asks nothing more.
        EXPECT_EQ(state.FocusGained(c.counted, c.stale), Ask::Nothing);
    }
}

}  // namespace
