#include "core/ProgramMain.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "core/MainForm.h"
#include "platform/Application.h"
#include "platform/sdl/SdlBackend.h"

int ProgramMain()
{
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
    std::quick_exit(0);
}
