#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// A broken promise ends the run at once, so that libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

// A working folder of the fuzzer's own under the system's temporary folder, made the current
// directory for the whole run and removed when the run ends; each input empties what it uses.
inline std::filesystem::path EnterFuzzFolder(const char* name)
{
    static std::filesystem::path dir;
    dir = std::filesystem::temp_directory_path() /
          (std::string("quorvin-fuzz-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    return dir;
}
