#include "platform/render/FrameRenderer.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sprites.h"
#include "platform/render/UiPainter.h"
#include "platform/render/detail/Raster.h"
#include "platform/templates/Registry.h"

namespace engine {

namespace {

// The fall-off of the vignette, kept for one size and strength.
struct Vignette {
    std::vector<uint16_t> factors;
    int fw = 0, fh = 0;
    float fs = -1;
};

// Multiplies the picture by a fall-off towards the corners.
void ApplyVignette(Vignette& v, RenderTexture& t, float strength) {
    std::vector<uint16_t>& factors = v.factors;
    int &fw = v.fw, &fh = v.fh;
    float& fs = v.fs;
    int w = t.Width(), h = t.Height();
    if (w != fw || h != fh || strength != fs) {
        factors.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / w * 2 - 1,
                      dy = (static_cast<float>(y) + 0.5f) / h * 2 - 1;
                float r2 = (dx * dx + dy * dy) * 0.5f;
                float k = 1.0f - strength * r2 * r2 * 1.6f;
                factors[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    static_cast<uint16_t>(Mathf::Clamp01(k) * 256.0f);
            }
        fw = w;
        fh = h;
        fs = strength;
    }
    uint32_t* px = t.Pixels();
    const uint16_t* fk = factors.data();
    detail::ForBands(h, [&](int y0, int y1) {
        const size_t end = static_cast<size_t>(y1) * static_cast<size_t>(w);
        for (size_t i = static_cast<size_t>(y0) * static_cast<size_t>(w); i < end; ++i) {
            uint32_t p = px[i], k = fk[i];
            uint32_t r = (((p >> 16) & 255) * k) >> 8, g = (((p >> 8) & 255) * k) >> 8,
                     b = ((p & 255) * k) >> 8;
            px[i] = (p & 0xFF000000u) | r << 16 | g << 8 | b;
        }
    });
}

}  // namespace

void FrameRenderer::RegisterTypes() {
    if (Registry::Find<Material>()) return;
    Material::Register();
    MeshRenderer::Register();
    Camera::Register();
    Light::Register();
}

void FrameRenderer::Setup() {
    RegisterTypes();
    if (Resources::Exists(RenderSettings::DefaultPath)) {
        Json j = Resources::LoadJson(RenderSettings::DefaultPath);
        RenderSettings::Load(j, RenderSettings::DefaultPath);
        Sprites::Load(j, RenderSettings::DefaultPath);
    }
}

struct FrameRenderer::State {
    SceneRenderer scene;
    std::vector<Camera*> targets;
    Vignette vignette;
};

FrameRenderer::FrameRenderer() : state_(std::make_unique<State>()) {}
FrameRenderer::~FrameRenderer() = default;

RenderStats FrameRenderer::RenderFrame(RenderTexture& screen) {
    thread_local FrameRenderer renderer;
    return renderer.Render(screen);
}

RenderStats FrameRenderer::Render(RenderTexture& screen) {
    if (drawing_) {
        FrameRenderer inner;
        return inner.Render(screen);
    }
    drawing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{drawing_};
    std::vector<Camera*>& targets = state_->targets;
    targets.clear();
    for (Camera* c : Camera::Live())
        if (c->targetTexture) targets.push_back(c);
    // By depth, equal depths in list order: an insertion sort, as a stable sort would need
    // scratch memory and there are only a few of them.
    for (size_t i = 1; i < targets.size(); ++i)
        for (size_t j = i; j > 0 && targets[j]->depth < targets[j - 1]->depth; --j)
            std::swap(targets[j], targets[j - 1]);
    RenderStats total;
    for (Camera* c : targets) {
        RenderStats s = state_->scene.Render(*c, *c->targetTexture);
        total.objects += s.objects;
        total.triangles += s.triangles;
    }
    Camera* main = Camera::Main();
    if (main) {
        RenderStats s = state_->scene.Render(*main, screen);
        total.objects += s.objects;
        total.triangles += s.triangles;
        if (RenderSettings::vignette > 0) ApplyVignette(state_->vignette, screen, RenderSettings::vignette);
    } else {
        screen.Clear(Color::Black());
        screen.ClearDepth();
    }
    UiPainter::Paint(screen, main);
    screen.MarkRendered();
    return total;
}

bool FrameRenderer::SaveScreenshot(const std::string& path) {
    RenderTexture screen(Screen::Width(), Screen::Height());
    RenderFrame(screen);
    if (!screen.SavePng(path)) return false;
    Log::Info("screenshot written to " + path);
    return true;
}

}  // namespace engine
