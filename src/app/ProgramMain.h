#pragma once

// The program entry: builds the application and the main window and runs the message loop.
int ProgramMain();
