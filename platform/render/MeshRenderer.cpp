/*
 * Registers the renderer's authored fields by name; `mesh` is left out, so it can only be set in
 * code.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/templates/Registry.h"

namespace engine {

void MeshRenderer::Register() {
    Registry::Type<MeshRenderer>("MeshRenderer")
        .Field("primitive", &MeshRenderer::primitive)
        .Field("sharedMaterial", &MeshRenderer::sharedMaterial)
        .Field("shadowRadius", &MeshRenderer::shadowRadius);
}

}  // namespace engine
