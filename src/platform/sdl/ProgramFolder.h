#pragma once
#include <filesystem>

namespace platform {

// The folder of the running executable, as SDL finds it; empty when it cannot tell.
std::filesystem::path ProgramFolder();

}  // namespace platform
