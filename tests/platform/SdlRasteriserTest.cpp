// Which way the frame reaches the window: scaled by SDL's renderer where that is a graphics card,
// drawn into the window's surface where the renderer would draw on the processor anyway; and on
// the window's surface, only what changed is drawn.
#include <SDL.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlRasteriser.h"
#include "support/ScopedEnv.h"

using platform::ChoosePresentPath;
using platform::ParseRendererReport;
using platform::PresentPath;
using platform::RendererReport;

// Over SDL 3 a native Wayland window's surface goes through OpenGL: without a graphics driver,
// XWayland beside the compositor is the cheaper way, unless a video driver is asked for.
TEST(SdlRasteriser, ASoftwareRasteriserOverSdl3OnWaylandGoesToXWayland)
{
    using platform::VideoSession;
    const RendererReport llvmpipe{"opengles2", true, "llvmpipe (LLVM 19.1.7, 256 bits)"};
    const RendererReport card{"opengl", true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"};
    struct Case {
        const char* what;
        VideoSession session;
        std::optional<RendererReport> report;
        bool asks, xwayland;
    };
    const Case cases[] = {
        {"llvmpipe under Wayland with XWayland", {true, true, true, false}, llvmpipe, true, true},
        {"a graphics card", {true, true, true, false}, card, true, false},
        {"no report", {true, true, true, false}, std::nullopt, true, false},
        {"SDL 2 itself, which prefers X11", {false, true, true, false}, llvmpipe, false, false},
        {"no X server beside the compositor", {true, true, false, false}, llvmpipe, false, false},
        {"an X session", {true, false, true, false}, llvmpipe, false, false},
        {"a video driver asked for", {true, true, true, true}, llvmpipe, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.session.WorthAsking(), c.asks) << c.what;
        EXPECT_EQ(platform::PreferXWayland(c.session, c.report), c.xwayland) << c.what;
    }
}

TEST(SdlRasteriser, TheProcessorDrawsWhereTheRendererIsASoftwareRasteriser)
{
    struct Case {
        const char* asked;
        std::optional<RendererReport> report;
        PresentPath path;
    };
    const Case cases[] = {
        // SDL's first choice without a graphics driver: OpenGL on Mesa's rasterisers.
        {"", RendererReport{"opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)"}, PresentPath::WindowSurface},
        {"", RendererReport{"opengles2", true, "softpipe"}, PresentPath::WindowSurface},
        {"", RendererReport{"opengl", true, "Software Rasterizer"}, PresentPath::WindowSurface},
        {"", RendererReport{"opengl", true, "SWRAST"}, PresentPath::WindowSurface},
        // A renderer that says it is not accelerated: SDL's own software renderer.
        {"", RendererReport{"software", false, ""}, PresentPath::WindowSurface},
        // No report: none was made or the probe failed.
        {"", std::nullopt, PresentPath::WindowSurface},
        // Graphics cards, one of them naming the LLVM that compiles its shaders.
        {"", RendererReport{"opengl", true, "AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6, DRM 3.42)"},
         PresentPath::Renderer},
        {"", RendererReport{"opengl", true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, PresentPath::Renderer},
        {"", RendererReport{"opengles2", true, "Mali-G52"}, PresentPath::Renderer},
        // A renderer asked for by name is taken as it is; "software" the cheaper way.
        {"opengl", RendererReport{"opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)"}, PresentPath::Renderer},
        {"software", RendererReport{"opengl", true, "AMD Radeon RX 580"}, PresentPath::WindowSurface},
        {"Software", std::nullopt, PresentPath::WindowSurface},
        {"opengles2", std::nullopt, PresentPath::Renderer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "asked '" << c.asked << "', GL_RENDERER '"
                                        << (c.report ? c.report->glRenderer : "(no report)") << "'");
        EXPECT_EQ(ChoosePresentPath(c.asked, c.report), c.path);
    }
}

TEST(SdlRasteriser, ReadsTheProbesReportOrNoneWhereItIsCut)
{
    const std::optional<RendererReport> gl = ParseRendererReport("opengl\n1\nllvmpipe (LLVM 15.0.6, 256 bits)\n");
    ASSERT_TRUE(gl);
    EXPECT_EQ(gl->name, "opengl");
    EXPECT_TRUE(gl->accelerated);
    EXPECT_EQ(gl->glRenderer, "llvmpipe (LLVM 15.0.6, 256 bits)");
    const std::optional<RendererReport> software = ParseRendererReport("software\n0\n\n");
    ASSERT_TRUE(software);
    EXPECT_FALSE(software->accelerated);
    EXPECT_EQ(software->glRenderer, "");
    // A child that ended early (no graphics context at all) writes nothing or part.
    for (const char* cut : {"", "opengl\n1\nllvm", "opengl\n", "\n1\nx\n", "opengl\nyes\nx\n"})
        EXPECT_FALSE(ParseRendererReport(cut)) << "'" << cut << "'";
}

namespace {

std::uint32_t SurfacePixel(SDL_Window* window, int x, int y)
{
    SDL_Surface* s = SDL_GetWindowSurface(window);
    return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

void SetSurfacePixel(SDL_Window* window, int x, int y, std::uint32_t p)
{
    SDL_Surface* s = SDL_GetWindowSurface(window);
    static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = p;
}

}  // namespace

// SDL's software renderer reports itself unaccelerated: asked for by name, or where nothing
// probes (a video driver that shows nothing), the frame goes into the window's surface, at its
// place, and a frame that changed nothing draws nothing.
TEST(SdlRasteriser, OnTheWindowsSurfaceOnlyWhatChangedIsDrawn)
{
    for (const char* asked : {"software", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(testing::Message() << "SDL_RENDER_DRIVER " << (asked ? asked : "not set"));
        ScopedEnv renderer("SDL_RENDER_DRIVER", asked);
        platform::SdlBackend backend;
        backend.CreateWindow("surface", 160, 120);
        backend.waitVBlank = false;
        backend.OpenDisplay(false, 80, 60);
        ASSERT_TRUE(backend.PresentsOnWindowSurface());
        SDL_RendererInfo info;
        ASSERT_EQ(SDL_GetRendererInfo(backend.Renderer(), &info), 0);
        EXPECT_FALSE(info.flags & SDL_RENDERER_ACCELERATED);

        platform::Surface frame(80, 60);
        frame.Fill(platform::RGB565(255, 0, 0));
        backend.Present(frame);
        // Twice the frame's size: every frame pixel is 2 x 2 of the window's.
        EXPECT_EQ(SurfacePixel(backend.Window(), 0, 0) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(SurfacePixel(backend.Window(), 159, 119) & 0xFFFFFF, 0xFF0000u);

        // Marks the surface: a present of the same frame leaves the marks, one that changed a
        // row draws that row and no other.
        SetSurfacePixel(backend.Window(), 10, 10, 0x123456);
        SetSurfacePixel(backend.Window(), 10, 100, 0x123456);
        backend.Present(frame);
        EXPECT_EQ(SurfacePixel(backend.Window(), 10, 10) & 0xFFFFFF, 0x123456u) << "an unchanged frame was drawn again";
        for (int x = 0; x < 80; ++x)
            frame.SetPixel(x, 50, platform::RGB565(0, 0, 255));
        backend.Present(frame);
        EXPECT_EQ(SurfacePixel(backend.Window(), 10, 100) & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(SurfacePixel(backend.Window(), 10, 10) & 0xFFFFFF, 0x123456u) << "an unchanged row was drawn again";
    }
}
