#pragma once
// Draws the interface over a rendered picture: world-space labels at their projected points,
// then every canvas (images with fills and nine-slice panels, texts through the font library).
// Rendered texts are cached by font, size and string, and a text unused for a while is dropped,
// so a steady frame renders no glyphs.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace engine {

namespace detail {
struct UiPiece;
}

class UiPainter {
public:
    // The interface (world labels at the camera's projected points, then every canvas) as
    // pieces of work for a picture of this size, in draw order; the pieces name `target`
    // (none: only recorded, for another rasteriser). The text pictures they read stay valid
    // until EndFrame.
    static void Record(int width, int height, const Camera* worldCamera,
                       std::vector<detail::UiPiece>& pieces, RenderTexture* target = nullptr);
    // Draws recorded pieces (recorded with a target) on the rows [y0, y1) of their target;
    // rows apart may be drawn at once on different threads.
    static void PaintRows(const std::vector<detail::UiPiece>& pieces, int y0, int y1);
    // Drops texts unused for a while, once a frame's pieces are drawn.
    static void EndFrame();
    // Pixel size of a text as the painter renders it (white on clear), for layout checks.
    // {0, 0} when the font cannot be opened.
    static void RenderedSize(const std::string& font, int pixelSize, std::string_view utf8,
                             int& width, int& height);
    static size_t CachedTexts();
    // Drops every cached text and closes the fonts (tests, shutdown).
    static void Shutdown();
};

}  // namespace engine
