/*
 * Decides whether frames go through SDL's renderer or are scaled on the processor into the
 * window's surface, from a report on SDL's first choice of renderer. The report is made in a
 * forked child, which starts SDL's video on a hidden window and writes three newline-ended lines
 * into a pipe: name, 1 or 0 for accelerated, and GL_RENDERER. RendererProbe gathers those bytes
 * without blocking through Done or WaitDone, parses them with ParseRendererReport once the pipe
 * ends, and reaps the child in Finish. Start has to come before SDL starts in this process;
 * ChoosePresentPath and PreferXWayland then read the report.
 */
#include "platform/sdl/SdlRasteriser.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/AsciiCase.h"

namespace platform {

namespace {

// A substring search that ignores case, trying each start position; an empty part matches at
// position 0.
bool Contains(std::string_view text, std::string_view part)
{
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (SameIgnoringCase(text.substr(i, part.size()), part))
            return true;
    return false;
}

// In the child: SDL's first choice of renderer on a hidden window, as three lines.
std::string MakeReport()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return {};
    SDL_Window* window = SDL_CreateWindow("renderer probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    // Index -1 takes SDL's first renderer that starts, which is the choice the report describes.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0)
        return {};
    std::string gl;
    using GetString = const unsigned char* (*)(unsigned);
    // Only a renderer that made a GL context has a GL_RENDERER; otherwise the third line stays
    // empty.
    if (SDL_GL_GetCurrentContext())
        if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* name = getString(0x1F01 /* GL_RENDERER */))
                gl = reinterpret_cast<const char*>(name);
    // Every line, the last one too, ends in a newline, because the parser refuses anything with
    // fewer than three.
    return std::string(info.name) + "\n" + ((info.flags & SDL_RENDERER_ACCELERATED) ? "1" : "0") + "\n" + gl + "\n";
}

}  // namespace

bool NamesSoftwareRasteriser(std::string_view glRenderer)
{
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (Contains(glRenderer, name))
            return true;
    return false;
}

PresentPath ChoosePresentPath(std::string_view askedDriver, const std::optional<RendererReport>& report)
{
    if (!askedDriver.empty())
        return SameIgnoringCase(askedDriver, "software") ? PresentPath::WindowSurface : PresentPath::Renderer;
    // For example, a report of {"opengl", accelerated, "llvmpipe ..."} chooses WindowSurface
    // despite the accelerated flag.
    if (!report || !report->accelerated || NamesSoftwareRasteriser(report->glRenderer))
        return PresentPath::WindowSurface;
    return PresentPath::Renderer;
}

bool PreferXWayland(const VideoSession& session, const std::optional<RendererReport>& report)
{
    // Without a report nothing is known of the drawing, and the session's own choice stays.
    return session.WorthAsking() && report && ChoosePresentPath("", report) == PresentPath::WindowSurface;
}

std::optional<RendererReport> ParseRendererReport(std::string_view lines)
{
    std::string_view field[3];
    // A report cut short, or empty because MakeReport failed, runs out of newlines here and gives
    // nullopt.
    for (std::string_view& f : field) {
        const std::size_t end = lines.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        f = lines.substr(0, end);
        lines.remove_prefix(end + 1);
    }
    if (field[0].empty() || (field[1] != "0" && field[1] != "1"))
        return std::nullopt;
    return RendererReport{std::string(field[0]), field[1] == "1", std::string(field[2])};
}

void RendererProbe::Start(bool videoShowsNothing)
{
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // Once started or ended, Start does nothing more, so at most one child is forked.
    if (pid_ > 0 || done_ || videoShowsNothing || (asked && *asked))
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    // Forked before SDL starts in this process and before it has any other thread, so that the
    // child is a plain copy that may start SDL of its own.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        // The graphics libraries' own complaints are not the game's.
        const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // If /dev/null cannot be opened, the child's output stays where it was.
        if (quiet >= 0) {
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
        }
        const std::string report = MakeReport();
        [[maybe_unused]] const ssize_t n = ::write(ends[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    // If the fork failed there is no child: the probe counts as done with no report, so Done
    // returns true at once.
    if (pid < 0) {
        ::close(ends[0]);
        done_ = true;
        return;
    }
    pid_ = pid;
    pipe_ = ends[0];
}

bool RendererProbe::Done()
{
    if (done_ || pid_ <= 0)
        return true;
    for (;;) {
        pollfd p{pipe_, POLLIN, 0};
        // If nothing can be read yet, or poll fails, this returns false without waiting.
        if (::poll(&p, 1, 0) <= 0)
            return false;
        char buffer[256];
        const ssize_t n = ::read(pipe_, buffer, sizeof buffer);
        if (n > 0) {
            received_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        // A read of 0 is the pipe's end, which comes once the child exits, since the parent closed
        // its own write end. Any read error other than EINTR also ends the probe here.
        if (n < 0 && errno == EINTR)
            continue;
        // The child has written all it will.
        report_ = ParseRendererReport(received_);
        Finish();
        return true;
    }
}

bool RendererProbe::WaitDone(int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{pipe_, POLLIN, 0};
        // Sleeps until the pipe is readable or the time left runs out; Done then reads and checks
        // again.
        if (::poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

void RendererProbe::Finish()
{
    if (pipe_ >= 0)
        ::close(pipe_);
    pipe_ = -1;
    if (pid_ > 0) {
        // Ends by itself once it wrote; one that hangs in a driver is not waited for.
        if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_ = -1;
    done_ = true;
}

RendererProbe::~RendererProbe()
{
    if (pid_ > 0)
        Finish();
}

}  // namespace platform
