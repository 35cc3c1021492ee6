#pragma once
// The few interface pieces the battle screens build by hand: a sliced image and a one-line label
// placed by anchors.

#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine

namespace hud {

engine::ui::Image& Img(engine::GameObject& parent, const char* name, const char* sprite,
                       engine::Color c, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                       engine::Vector2 pivot, engine::Vector2 pos, engine::Vector2 size);

engine::ui::Text& Label(engine::GameObject& parent, const char* name, const std::string& text,
                        int size, engine::Color c, engine::ui::TextAnchor align,
                        engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pos,
                        engine::Vector2 sizeDelta, const char* font = "Bold");

}  // namespace hud
