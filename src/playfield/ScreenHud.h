#pragma once

class CScreen;

// The heads-up display beside and below the play field: level, score, keys, best scores and
// the ball's energy, of the current board's ball and the current player.
// The whole display, on each of the two flip buffers once after the screen's HudFrames reset.
void DrawHUD(CScreen& screen);
void DrawLevel(CScreen& screen);
void DrawScore(CScreen& screen);
void DrawKeys(CScreen& screen);
void DrawHiscores(CScreen& screen);
void DrawEnergy(CScreen& screen, double energy);
