// levelc: compiles level sources into level files, checks them against each other, and turns a
// level file back into a source.
//
//   levelc SOURCE.txt OUT.lvl         compile one level
//   levelc --all SRCDIR LVLDIR        compile every levelN.txt of SRCDIR into LVLDIR/levelN.lvl
//   levelc --check SRCDIR LVLDIR      exit 1 unless every levelN.lvl matches its source exactly
//   levelc --decompile IN.lvl TITLE   print the source of a level file
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "LevelSource.h"
#include "platform/OddBytes.h"

namespace fs = std::filesystem;

namespace {

// One message line, its control characters and bytes that are not UTF-8 quoted as \xNN.
void Say(std::string_view message) { std::cerr << "levelc: " << platform::EscapeForTerminal(message) << "\n"; }

// The file's bytes; none when it cannot be read, which the check reports as a mismatch.
std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    try {
        const std::string text = levelsrc::ReadSourceFile(path);
        return {text.begin(), text.end()};
    } catch (const levelsrc::SourceError&) {
        return {};
    }
}

// The level names found in a folder with the given extension, "level7" for level7.txt.
std::vector<std::string> LevelNames(const fs::path& dir, const std::string& ext)
{
    static const std::regex pattern("level[1-9][0-9]*");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const fs::path p = entry.path();
        if (entry.is_regular_file() && p.extension() == ext &&
            std::regex_match(p.stem().string(), pattern))
            names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int Check(const fs::path& srcDir, const fs::path& lvlDir)
{
    int bad = 0;
    const auto sources = LevelNames(srcDir, ".txt");
    for (const std::string& name : sources) {
        const auto image = levelsrc::LoadLevelSource(srcDir / (name + ".txt")).Level.ToBytes();
        const fs::path lvl = lvlDir / (name + ".lvl");
        const auto bytes = ReadFile(lvl);
        if (!std::equal(image.begin(), image.end(), bytes.begin(), bytes.end())) {
            Say(lvl.string() + " does not match its source; run levelc --all");
            ++bad;
        }
    }
    for (const std::string& name : LevelNames(lvlDir, ".lvl")) {
        if (std::find(sources.begin(), sources.end(), name) == sources.end()) {
            Say((lvlDir / (name + ".lvl")).string() + " has no source");
            ++bad;
        }
    }
    return bad == 0 ? 0 : 1;
}

// Every source is compiled, so that one run shows every mistake there is.
int CompileAll(const fs::path& srcDir, const fs::path& lvlDir)
{
    int bad = 0;
    for (const std::string& name : LevelNames(srcDir, ".txt")) {
        try {
            levelsrc::LoadLevelSource(srcDir / (name + ".txt")).Level.SaveToFile(lvlDir / (name + ".lvl"));
        } catch (const std::exception& e) {
            Say(e.what());
            ++bad;
        }
    }
    return bad == 0 ? 0 : 1;
}

int Usage()
{
    std::cerr << "usage: levelc SOURCE.txt OUT.lvl\n"
                 "       levelc --all SRCDIR LVLDIR\n"
                 "       levelc --check SRCDIR LVLDIR\n"
                 "       levelc --decompile IN.lvl TITLE\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() != 2 && args.size() != 3)
            return Usage();
        if (args.size() == 2) {
            levelsrc::LoadLevelSource(args[0]).Level.SaveToFile(args[1]);
            return 0;
        }
        if (args[0] == "--all")
            return CompileAll(args[1], args[2]);
        if (args[0] == "--check")
            return Check(args[1], args[2]);
        if (args[0] == "--decompile") {
            CLevel level;
            if (!level.LoadFromFile(args[1])) {
                Say(args[1] + ": no such file");
                return 1;
            }
            std::cout << levelsrc::WriteLevelSource(level, args[2]);
            return 0;
        }
        return Usage();
    } catch (const std::exception& e) {
        Say(e.what());
        return 1;
    }
}
