#include <algorithm>

#include "core/GameClock.h"
#include "core/Screen.h"
#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Mouse.h"
#include "platform/Sound.h"

namespace {

// The window only sends codes below 256; anything else would index past the key arrays.
bool IsKeyCode(std::uint16_t key) { return key < KeyCodeCount; }

std::int32_t Now() { return GameClock ? GameClock->GameTime : 0; }

// Game time wraps like any 32-bit count; a repeat delay must not overflow it.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

CScreenDX::CScreenDX() = default;

CScreenDX::~CScreenDX()
{
    // The sound list keeps a pointer to the output; it must not outlive the output holding it.
    if (WaveList && DXSound)
        WaveList->Prepare(nullptr);
    platform::Application& app = platform::GetApplication();
    if (app.sound == DXSound.get())
        app.sound = nullptr;
}

void CScreenDX::Init(platform::Display* display, platform::PictureList* imageList, platform::SoundList* waveList,
                     platform::Mouse* input)
{
    ResetKeyRepeat();
    ClearKeyEdges();
    DXDraw = display;
    ImageList = imageList;
    WaveList = waveList;
    DXInput = input;
    DXSound = platform::GetBackend().OpenMixer();
    // The message loop looks after the output between frames, and while none run.
    platform::GetApplication().sound = DXSound.get();
    if (WaveList)
        WaveList->Prepare(DXSound.get());
}

platform::Surface* CScreenDX::BackSurface() const { return DXDraw ? &DXDraw->Back() : nullptr; }

void CScreenDX::BeginFrame()
{
    const std::uint32_t now = platform::GetClock().TickCount();
    if (LastFrameTick == 0) {
        FrameFactor = 0;
    } else {
        // The tick count wraps; the product is a 32-bit one, as the frame timing always was.
        const std::uint32_t elapsed = now - LastFrameTick;
        const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(FramesPerSecond) * elapsed);
        // A frame after a long gap (focus elsewhere, a hitch of the machine) moves the game by
        // no more than a 100 ms frame: the ball would otherwise take sub-steps through walls and
        // the time the player could not act would drain at once. Below 10 frames per second the
        // game slows down instead.
        FrameFactor = std::min(product / 1000.0, MaxFrameFactor);
    }
    LastFrameTick = now;
    for (int b = 0; b < 4; ++b)
        MouseLatch[b] = DXInput && DXInput->Button(b);
    PollInput();
}

void CScreenDX::Clear()
{
    if (DXDraw)
        DXDraw->Back().Fill(0);
}

void CScreenDX::Fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (DXDraw)
        DXDraw->Back().Fill(platform::Surface::MapRGB(red, green, blue));
}

void CScreenDX::ClearBoth()
{
    if (!DXDraw)
        return;
    DXDraw->Back().Fill(0);
    DXDraw->Front().Fill(0);
}

std::int32_t CScreenDX::MouseDeltaX() const { return DXInput ? DXInput->X() : 0; }

std::int32_t CScreenDX::MouseDeltaY() const { return DXInput ? DXInput->Y() : 0; }

void CScreenDX::ClearKeyEdges() { std::fill(std::begin(KeyPressed), std::end(KeyPressed), false); }

void CScreenDX::KeyDown(std::uint16_t key)
{
    if (!IsKeyCode(key))
        return;
    const std::int32_t gate = KeyRepeatAt[key];
    if (KeyPressed[key] || gate <= 0 || gate > Now())
        return;
    KeyPressed[key] = true;
    KeyRepeatAt[key] = 0;
    // A full ring keeps the keys already waiting: writing on would make the ring read as empty
    // and lose all of them.
    const std::int32_t next = (KeyQueueWrite + 1) % KeyQueueSize;
    if (next == KeyQueueRead)
        return;
    KeyQueue[KeyQueueWrite] = static_cast<std::uint8_t>(key & 0xFF);
    KeyQueueWrite = next;
}

void CScreenDX::KeyUp(std::uint16_t key)
{
    if (IsKeyCode(key))
        KeyRepeatAt[key] = 1;
}

bool CScreenDX::ConsumeKey(std::uint16_t key)
{
    if (!IsKeyCode(key))
        return false;
    const bool pressed = KeyPressed[key];
    KeyPressed[key] = false;
    return pressed;
}

void CScreenDX::SetKeyRepeat(std::uint16_t key, std::int32_t delay)
{
    if (IsKeyCode(key))
        KeyRepeatAt[key] = WrappingAdd(Now(), delay);
}

void CScreenDX::ResetKeyRepeat() { std::fill(std::begin(KeyRepeatAt), std::end(KeyRepeatAt), 1); }

std::uint8_t CScreenDX::ReadQueuedKey()
{
    if (KeyQueueRead == KeyQueueWrite)
        return 0;
    const std::uint8_t key = KeyQueue[KeyQueueRead];
    KeyQueueRead = (KeyQueueRead + 1) % KeyQueueSize;
    return key;
}

void CScreenDX::ClearKeyQueue()
{
    KeyQueueRead = 0;
    KeyQueueWrite = 0;
}

bool CScreenDX::MouseClicked(std::int32_t button)
{
    if (button < 0 || button >= 4 || MouseLatch[button])
        return false;
    const bool down = DXInput && DXInput->Button(button);
    if (down)
        MouseLatch[button] = true;
    return down;
}

void CScreenDX::PollInput()
{
    if (DXInput)
        DXInput->Update();
}
