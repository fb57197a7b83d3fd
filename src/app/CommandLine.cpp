/*
 * Handles the command line of the game or the editor before either starts. With no arguments it
 * returns no value. A lone --help or --version writes its text to out and returns 0. Any other
 * list writes an error and the usage line to err and returns 2. The editor flag picks the program
 * name and the help text throughout, so both programs share this one parser.
 */
#include "app/CommandLine.h"

#include <algorithm>

#include "platform/OddBytes.h"

#ifndef QUORVIN_VERSION
// Without a version given at build time, --version reports "unknown".
#define QUORVIN_VERSION "unknown"
#endif

namespace {

const char* ProgramName(bool editor) { return editor ? "quorvin-editor" : "quorvin"; }

std::string UsageLine(bool editor) { return std::string("Usage: ") + ProgramName(editor) + " [--help | --version]\n"; }

std::string HelpText(bool editor)
{
    std::string text = UsageLine(editor);
    if (editor) {
        text +=
            "The level editor of Quorvin: paints, saves and test-plays the game's levels.\n"
            "Installed, it saves levels in $XDG_DATA_HOME/quorvin/Levels (by default\n"
            "~/.local/share/quorvin/Levels) and loads a level from there, or else the one\n"
            "installed with the game. Started from its build folder, it uses Levels in the\n"
            "working directory.\n";
    } else {
        text +=
            "Quorvin, an arcade puzzle game: steer a rolling ball with the mouse over a\n"
            "scrolling board to the goal flag.\n"
            "Installed, it keeps the players' scores in $XDG_DATA_HOME/quorvin/Players (by\n"
            "default ~/.local/share/quorvin/Players) and plays a level from\n"
            "$XDG_DATA_HOME/quorvin/Levels where the editor saved one, or else the one installed\n"
            "with the game. Started from its build folder, it uses Levels and Players in the\n"
            "working directory.\n";
    }
    text +=
        "\n"
        "  --help     show this help and end\n"
        "  --version  show the version and end\n";
    return text;
}

}  // namespace

const char* ProgramVersion() { return QUORVIN_VERSION; }

std::optional<int> RunCommandLine(const std::vector<std::string>& args, bool editor, std::ostream& out,
                                  std::ostream& err)
{
    if (args.empty())
        return std::nullopt;
    if (args.size() == 1 && args[0] == "--help") {
        out << HelpText(editor) << std::flush;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << ProgramName(editor) << " " << ProgramVersion() << "\n" << std::flush;
        return 0;
    }
    // The program name is written first, before the cause is known, so both error messages begin
    // with it.
    err << ProgramName(editor) << ": ";
    // Finds the first argument that is neither option. For {"--help", "-x"} it reports '-x'; for
    // {"--help", "--version"} none is found, and the message says only one option may be given.
    const auto unknown = std::find_if(args.begin(), args.end(),
                                      [](const std::string& a) { return a != "--help" && a != "--version"; });
    if (unknown != args.end())
        err << "unknown argument '" << platform::EscapeForTerminal(*unknown) << "'\n";
    else
        err << "one option at a time\n";
    err << UsageLine(editor) << std::flush;
    // The 2 of a wrong command line differs from the 0 of either option.
    return 2;
}
