/* A probe for bench/real_program.sh and bench/idle_cost.sh, loaded into the real program with
 * LD_PRELOAD: every SDL_RenderPresent, and every SDL_UpdateWindowSurface(Rects) of a program that
 * draws into its window's surface itself, is passed on to SDL and then logged as one line
 * "seconds.nanoseconds" of
 * CLOCK_REALTIME (the clock of bash's $EPOCHREALTIME) appended to the file that
 * QUORVIN_PRESENT_LOG names. Without that variable it only passes the call on. The stamp is
 * taken once the present has returned, when the frame has been handed to the screen, and each
 * line goes out in one write so that the script can read the file while the program runs.
 * At the first present it also writes one line to the file that QUORVIN_RENDERER_LOG names, if
 * set: the renderer's name, "vsync" or "no-vsync" (whether the renderer itself waits for the
 * vertical blank), and the desktop's display mode as SDL sees it ("WxH@Hz"); a program that
 * updates its window's surface gets a line "window-surface" and the mode at its first update. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*PresentFn)(void *renderer);

/* SDL_Rect, SDL_DisplayMode and the head of SDL_RendererInfo of SDL 2. */
struct Rect {
    int x, y, w, h;
};
struct DisplayMode {
    unsigned format;
    int w, h, refresh_rate;
    void *driverdata;
};
struct RendererInfo {
    const char *name;
    unsigned flags;
    unsigned rest[20];
};
enum { PresentVsync = 0x4 };
typedef int (*ModeFn)(int display, struct DisplayMode *mode);
typedef int (*InfoFn)(void *renderer, struct RendererInfo *info);

static void WriteRendererLine(const char *name, const char *vsync, int ok, const struct DisplayMode *m)
{
    const char *path = getenv("QUORVIN_RENDERER_LOG");
    if (!path || !ok)
        return;
    FILE *f = fopen(path, "a");
    if (f) {
        fprintf(f, "%s %s %dx%d@%d\n", name, vsync, m->w, m->h, m->refresh_rate);
        fclose(f);
    }
}

static void LogRenderer(void *renderer)
{
    ModeFn mode = (ModeFn)dlsym(RTLD_DEFAULT, "SDL_GetDesktopDisplayMode");
    InfoFn info = (InfoFn)dlsym(RTLD_DEFAULT, "SDL_GetRendererInfo");
    struct DisplayMode m;
    struct RendererInfo r;
    const int ok = mode && info && mode(0, &m) == 0 && info(renderer, &r) == 0;
    WriteRendererLine(ok ? r.name : "", ok && (r.flags & PresentVsync) ? "vsync" : "no-vsync", ok, &m);
}

static void LogWindowSurface(void)
{
    ModeFn mode = (ModeFn)dlsym(RTLD_DEFAULT, "SDL_GetDesktopDisplayMode");
    struct DisplayMode m;
    WriteRendererLine("window-surface", "no-vsync", mode && mode(0, &m) == 0, &m);
}

/* One line with the time now, in one write so that the script can read the file while the
 * program runs. */
static void Stamp(void)
{
    static int log = -2;
    if (log == -2) {
        const char *path = getenv("QUORVIN_PRESENT_LOG");
        log = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (log < 0)
        return;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char line[32];
    const int n = snprintf(line, sizeof line, "%lld.%09ld\n", (long long)now.tv_sec, now.tv_nsec);
    if (write(log, line, (size_t)n) != n) {
        close(log);
        log = -1;
    }
}

void SDL_RenderPresent(void *renderer)
{
    static PresentFn real;
    static int first = 1;
    if (!real)
        real = (PresentFn)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real)
        real(renderer);
    if (first) {
        first = 0;
        LogRenderer(renderer);
    }
    Stamp();
}

typedef int (*UpdateFn)(void *window);
typedef int (*UpdateRectsFn)(void *window, const struct Rect *rects, int count);
static int surfaceLogged;

int SDL_UpdateWindowSurface(void *window)
{
    static UpdateFn real;
    if (!real)
        real = (UpdateFn)dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int result = real ? real(window) : -1;
    if (!surfaceLogged) {
        surfaceLogged = 1;
        LogWindowSurface();
    }
    Stamp();
    return result;
}

int SDL_UpdateWindowSurfaceRects(void *window, const struct Rect *rects, int count)
{
    static UpdateRectsFn real;
    if (!real)
        real = (UpdateRectsFn)dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int result = real ? real(window, rects, count) : -1;
    if (!surfaceLogged) {
        surfaceLogged = 1;
        LogWindowSurface();
    }
    Stamp();
    return result;
}
