#include "app/ProgramMain.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "core/BuildSwitches.h"
#include "platform/Application.h"
#include "platform/DataFolders.h"
#include "platform/sdl/ProgramFolder.h"
#include "platform/sdl/SdlBackend.h"

// The sanitizer build checks for leaks at the program's end; it ends with quick_exit, which
// LeakSanitizer's own check at exit never sees.
#if defined(__SANITIZE_ADDRESS__)
#define QUORVIN_LEAK_CHECK_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVIN_LEAK_CHECK_AT_EXIT 1
#endif
#endif
#ifdef QUORVIN_LEAK_CHECK_AT_EXIT
#include <sanitizer/lsan_interface.h>

// What the system's libraries keep to the end is theirs: the desktop bus connection SDL opens
// hands its buffers to no one, and ALSA keeps the error output it attaches when it finds no
// sound card.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libasound.so\n"; }
#endif

int StartProgram(const std::filesystem::path& programFolder)
{
    platform::Application& app = platform::GetApplication();
    app.title = "Quorvin";
    UseEmbeddedPromptFont();
    try {
        // An installed program that has no place for the player's data must not run on and
        // lose every score: it stops here, before the window.
        platform::SetDataFolders(platform::FindDataFolders(programFolder, EditorBuild != 0));
        CreateMainForm();
    } catch (const std::exception& e) {
        app.ShowException(e);
        return 1;
    }
    return 0;
}

int ProgramMain(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    if (const std::optional<int> status = RunCommandLine(args, EditorBuild != 0, std::cout, std::cerr))
        return *status;
#ifdef QUORVIN_LEAK_CHECK_AT_EXIT
    std::at_quick_exit([] { __lsan_do_leak_check(); });
#endif
    std::unique_ptr<platform::SdlBackend> backend;
    try {
        backend = std::make_unique<platform::SdlBackend>(EditorBuild != 0 ? "quorvin-editor" : "quorvin");
    } catch (const std::exception& e) {
        // Without video there is no window for the error box.
        std::fprintf(stderr, "Quorvin: %s\n", e.what());
        return 1;
    }
    platform::SetBackend(backend.get());
    if (const int status = StartProgram(platform::ProgramFolder()); status != 0)
        return status;
    platform::Application& app = platform::GetApplication();
    app.Run();
    // The objects of the game live until the program ends; nothing is saved on the way out.
    std::quick_exit(app.ExitStatus());
}
