// The programs' two options and what they do with anything else.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

// With no arguments RunCommandLine answers with an empty optional, which tells the caller to go on
// and start the program, and it writes nothing on either stream.
TEST(CommandLine, NoArgumentsRunsTheProgram)
{
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine({}, false, out, err), std::nullopt);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");
}

TEST(CommandLine, HelpAndVersionPrintAndEnd)
{
    struct Case {
        std::string arg;
        bool editor;
        std::string starts;    // the output's first line
        std::string mentions;  // somewhere in the output
    };
    // Each option is checked for both programs, since the editor flag changes the name in the
    // usage and version lines and the data folder that the help text names; the version cases
    // leave mentions empty, and find of an empty string matches at position 0, so for them only
    // the first line is checked.
    const Case cases[] = {
        {"--help", false, "Usage: quorvin [--help | --version]\n", "~/.local/share/quorvin/Players"},
        {"--help", true, "Usage: quorvin-editor [--help | --version]\n", "~/.local/share/quorvin/Levels"},
        {"--version", false, "quorvin " QUORVIN_VERSION "\n", ""},
        {"--version", true, "quorvin-editor " QUORVIN_VERSION "\n", ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCommandLine({c.arg}, c.editor, out, err), 0) << c.arg;
        // Only the first line is compared, so the help may carry more lines after the usage line.
        EXPECT_EQ(out.str().substr(0, c.starts.size()), c.starts) << c.arg;
        EXPECT_NE(out.str().find(c.mentions), std::string::npos) << out.str();
        EXPECT_EQ(err.str(), "") << c.arg;
    }
    // The help lists each option on its own indented line, and ProgramVersion gives the same
    // string the version line prints.
    std::ostringstream out, err;
    RunCommandLine({"--help"}, false, out, err);
    EXPECT_NE(out.str().find("  --help "), std::string::npos);
    EXPECT_NE(out.str().find("  --version "), std::string::npos);
    EXPECT_EQ(std::string(ProgramVersion()), QUORVIN_VERSION);
}

TEST(CommandLine, AnythingElseIsRefusedWithTheUsageLine)
{
    struct Case {
        std::vector<std::string> args;
        std::string first;  // the first line on standard error
    };
    // Only the two exact options pass: a short form, a longer name, an empty string and a file
    // name are refused, a second argument after a valid option is reported as unknown, and two
    // valid options get their own message; the escape byte is printed as the four characters \x1b,
    // not raw.
    const Case cases[] = {
        {{"-h"}, "quorvin: unknown argument '-h'\n"},
        {{"--helpme"}, "quorvin: unknown argument '--helpme'\n"},
        {{""}, "quorvin: unknown argument ''\n"},
        {{"level3.lvl"}, "quorvin: unknown argument 'level3.lvl'\n"},
        {{"--help", "x"}, "quorvin: unknown argument 'x'\n"},
        {{"--help", "--version"}, "quorvin: one option at a time\n"},
        {{"a\033b"}, "quorvin: unknown argument 'a\\x1bb'\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        // A refusal ends with status 2, puts the reason and then the usage line on standard error
        // and nothing on standard output; editor is false here, so every line names the game.
        EXPECT_EQ(RunCommandLine(c.args, false, out, err), 2) << c.first;
        EXPECT_EQ(err.str(), c.first + "Usage: quorvin [--help | --version]\n");
        EXPECT_EQ(out.str(), "");
    }
}
