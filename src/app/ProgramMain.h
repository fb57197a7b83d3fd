#pragma once
#include <filesystem>

// The program entry: reads the command line, builds the application and the main window and
// runs the message loop.
int ProgramMain(int argc, char** argv);

// The start-up on the backend in use, up to the message loop: the application's title, the
// data folders of a program in programFolder, the main window. 0 when the program can run; 1
// after the error box (and its line on standard error) told why it cannot.
int StartProgram(const std::filesystem::path& programFolder);
