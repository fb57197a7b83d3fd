#include "platform/sdl/ImGuiRenderer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>

#include "platform/sdl/ImGuiVersion.h"

namespace platform {

namespace {

// The atlas's texture on the renderer it was made for.
SDL_Texture* fontTexture = nullptr;

}  // namespace

// The vertices go to SDL as they are: position, texture place and colour are read in place
// through strides. The colour is four bytes red, green, blue, alpha, as SDL_Color.
static_assert(sizeof(ImDrawIdx) == 2 || sizeof(ImDrawIdx) == 4, "SDL takes indices of 2 or 4 bytes");
static_assert(sizeof(SDL_Color) == sizeof(ImU32), "a vertex colour is one SDL_Color");

void MakeImGuiFontTexture(SDL_Renderer* renderer)
{
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "quorvin_sdl_renderer";
    // Every draw command says where its vertices begin: lists past 65536 vertices need no
    // 32-bit indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    SDL_Texture* font =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (font) {
        SDL_UpdateTexture(font, nullptr, pixels, 4 * width);
        SDL_SetTextureBlendMode(font, SDL_BLENDMODE_BLEND);
    }
    // Without a texture the text shows as solid blocks, and the rest of the panel as before.
    // The atlas keeps its texture by id, which every release from 1.86 to 1.92 still takes this
    // way from a renderer that does not make the atlas's textures itself
    // (ImGuiBackendFlags_RendererHasTextures): the panel's fonts are baked once, at their sizes.
    fontTexture = font;
    io.Fonts->SetTexID(imguiversion::TextureId(font));
}

void FreeImGuiFontTexture()
{
    ImGuiIO& io = ImGui::GetIO();
    if (fontTexture)
        SDL_DestroyTexture(fontTexture);
    fontTexture = nullptr;
    io.Fonts->SetTexID(imguiversion::TextureId(nullptr));
    io.BackendRendererName = nullptr;
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
}

void DrawImGuiDrawData(const ImDrawData& data, SDL_Renderer* renderer)
{
    // The toolkit works in window coordinates. Where the renderer's output has more pixels than
    // the window and no scale of its own, SDL scales the triangles and the clip rectangles
    // alike; a scale that is set already covers the difference.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    const bool rescale = scaleX == 1 && scaleY == 1 &&
                         (data.FramebufferScale.x != 1 || data.FramebufferScale.y != 1);
    const float width = data.DisplaySize.x, height = data.DisplaySize.y;
    if (data.CmdListsCount == 0 || width <= 0 || height <= 0)
        return;

    SDL_Rect viewport, clip;
    SDL_RenderGetViewport(renderer, &viewport);
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    SDL_RenderGetClipRect(renderer, &clip);
    SDL_RenderSetViewport(renderer, nullptr);
    if (rescale)
        SDL_RenderSetScale(renderer, data.FramebufferScale.x, data.FramebufferScale.y);

    const ImVec2 origin = data.DisplayPos;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        const ImDrawVert* vertices = list.VtxBuffer.Data;
        const ImDrawIdx* indices = list.IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // This callback asks for the state a draw starts from, which is ours already.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(&list, &cmd);
                continue;
            }
            // Whole pixels, cut to the display; an empty rectangle draws nothing.
            const float left = std::max(cmd.ClipRect.x - origin.x, 0.0f);
            const float top = std::max(cmd.ClipRect.y - origin.y, 0.0f);
            const float right = std::min(cmd.ClipRect.z - origin.x, width);
            const float bottom = std::min(cmd.ClipRect.w - origin.y, height);
            if (right <= left || bottom <= top)
                continue;
            const SDL_Rect rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                                static_cast<int>(bottom - top)};
            SDL_RenderSetClipRect(renderer, &rect);
            const ImDrawVert* first = vertices + cmd.VtxOffset;
            const char* base = reinterpret_cast<const char*>(first);
            SDL_RenderGeometryRaw(renderer, imguiversion::TextureOf(cmd.GetTexID()),
                                  reinterpret_cast<const float*>(base + offsetof(ImDrawVert, pos)),
                                  sizeof(ImDrawVert),
                                  reinterpret_cast<const SDL_Color*>(base + offsetof(ImDrawVert, col)),
                                  sizeof(ImDrawVert), reinterpret_cast<const float*>(base + offsetof(ImDrawVert, uv)),
                                  sizeof(ImDrawVert), list.VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                                  indices + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
        }
    }

    if (rescale)
        SDL_RenderSetScale(renderer, scaleX, scaleY);
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
}

namespace {

void Digest(unsigned long long& digest, const void* bytes, std::size_t size)
{
    // FNV-1a.
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        digest = (digest ^ b[i]) * 0x100000001B3ull;
}

}  // namespace

unsigned long long DigestOfImGuiDrawData(const ImDrawData& data, float* left)
{
    unsigned long long digest = 0xCBF29CE484222325ull;
    float reach = data.DisplayPos.x + data.DisplaySize.x;
    Digest(digest, &data.DisplayPos, sizeof data.DisplayPos);
    Digest(digest, &data.DisplaySize, sizeof data.DisplaySize);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        Digest(digest, list->VtxBuffer.Data, static_cast<std::size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        Digest(digest, list->IdxBuffer.Data, static_cast<std::size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            Digest(digest, &cmd.ClipRect, sizeof cmd.ClipRect);
            Digest(digest, &cmd.ElemCount, sizeof cmd.ElemCount);
            Digest(digest, &cmd.IdxOffset, sizeof cmd.IdxOffset);
            Digest(digest, &cmd.VtxOffset, sizeof cmd.VtxOffset);
        }
        for (const ImDrawVert& v : list->VtxBuffer)
            reach = std::min(reach, v.pos.x);
    }
    if (left)
        *left = reach;
    return digest;
}

}  // namespace platform
