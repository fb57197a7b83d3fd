/*
 * Editor build's entry point: it marks the build as the editor and runs ProgramMain.
 */
#include "core/BuildSwitches.h"
#include "core/ProgramMain.h"

const int EditorBuild = 1;
const int WindowedPlay = QUORVIN_WINDOWED_PLAY;

int main() { return ProgramMain(); }
