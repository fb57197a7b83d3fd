#pragma once
#include <filesystem>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

// A scratch working directory holding an empty "Players" folder, as the game expects it.
class PlayersFolder : public ::testing::Test {
protected:
    PlayersFolder() { std::filesystem::create_directory("Players"); }

    static std::filesystem::path PlayerFile(const std::string& name) { return std::filesystem::path("Players") / name; }

    ScratchFolder dir_;
    ScopedWorkingDirectory cwd_{dir_.Path()};
};

template <typename F>
std::string ErrorTextOf(F&& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}
