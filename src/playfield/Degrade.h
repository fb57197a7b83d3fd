#pragma once
#include <cstdint>

#include "core/Ticker.h"

class CBoard;

// Time between the stages of a crumbling tile; the first stage comes after half of it.
constexpr std::int32_t CrumbleStepTime = 600;

// One crumbling tile. It is never ticked or drawn: it acts only through its timed events,
// turning its board's cell into Crumbling1, Crumbling2 and then a hole.
class CDegrade : public CTicker {
public:
    void OnTimer(CPayload* payload) override;

    std::int32_t Col = 0;
    std::int32_t Row = 0;
    std::int32_t Count = 0;  // stages done, 0 to 3
    CBoard* Board = nullptr;  // the board it belongs to and writes

protected:
    void OnKill() override;
};
