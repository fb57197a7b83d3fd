/* The floor of bench/idle_cost.sh: the least a program spends to show one unchanging 800 x 600
 * picture full screen at the display's rate. It opens a full-screen window ("Static picture")
 * with SDL's software renderer drawing into the window's surface, and at every refresh (60 a
 * second, paced by itself, as the software renderer does not wait) draws the picture again,
 * scaled as the game scales its frame: by the largest whole multiple that fits with nearest
 * sampling, then smoothly to the largest 4:3 place that fits, black bars beside it. It ends after
 * the seconds given (default 60), or when its window is closed. */
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    const Uint32 seconds = argc > 1 ? (Uint32)atoi(argv[1]) : 60;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window *window = SDL_CreateWindow("Static picture", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800,
                                          600, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer *renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    if (!renderer)
        return 1;
    /* A picture with detail everywhere: bands of colour under a one-pixel checkerboard. */
    SDL_Surface *picture = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < 600; ++y) {
        Uint32 *row = (Uint32 *)((Uint8 *)picture->pixels + y * picture->pitch);
        for (int x = 0; x < 800; ++x)
            row[x] = ((x + y) & 1) ? 0x202040u : ((Uint32)(x * 255 / 800) << 16 | (Uint32)(y * 255 / 600) << 8 | 0x80u);
    }
    SDL_Texture *frame = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_Texture *whole = NULL;
    int wholeFactor = 0;
    const Uint64 period = SDL_GetPerformanceFrequency() / 60;
    Uint64 next = SDL_GetPerformanceCounter();
    const Uint32 end = SDL_GetTicks() + seconds * 1000;
    for (int running = 1; running && SDL_GetTicks() < end;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT)
                running = 0;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const int factor = w / 800 < h / 600 ? w / 800 : h / 600;
        SDL_Rect place = {0, 0, w, h};
        if ((long long)w * 600 > (long long)h * 800)
            place.w = h * 800 / 600;
        else
            place.h = w * 600 / 800;
        place.x = (w - place.w) / 2;
        place.y = (h - place.h) / 2;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Texture *source = frame;
        if (factor > 1) {
            if (wholeFactor != factor) {
                if (whole)
                    SDL_DestroyTexture(whole);
                whole = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, 800 * factor,
                                          600 * factor);
                wholeFactor = factor;
            }
            SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
            SDL_SetRenderTarget(renderer, whole);
            SDL_RenderCopy(renderer, frame, NULL, NULL);
            SDL_SetRenderTarget(renderer, NULL);
            source = whole;
        }
        SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer, source, NULL, &place);
        SDL_RenderPresent(renderer);
        next += period;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next > now)
            SDL_Delay((Uint32)((next - now) * 1000 / SDL_GetPerformanceFrequency()));
        else
            next = now;
    }
    SDL_Quit();
    return 0;
}
