/*
 * Keeps the line in the shared live list while enabled; destruction removes it too.
 */
#include "platform/animation/LineRenderer.h"

namespace engine {

LineRenderer::~LineRenderer() {
    live_.Remove(this, liveSlot_);
}

void LineRenderer::OnEnable() {
    live_.Add(this, liveSlot_);
}

void LineRenderer::OnDisable() {
    live_.Remove(this, liveSlot_);
}

}  // namespace engine
