/*
 * Game build's entry point: it passes the command-line arguments on to ProgramMain.
 */
#include "core/BuildSwitches.h"
#include "app/ProgramMain.h"

const int EditorBuild = 0;
const int WindowedPlay = QUORVIN_WINDOWED_PLAY;

int main(int argc, char** argv) { return ProgramMain(argc, argv); }
