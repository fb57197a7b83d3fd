#pragma once

struct SDL_Renderer;
struct ImDrawData;

namespace platform {

// Dear ImGui's draw lists drawn by SDL's own renderer, as triangles with SDL_RenderGeometry.
// The toolkit's font atlas is one texture of one renderer at a time, and its draw lists name it
// by the atlas's texture id: make it before the first frame on a renderer, free it before that
// renderer goes.
void MakeImGuiFontTexture(SDL_Renderer* renderer);
void FreeImGuiFontTexture();
// The frame the toolkit has just rendered, onto the renderer's current target. The renderer's
// viewport, clip rectangle and scale are as before afterwards.
void DrawImGuiDrawData(const ImDrawData& data, SDL_Renderer* renderer);
// A digest of what the frame draws (its vertices, indices and commands): two frames with the
// same digest draw the same picture. `left` is the leftmost of its vertices.
unsigned long long DigestOfImGuiDrawData(const ImDrawData& data, float* left = nullptr);

}  // namespace platform
