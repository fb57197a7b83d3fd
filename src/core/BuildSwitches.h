#pragma once

// Build switches, fixed per executable: the entry file of each program defines them.
extern const int EditorBuild;   // non-zero: the program is the level editor
extern const int WindowedPlay;  // non-zero: play stays in the window
