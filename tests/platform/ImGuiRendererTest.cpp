#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <functional>

#include "platform/sdl/ImGuiRenderer.h"

namespace {

// A toolkit context drawn by SDL's software renderer into a surface the test reads, with no
// window and no platform backend: the display's size and scale are set by hand.
class Canvas {
public:
    // A display of width x height in the toolkit's units, `scale` output pixels to each.
    Canvas(int width, int height, float scale) : width_(width), height_(height), scale_(scale)
    {
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width * scale),
                                                  static_cast<int>(height * scale), 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer)
            platform::MakeImGuiFontTexture(renderer);
    }
    ~Canvas()
    {
        if (renderer) {
            platform::FreeImGuiFontTexture();
            SDL_DestroyRenderer(renderer);
        }
        ImGui::DestroyContext();
        SDL_FreeSurface(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // One toolkit frame on black; `draw` adds to the foreground list.
    void Frame(const std::function<void(ImDrawList&)>& draw)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
        io.DisplayFramebufferScale = ImVec2(scale_, scale_);
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        draw(*ImGui::GetForegroundDrawList());
        ImGui::Render();
        platform::DrawImGuiDrawData(*ImGui::GetDrawData(), renderer);
    }

    SDL_Color At(int x, int y) const
    {
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        SDL_Color c;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

    SDL_Renderer* renderer = nullptr;

private:
    int width_, height_;
    float scale_;
    SDL_Surface* surface_ = nullptr;
};

void RedSquare(ImDrawList& list) { list.AddRectFilled(ImVec2(4, 4), ImVec2(36, 36), IM_COL32(255, 0, 0, 255)); }

TEST(ImGuiRenderer, FillsInsideTheClipRectangleAtTheFramebuffersScale)
{
    struct Case {
        const char* what;
        float scale;
        ImVec2 clipMin, clipMax;  // in the toolkit's units
        SDL_Point lit[2], dark[3];  // output pixels
    };
    // The red square from (4, 4) to (36, 36) in a display of 40 x 40.
    const Case cases[] = {
        {"unclipped", 1, {0, 0}, {40, 40}, {{5, 5}, {34, 34}}, {{2, 2}, {37, 20}, {20, 38}}},
        {"clipped", 1, {10, 10}, {20, 20}, {{11, 11}, {18, 18}}, {{6, 6}, {22, 15}, {15, 30}}},
        {"twice the pixels", 2, {0, 0}, {40, 40}, {{9, 9}, {70, 70}}, {{6, 6}, {74, 40}, {40, 76}}},
        {"twice the pixels, clipped", 2, {10, 10}, {20, 20}, {{21, 21}, {38, 38}}, {{18, 30}, {42, 30}, {30, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(40, 40, c.scale);
        ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
        canvas.Frame([&](ImDrawList& list) {
            list.PushClipRect(c.clipMin, c.clipMax);
            RedSquare(list);
            list.PopClipRect();
        });
        for (SDL_Point p : c.lit) {
            EXPECT_EQ(canvas.At(p.x, p.y).r, 255) << p.x << "," << p.y;
            EXPECT_EQ(canvas.At(p.x, p.y).g, 0) << p.x << "," << p.y;
        }
        for (SDL_Point p : c.dark)
            EXPECT_EQ(canvas.At(p.x, p.y).r, 0) << p.x << "," << p.y;
    }
}

TEST(ImGuiRenderer, TextComesFromTheFontTextureInItsVertexColour)
{
    Canvas canvas(60, 20, 1);
    ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
    canvas.Frame([](ImDrawList& list) { list.AddText(ImVec2(2, 2), IM_COL32(0, 255, 0, 255), "WWW"); });
    // The strokes of the glyphs, not the solid blocks of their quads drawn without the atlas: a
    // row across the three letters crosses at least two strokes of each.
    int most = 0, other = 0;
    for (int y = 0; y < 20; ++y) {
        int strokes = 0;
        bool lit = false;
        for (int x = 0; x < 60; ++x) {
            const SDL_Color c = canvas.At(x, y);
            strokes += c.g > 128 && !lit;
            lit = c.g > 128;
            other += c.r > 0 || c.b > 0;
        }
        most = std::max(most, strokes);
    }
    EXPECT_GE(most, 6);
    EXPECT_EQ(other, 0);
}

TEST(ImGuiRenderer, DrawsOverTheWholeDisplayAndLeavesTheRendererAsItWas)
{
    const SDL_Rect clip{1, 2, 3, 4}, viewport{0, 0, 30, 30};
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Canvas canvas(40, 40, scale);
        ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
        SDL_RenderSetViewport(canvas.renderer, &viewport);
        SDL_RenderSetClipRect(canvas.renderer, &clip);
        canvas.Frame(RedSquare);
        EXPECT_EQ(canvas.At(static_cast<int>(34 * scale), static_cast<int>(34 * scale)).r, 255);
        SDL_Rect after;
        SDL_RenderGetClipRect(canvas.renderer, &after);
        EXPECT_TRUE(SDL_RenderIsClipEnabled(canvas.renderer));
        EXPECT_TRUE(SDL_RectEquals(&after, &clip));
        SDL_RenderGetViewport(canvas.renderer, &after);
        EXPECT_TRUE(SDL_RectEquals(&after, &viewport));
        float sx = 0, sy = 0;
        SDL_RenderGetScale(canvas.renderer, &sx, &sy);
        EXPECT_EQ(sx, 1);
        EXPECT_EQ(sy, 1);
    }
}

}  // namespace
