#include "core/BuildSwitches.h"

// The tests run the game build; editor cases switch EditorActive themselves.
const int EditorBuild = 0;
const int WindowedPlay = 0;
