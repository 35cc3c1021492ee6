/*
 * Runs a ring of reusable world labels. Show restarts the label at `next` and Tick ages, lifts and
 * fades it until its life is over, with `age` alone deciding whether a label is live.
 */
#include "app/hud/HitNumbers.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/WorldText.h"

namespace hud {

using namespace engine;

void HitNumbers::Build(int count, const HitNumbersLook& l, Transform* parent) {
    look = l;
    for (int i = 0; i < count; ++i) {
        GameObject& g = GameObject::Create("DamageNumber", parent);
        auto& wt = g.AddComponent<ui::WorldText>();
        wt.fontSize = look.fontSize;
        wt.font = "Bold";
        wt.color = Color::Clear();
        g.SetActive(false);
        // The huge starting age is past the life in the look, so Tick skips the label until Show
        // sets its age to zero.
        numbers.push_back({Handle<ui::WorldText>(&wt), {}, 1e9f});
    }
}

void HitNumbers::Show(Vector3 at, int amount, Color color) {
    if (numbers.empty()) return;
    Number& n = numbers[next];
    // Wraps round, so when all labels are live the one shown longest ago is taken over.
    next = (next + 1) % numbers.size();
    ui::WorldText* text = n.text.Get();
    if (!text) return;
    n.age = 0;
    n.at = at;
    text->text = std::to_string(amount);
    text->color = color;
    text->GetTransform().SetPosition(at);
    text->GetGameObject().SetActive(true);
}

void HitNumbers::Tick(float dt) {
    for (Number& n : numbers) {
        if (n.age > look.life) continue;
        n.age += dt;
        ui::WorldText* text = n.text.Get();
        if (!text) continue;
        if (n.age > look.life) {
            text->GetGameObject().SetActive(false);
            continue;
        }
        text->GetTransform().SetPosition(n.at + Vector3{0, n.age * look.rise, 0});
        const float fade = std::max(look.fade, 1e-3f);
        // With life 0.9 and fade 0.4, alpha stays 1 until age 0.5, is 0.5 at 0.7 and reaches 0 at
        // 0.9. The floor on `fade` prevents division by zero.
        text->color.a = 1.0f - std::max(0.0f, n.age - (look.life - fade)) / fade;
    }
}

}  // namespace hud
