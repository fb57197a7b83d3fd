#include "platform/sdl/SdlPicture.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/GameError.h"
#include "platform/sdl/ImGuiPanel.h"
#include "platform/sdl/SdlVersion.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {

namespace {

// The window surfaces the frame is drawn into directly: 32 bits of 0x00RRGGBB, as X11's are.
bool TakesWideFrame(const SDL_Surface* surface)
{
    return surface && (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                       surface->format->format == SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

void SdlPicture::Open(int width, int height, bool waitVBlank)
{
    Close();
    SDL_Window* window = window_.Get();
    if (!window)
        throw EGameError("The display has no window");
    width_ = width;
    height_ = height;
    waitVBlank_ = waitVBlank;
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool reported = probe && probe->Done();
    path_ = ChoosePresentPath(asked ? asked : "", reported ? probe->Report() : std::nullopt);
    // Until the probe reports, the frames go the way that costs least where it reports nothing
    // better; the first frame does not wait for it.
    provisional_ = probe && !reported && !(asked && *asked);
    if (path_ != PresentPath::WindowSurface || !OpenWindowSurface()) {
        path_ = PresentPath::Renderer;
        provisional_ = false;
        OpenRenderer(waitVBlank);
    }
    SDL_DisplayMode mode;
    const int hz = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    refreshPeriod_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) / hz;
    nextRefresh_ = std::chrono::steady_clock::now();
    // SDL's software renderer takes the wait for the vertical blank and never waits, nor does a
    // window's surface: their presents are paced here at the display's rate instead, or an idle
    // menu would present hundreds of unchanging frames a second.
    paceHere_ = waitVBlank && (path_ == PresentPath::WindowSurface || software_);
    scaler_.Forget();
    redrawAll_ = true;
    frameSmooth_ = false;
    frameInTexture_ = false;
    open_ = true;
}

bool SdlPicture::OpenWindowSurface()
{
    SDL_Window* window = window_.Get();
    // SDL's software renderer draws on the same surface: the ground, the panel, the prompt.
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_ || !TakesWideFrame(SDL_GetWindowSurface(window))) {
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        return false;
    }
    software_ = true;
    surface_ = nullptr;
    return true;
}

void SdlPicture::OpenRenderer(bool waitVBlank)
{
    renderer_ = SDL_CreateRenderer(window_.Get(), -1, waitVBlank ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer_)
        throw EGameError(std::string("The display could not be created: ") + SDL_GetError());
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0;
    // 32 bits, which every renderer takes as it is: the frame is converted once, by the rows
    // that changed, and never again by SDL.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_)
        throw EGameError(std::string("The display could not be created: ") + SDL_GetError());
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

void SdlPicture::Close()
{
    if (dropRenderer)
        dropRenderer();
    if (scaled_)
        SDL_DestroyTexture(scaled_);
    scaled_ = nullptr;
    scaledFactor_ = 0;
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    surface_ = nullptr;
    width_ = height_ = 0;
    frameInTexture_ = false;
    open_ = false;
}

void SdlPicture::FollowProbe()
{
    if (!provisional_ || !probe || !probe->Done())
        return;
    provisional_ = false;
    if (ChoosePresentPath("", probe->Report()) == PresentPath::WindowSurface)
        return;
    // A graphics card after all: it scales for nothing.
    Open(width_, height_, waitVBlank_);
}

void SdlPicture::Present(const Surface& frame)
{
    if (!open_ || frame.Width() != width_ || frame.Height() != height_)
        return;
    FollowProbe();
    scaler_.Take(frame);
    // The editor's panel may change while the frame stays.
    const bool same = !scaler_.AnyChanged() && !redrawAll_ && !PanelBeside();
    if (path_ == PresentPath::WindowSurface) {
        if (!same)
            DrawOnSurface(false);
    } else if (!same) {
        UploadChangedRows();
        ShowFrame(false);
    }
    if (paceHere_ || (same && waitVBlank_))
        PaceLikeVBlank();
}

void SdlPicture::UploadChangedRows()
{
    for (const RowRun& run : scaler_.ChangedRows()) {
        const SDL_Rect rows{0, run.top, width_, run.bottom - run.top};
        SDL_UpdateTexture(texture_, &rows, scaler_.Wide() + static_cast<std::size_t>(run.top) * width_,
                          width_ * static_cast<int>(sizeof(std::uint32_t)));
    }
    frameInTexture_ = true;
}

void SdlPicture::DrawOnSurface(bool whole)
{
    SDL_Window* window = window_.Get();
    // Whatever SDL's renderer still holds goes onto the surface before the frame does.
    SDL_RenderFlush(renderer_);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!TakesWideFrame(surface))
        return;
    // A new size makes a new surface.
    if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        surface_ = surface;
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        whole = true;
    }
    const bool panel = PanelBeside();
    whole = whole || redrawAll_;
    bool withPanel = false;
    if (panel) {
        // An idle editor draws nothing, and a frame that changed beside a panel that did not
        // only its changed rows; a panel that changed, or whose list is open over the frame, is
        // drawn again with the whole frame beneath (it is not scaled there: a copy).
        const PanelNext next = preparePanel ? preparePanel(renderer_) : PanelNext{};
        if (!whole && !next.changed && !scaler_.AnyChanged())
            return;
        withPanel = whole || next.changed || next.overFrame;
        whole = withPanel;
    }
    FrameFit fit;
    if (panel)
        fit.place = {0, 0, width_, height_};
    else
        fit = FitFrame(surface->w, surface->h, width_, height_);
    if (whole) {
        const PanelColour ground = panel ? PanelFace : PanelColour{0, 0, 0};
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, ground.red, ground.green, ground.blue));
    }
    const FrameScaler::Drawn drawn =
        scaler_.Draw(fit, static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, whole);
    frameInTexture_ = true;
    if (withPanel && drawPanel) {
        drawPanel(renderer_);
        SDL_RenderFlush(renderer_);
    }
    if (whole) {
        SDL_UpdateWindowSurface(window);
    } else if (!drawn.rows.empty()) {
        std::vector<SDL_Rect> rects;
        for (const RowRun& run : drawn.rows)
            rects.push_back({drawn.left, run.top, drawn.right - drawn.left, run.bottom - run.top});
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
    }
    redrawAll_ = false;
    shownOnce_ = true;
}

FrameFit SdlPicture::Fit(int& outW, int& outH) const
{
    outW = width_;
    outH = height_;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    return FitFrame(outW, outH, width_, height_);
}

void SdlPicture::ShowFrame(bool whole)
{
    if (path_ == PresentPath::WindowSurface) {
        DrawOnSurface(whole);
        return;
    }
    redrawAll_ = false;
    if (PanelBeside()) {
        // The frame keeps its size at the top left and the panel sits right of it; a window made
        // larger than asked shows the panel's face beyond them.
        SDL_SetRenderDrawColor(renderer_, PanelFace.red, PanelFace.green, PanelFace.blue, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect place{0, 0, width_, height_};
        SDL_RenderCopy(renderer_, texture_, nullptr, &place);
        if (drawPanel)
            drawPanel(renderer_);
    } else {
        // Full screen, or a window of any size the window manager gives it: the frame as large
        // as fits, pixels kept square, bars beside it.
        int outW = 0, outH = 0;
        const FrameFit fit = Fit(outW, outH);
        const SDL_Rect place{fit.place.left, fit.place.top, fit.place.Width(), fit.place.Height()};
        // The frame is opaque: only bars beside it need the black ground.
        if (place.w != outW || place.h != outH) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        if (SDL_Texture* scaled = ScaledFrame(fit.factor, place.w, place.h)) {
            // Sharp and even at any size: whole pixels first, then the small rest smoothly.
            SDL_SetRenderTarget(renderer_, scaled);
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, scaled, nullptr, &place);
        } else if (place.w > 0 && place.h > 0) {
            SDL_RenderCopy(renderer_, texture_, nullptr, &place);
        }
    }
    SDL_RenderPresent(renderer_);
    shownOnce_ = true;
}

SDL_Texture* SdlPicture::ScaledFrame(int factor, int placeWidth, int placeHeight)
{
    if (!SDL_RenderTargetSupported(renderer_))
        return nullptr;
    if (placeWidth == width_ && placeHeight == height_)
        return nullptr;
    // Nearest scaling by an uneven factor doubles some rows and columns and not others, which
    // shows as bands in fine patterns such as the half-bright overlay.
    // At a factor of 1 there are no whole pixels to add: a renderer that samples on the graphics
    // side scales the frame smoothly straight from its texture, to the same pixels, with one
    // pass less. The software renderer would convert the frame anew for each such copy.
    const bool direct = factor == 1 && !software_;
    if (direct != frameSmooth_) {
        SDL_SetTextureScaleMode(texture_, direct ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        frameSmooth_ = direct;
    }
    if (direct)
        return nullptr;
    if (scaled_ && scaledFactor_ == factor)
        return scaled_;
    if (scaled_)
        SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width_ * factor,
                                height_ * factor);
    scaledFactor_ = scaled_ ? factor : 0;
    if (scaled_)
        SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    return scaled_;
}

void SdlPicture::ShowGround()
{
    // Black where the display's picture comes; with a display open beside a panel, the panel's
    // face around it.
    const bool panel = open_ && PanelBeside();
    const PanelColour ground = panel ? PanelFace : PanelColour{0, 0, 0};
    SDL_SetRenderDrawColor(renderer_, ground.red, ground.green, ground.blue, 255);
    SDL_RenderClear(renderer_);
    if (panel) {
        const SDL_Rect place{0, 0, width_, height_};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &place);
    }
    SDL_RenderPresent(renderer_);
    redrawAll_ = true;
    shownOnce_ = true;
}

void SdlPicture::ShowAgainIfAsked()
{
    if (!showAgain_)
        return;
    showAgain_ = false;
    if (!renderer_)
        return;
    if (open_ && frameInTexture_)
        ShowFrame(true);
    else
        ShowGround();
}

bool SdlPicture::MakeSeen()
{
    if (!window_.Get())
        return false;
    if (shownOnce_)
        return true;
    // Where the display is not open, a renderer of any kind shows the ground; opening the
    // display replaces it.
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_.Get(), -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_.Get(), -1, 0);
    if (!renderer_)
        return false;
    ShowGround();
    // Drawn into the window's surface before the window manager has framed and shown the window,
    // or while it still moves it (it takes the border away as the start-up begins), the ground is
    // lost or left in part, and the box that follows reads none of this window's events: it is
    // drawn again at each of the window's events until they have stopped for a moment. The wait
    // is bounded, for a window system that says nothing.
    if (Sdl().videoShowsNothing)
        return true;
    const std::uint32_t id = SDL_GetWindowID(window_.Get());
    const std::uint32_t start = SDL_GetTicks();
    std::uint32_t lastChange = start;
    int seen = 0;
    while (SDL_GetTicks() - start < 1000 && (!exposed_ || SDL_GetTicks() - lastChange < 150)) {
        SDL_PumpEvents();
        SDL_Event events[64];
        const int n = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        int ours = 0;
        for (int i = 0; i < n; ++i)
            if (events[i].window.windowID == id) {
                ++ours;
                exposed_ = exposed_ || events[i].window.event == SDL_WINDOWEVENT_EXPOSED;
            }
        if (ours != seen) {
            seen = ours;
            lastChange = SDL_GetTicks();
            ShowGround();
        }
        SDL_Delay(5);
    }
    return true;
}

void SdlPicture::PaceLikeVBlank()
{
    // The refreshes fall on a fixed beat; a present that missed one waits for the next, as with
    // a real wait. After a long stall the beat starts anew.
    const auto now = std::chrono::steady_clock::now();
    if (now - nextRefresh_ > std::chrono::seconds(1))
        nextRefresh_ = now;
    while (nextRefresh_ <= now)
        nextRefresh_ += refreshPeriod_;
    std::this_thread::sleep_until(nextRefresh_);
}

Surface SdlPicture::ReadBack(int& width, int& height)
{
    width = width_;
    height = height_;
    const bool wholeWindow = PanelBeside();
    if (wholeWindow)
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    Surface picture(width, height);
    picture.Fill(0);
    SDL_Texture* target =
        renderer_ && SDL_RenderTargetSupported(renderer_)
            ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height)
            : nullptr;
    if (!target)
        return picture;
    // What a window showed cannot be read once presented: the same picture is drawn again
    // into a texture, and read from there.
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (open_ && frameInTexture_) {
        const SDL_Rect place{0, 0, width_, height_};
        const Surface& last = scaler_.Frame();
        if (SDL_Texture* frame = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STATIC,
                                                   last.Width(), last.Height())) {
            SDL_UpdateTexture(frame, nullptr, last.Data(), last.Width() * static_cast<int>(sizeof(Pixel)));
            SDL_RenderCopy(renderer_, frame, nullptr, &place);
            SDL_DestroyTexture(frame);
        }
    }
    if (wholeWindow && drawPanel)
        drawPanel(renderer_);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB565, picture.Data(),
                             width * static_cast<int>(sizeof(Pixel))) != 0)
        picture.Fill(0);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target);
    return picture;
}

void SdlPicture::ShowWhole(const Surface& picture)
{
    if (!PanelBeside()) {
        Present(picture);
        return;
    }
    SDL_Texture* whole = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                           picture.Width(), picture.Height());
    if (!whole)
        return;
    SDL_UpdateTexture(whole, nullptr, picture.Data(), picture.Width() * static_cast<int>(sizeof(Pixel)));
    SDL_RenderCopy(renderer_, whole, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    SDL_DestroyTexture(whole);
    redrawAll_ = true;
}

Point SdlPicture::WindowToFrame(Point window) const
{
    if (!open_ || PanelBeside())
        return window;
    // Pointer positions come in the window's units, which a scaled desktop makes larger than
    // the renderer's pixels.
    int winW = 0, winH = 0, outW = 0, outH = 0;
    window_.Size(winW, winH);
    const FrameFit fit = Fit(outW, outH);
    if (winW > 0 && winH > 0 && (winW != outW || winH != outH))
        window = {static_cast<int>(static_cast<long long>(window.x) * outW / winW),
                  static_cast<int>(static_cast<long long>(window.y) * outH / winH)};
    return OutputToFrame(fit, width_, height_, window);
}

Point SdlPicture::FrameToWindow(Point frame) const
{
    if (!open_ || PanelBeside())
        return frame;
    int winW = 0, winH = 0, outW = 0, outH = 0;
    window_.Size(winW, winH);
    const FrameFit fit = Fit(outW, outH);
    Point output = FrameToOutput(fit, width_, height_, frame);
    if (outW > 0 && outH > 0 && (winW != outW || winH != outH))
        output = {static_cast<int>(static_cast<long long>(output.x) * winW / outW),
                  static_cast<int>(static_cast<long long>(output.y) * winH / outH)};
    return output;
}

}  // namespace platform
