#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The programs' few options. No arguments: none, the program runs. "--help" or "--version":
// the text on out and status 0. Anything else: the usage line on err and status 2.
std::optional<int> RunCommandLine(const std::vector<std::string>& args, bool editor, std::ostream& out,
                                  std::ostream& err);

// The version of the programs, from the project's one version number.
const char* ProgramVersion();
