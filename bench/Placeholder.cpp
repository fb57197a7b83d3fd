/*
 * Defines the constants EditorBuild and WindowedPlay, both zero, for the benchmark program.
 */
#include <benchmark/benchmark.h>
#include "core/BuildSwitches.h"
const int EditorBuild = 0;
const int WindowedPlay = 0;
