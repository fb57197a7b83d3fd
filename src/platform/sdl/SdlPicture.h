#pragma once
#include <chrono>
#include <functional>

#include "platform/FrameFit.h"
#include "platform/FrameScaler.h"
#include "platform/Surface.h"
#include "platform/sdl/SdlRasteriser.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform {

class SdlWindow;

// What the window shows: the game's 16-bit frame, full screen or in a window of any size as
// large as fits with square pixels (whole pixels first, then the small rest smoothly) and black
// bars beside it, or, in the editor's window, at the top left beside its panel. Presents are
// paced by the display. It maps pointer positions both ways between the window and the frame.
// Where SDL's renderer would draw on the processor anyway (RendererProbe), the frame is scaled
// into the window's surface here instead, and only the rows that changed since the last present
// are drawn and sent; a frame that changed nothing sends nothing.
class SdlPicture {
public:
    explicit SdlPicture(SdlWindow& window) : window_(window) {}
    ~SdlPicture() { Close(); }
    SdlPicture(const SdlPicture&) = delete;
    SdlPicture& operator=(const SdlPicture&) = delete;

    // The editor's panel, where the window shows one beside the frame: whether it does now, and
    // how it draws itself onto the renderer after the frame.
    std::function<bool()> panelBeside;
    std::function<void(SDL_Renderer*)> drawPanel;
    // Makes the panel's next picture for the renderer, which the next drawPanel draws: whether
    // it differs from the one drawn last, and whether it reaches over the frame.
    struct PanelNext {
        bool changed = false, overFrame = false;
    };
    std::function<PanelNext(SDL_Renderer*)> preparePanel;
    // The renderer is about to go.
    std::function<void()> dropRenderer;
    // What SDL's renderer would be; none where nothing probes it (the processor draws).
    RendererProbe* probe = nullptr;

    // Frames of width x height from now on; throws EGameError.
    void Open(int width, int height, bool waitVBlank);
    void Close();
    // A new window, which has shown nothing yet.
    void NewWindow()
    {
        Close();
        shownOnce_ = false;
        exposed_ = false;
    }
    bool Open() const { return open_; }
    bool OnWindowSurface() const { return path_ == PresentPath::WindowSurface; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Renderer* Renderer() const { return renderer_; }

    void Present(const Surface& frame);
    // Shows the last frame again (or the ground, before the display's first frame) once the
    // window changed its size or was uncovered: no frames run while another window has the
    // focus or a state change pauses them.
    void ShowAgainLater() { showAgain_ = true; }
    // The window system showed (part of) the window.
    void Exposed()
    {
        exposed_ = true;
        showAgain_ = true;
    }
    void ShowAgainIfAsked();
    // Some window systems show a window only once it has a picture: shows the ground, opening
    // a renderer of its own where the display is not open. False without a window.
    bool MakeSeen();
    // A picture of the whole window, width x height, in the window's own pixels, as it would
    // show it now: the last frame where it lies, the panel beside it. Black where it cannot be
    // read.
    Surface ReadBack(int& width, int& height);
    // Shows a picture of the whole window that ReadBack's size gave.
    void ShowWhole(const Surface& picture);

    // Where a window position lands in the frame, and the window position of a frame pixel's
    // middle (where a click on it lands). The identity before the display is open.
    Point WindowToFrame(Point window) const;
    Point FrameToWindow(Point frame) const;

private:
    // The frame's place in the renderer's output now.
    FrameFit Fit(int& outputWidth, int& outputHeight) const;
    void OpenRenderer(bool waitVBlank);
    bool OpenWindowSurface();
    // Takes the path the probe's late report asks for, once it is in.
    void FollowProbe();
    void ShowFrame(bool whole);
    // The frame into the window's surface: all of it when `whole`, else the rows that changed.
    void DrawOnSurface(bool whole);
    void UploadChangedRows();
    void ShowGround();
    // The frame scaled up by the whole multiple `factor`, to be scaled smoothly to its place;
    // nullptr when it cannot be made, the frame shows as it is, or the frame's texture is scaled
    // smoothly itself.
    SDL_Texture* ScaledFrame(int factor, int placeWidth, int placeHeight);
    // Waits for the display's next refresh, where the renderer does not wait for it itself.
    void PaceLikeVBlank();
    bool PanelBeside() const { return panelBeside && panelBeside(); }

    SdlWindow& window_;
    PresentPath path_ = PresentPath::Renderer;
    bool provisional_ = false;  // on the window's surface until the probe reports
    bool open_ = false;
    bool waitVBlank_ = true;
    FrameScaler scaler_;
    SDL_Surface* surface_ = nullptr;  // the window's surface last drawn on
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* scaled_ = nullptr;
    int scaledFactor_ = 0;
    int width_ = 0, height_ = 0;
    bool software_ = false;        // SDL's software renderer, which scales on the processor
    bool redrawAll_ = true;        // the window shows something else than the last frame
    bool frameSmooth_ = false;     // the frame's texture itself is scaled smoothly
    bool frameInTexture_ = false;  // the texture, or the window's surface, holds a frame
    bool shownOnce_ = false;       // the window has shown a picture
    bool showAgain_ = false;
    bool exposed_ = false;  // the window system has shown the window
    // The display's refresh, by which presents are paced here where the renderer does not
    // wait for the vertical blank itself (the window's surface, SDL's software renderer) and
    // where a frame changed nothing; paceHere_ when every present is paced here.
    std::chrono::steady_clock::duration refreshPeriod_{};
    bool paceHere_ = false;
    std::chrono::steady_clock::time_point nextRefresh_{};
};

}  // namespace platform
