/*
 * Turns a tile into a hole in timed stages. StartCrumble puts a CDegrade on the board's Crumbles
 * list and schedules its first event. Each OnTimer writes the next stage into the board's cell and
 * schedules the next event. OnKill takes the ticker off that list.
 */
#include "playfield/Degrade.h"

#include <algorithm>

#include "core/GameClock.h"
#include "playfield/Board.h"

void CBoard::StartCrumble(std::int32_t col, std::int32_t row)
{
    // The collision rules only ever hand in a cell of the grid; anything else has no cell to
    // crumble.
    if (col < 0 || col >= LevelSize || row < 0 || row >= LevelSize)
        return;
    auto* crumble = NewTicker<CDegrade>();
    crumble->Col = col;
    crumble->Row = row;
    crumble->Count = 0;
    crumble->Board = this;
    Crumbles.push_back(crumble);
    // The first stage comes at 600 / 2 = 300; each later stage comes a full 600 after the one
    // before.
    GameClock->AddTimedEvent(crumble, CrumbleStepTime / 2);
}

void CDegrade::OnTimer(CPayload* payload)
{
    CTicker::OnTimer(payload);
    if (!Board)
        return;
    ++Count;
    GroundCode& cell = Board->Ground[CellIndex(Col, Row)];
    switch (Count) {
    case 1:
        cell = GroundCode::Crumbling1;
        GameClock->AddTimedEvent(this, CrumbleStepTime);
        break;
    case 2:
        cell = GroundCode::Crumbling2;
        GameClock->AddTimedEvent(this, CrumbleStepTime);
        break;
    // On the third event the cell becomes a hole and no further event is scheduled.
    default:
        cell = GroundCode::Void;
        Kill();
        break;
    }
}

void CDegrade::OnKill()
{
    if (Board) {
        auto& list = Board->Crumbles;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        // With Board cleared, any later OnTimer returns before touching the grid.
        Board = nullptr;
    }
    CTicker::OnKill();
}
