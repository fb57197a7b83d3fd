#pragma once
#include <cstdint>

#include "core/Ticker.h"

// The play field of the current level. The view is the part of the board shown at the screen's
// top-left: 600 by 500 in play, 593 by 573 in the editor.
class CBoard : public CChildrenTicker {
public:
    std::int32_t ViewLeft = 0;
    std::int32_t ViewTop = 0;
    std::int32_t ViewWidth = 600;
    std::int32_t ViewHeight = 500;
};
