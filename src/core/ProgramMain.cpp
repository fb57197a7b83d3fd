#include "core/ProgramMain.h"

int ProgramMain() { return 0; }
