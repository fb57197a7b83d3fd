#include "platform/sdl/ProgramFolder.h"

#include <SDL.h>

namespace platform {

std::filesystem::path ProgramFolder()
{
    // Needs no SDL subsystem, so it can run before the video starts.
    char* base = SDL_GetBasePath();
    if (!base)
        return {};
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

}  // namespace platform
