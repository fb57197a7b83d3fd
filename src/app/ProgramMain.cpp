#include "app/ProgramMain.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/MainForm.h"
#include "platform/Application.h"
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
// hands its buffers to no one.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

int ProgramMain()
{
#ifdef QUORVIN_LEAK_CHECK_AT_EXIT
    std::at_quick_exit([] { __lsan_do_leak_check(); });
#endif
    std::unique_ptr<platform::SdlBackend> backend;
    try {
        backend = std::make_unique<platform::SdlBackend>();
    } catch (const std::exception& e) {
        // Without video there is no window for the error box.
        std::fprintf(stderr, "Quorvin: %s\n", e.what());
        return 1;
    }
    platform::SetBackend(backend.get());
    platform::Application& app = platform::GetApplication();
    app.title = "Quorvin";
    try {
        CreateMainForm();
    } catch (const std::exception& e) {
        app.ShowException(e);
        return 1;
    }
    app.Run();
    // The objects of the game live until the program ends; nothing is saved on the way out.
    std::quick_exit(app.ExitStatus());
}
