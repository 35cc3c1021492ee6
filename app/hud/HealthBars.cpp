/*
 * Keeps a fixed pool of bar elements and deals them out afresh each frame. Build fills the pool
 * with hidden bars, Show takes the next one through the shared index `used`, and End hides those
 * from `used` onwards. Begin has to reset that index before the frame's first Show.
 */
#include "app/hud/HealthBars.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Elements.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hud {

using namespace engine;

void HealthBars::Build(GameObject& parent, int count, Color back) {
    for (int i = 0; i < count; ++i) {
        GameObject& b = ui::CreateElement("HealthBar", parent);
        ui::RectTransform& rt = ui::RectOf(b);
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0.5f, 0});
        rt.SetSizeDelta({104, kHeight});
        auto& backImage = b.AddComponent<ui::Image>();
        backImage.sprite = "Bar";
        backImage.color = back;
        backImage.type = ui::ImageType::Sliced;
        backImage.raycastTarget = false;
        GameObject& f = ui::CreateElement("Fill", b);
        ui::RectTransform& frt = ui::RectOf(f);
        frt.SetAnchors({0, 0}, {1, 1});
        // The fill stretches with its parent and stays 6 units smaller each way: a 104 by 20 back
        // gives 98 by 14, and a width set later in Show carries over by itself.
        frt.SetSizeDelta({-6, -6});
        auto& fill = f.AddComponent<ui::Image>();
        fill.sprite = "Bar";
        fill.type = ui::ImageType::Filled;
        fill.fillMethod = ui::FillMethod::Horizontal;
        fill.raycastTarget = false;
        b.SetActive(false);
        bars.push_back({Handle<ui::RectTransform>(&rt), Handle<ui::Image>(&fill)});
    }
}

bool HealthBars::Show(Vector2 screenPoint, float fill, Color color, float width) {
    if (used >= bars.size()) return false;
    // The slot is spent even if its element is gone and the call returns false, so the next call
    // moves on to the following bar.
    Bar& bar = bars[used++];
    ui::RectTransform* rect = bar.rect.Get();
    ui::Image* image = bar.fill.Get();
    if (!rect || !image) return false;
    if (!rect->GetGameObject().ActiveSelf()) rect->GetGameObject().SetActive(true);
    if (rect->SizeDelta().x != width) rect->SetSizeDelta({width, kHeight});
    rect->SetScreenPosition(screenPoint);
    image->color = color;
    image->SetFillAmount(fill);
    return true;
}

void HealthBars::End() {
    // With 8 bars and 3 shown, this hides indices 3 to 7.
    for (size_t i = used; i < bars.size(); ++i)
        if (ui::RectTransform* rect = bars[i].rect.Get(); rect && rect->GetGameObject().ActiveSelf())
            rect->GetGameObject().SetActive(false);
}

}  // namespace hud
