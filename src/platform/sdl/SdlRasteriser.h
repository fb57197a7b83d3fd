#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whether the renderer SDL would choose draws on a graphics card, or on the processor: without a
// graphics driver (a virtual machine, Xvfb, an old laptop) SDL's "accelerated" OpenGL renderer is
// Mesa's software rasteriser, which scales each frame smoothly on the processor at many times
// the cost of drawing the frame into the window's surface ourselves.

// What SDL's first choice of renderer says of itself.
struct RendererReport {
    std::string name;         // SDL's name for it: "opengl", "opengles2", "software", ...
    bool accelerated = false;  // SDL_RENDERER_ACCELERATED
    std::string glRenderer;   // GL_RENDERER, where it draws through OpenGL
};

// Mesa's rasterisers on the processor: llvmpipe, softpipe, and the old swrast ("Software
// Rasterizer"). Ignores case.
bool NamesSoftwareRasteriser(std::string_view glRenderer);

enum class PresentPath {
    WindowSurface,  // the frame scaled by us into the window's surface, SDL's software renderer beside it
    Renderer,       // SDL's renderer (the graphics card) scales the frame
};

// The path for a renderer asked for by name (SDL_HINT_RENDER_DRIVER; empty when none is), and
// the report of SDL's first choice where there is one. A renderer asked for by name is taken as
// it is, "software" on the cheaper path; without a report (none was made, or it failed) the
// processor draws.
PresentPath ChoosePresentPath(std::string_view askedDriver, const std::optional<RendererReport>& report);

// Over SDL 3, a native Wayland window's surface is drawn through OpenGL, which without a graphics
// driver is Mesa's rasteriser again; XWayland takes the window's surface in shared memory as it
// is. Where both are at hand and no video driver was asked for, the report is waited for before
// SDL's video starts (`WorthAsking`), and a software rasteriser sends the game to XWayland.
struct VideoSession {
    bool overSdl3 = false;
    bool wayland = false;      // WAYLAND_DISPLAY names a compositor
    bool x = false;            // DISPLAY names an X server (XWayland beside the compositor)
    bool driverAsked = false;  // SDL_VIDEODRIVER is set
    bool WorthAsking() const { return overSdl3 && wayland && x && !driverAsked; }
};
bool PreferXWayland(const VideoSession& session, const std::optional<RendererReport>& report);

// Making the report costs a graphics context, which with Mesa's rasteriser takes a third of a
// second and leaves some 60 MB of libraries in the process: it is made in a child process, started
// before SDL's video in the parent, while the parent starts up and shows its first frames on
// the processor.
class RendererProbe {
public:
    RendererProbe() = default;
    ~RendererProbe();
    RendererProbe(const RendererProbe&) = delete;
    RendererProbe& operator=(const RendererProbe&) = delete;

    // Before SDL_Init, with the video drivers' hint set. Does nothing when a renderer is asked
    // for by name or the video shows nothing, where no report is needed.
    void Start(bool videoShowsNothing);
    bool Started() const { return pid_ > 0 || done_; }
    // Whether the report is in (or the probe ended without one); never waits.
    bool Done();
    // The same, waiting up to `timeoutMs` for it.
    bool WaitDone(int timeoutMs);
    // The report once Done; none where the probe failed.
    const std::optional<RendererReport>& Report() const { return report_; }

private:
    void Finish();

    int pid_ = -1;
    int pipe_ = -1;
    bool done_ = false;
    std::string received_;
    std::optional<RendererReport> report_;
};

// The report parsed from the probe's lines (name, 0 or 1, GL_RENDERER); none where it is cut.
std::optional<RendererReport> ParseRendererReport(std::string_view lines);

}  // namespace platform
