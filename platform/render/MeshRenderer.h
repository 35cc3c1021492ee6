#pragma once
// Draws one of the primitive meshes (or a mesh made in code) with a material.

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    const char* TypeName() const override { return "MeshRenderer"; }
    PrimitiveType primitive = PrimitiveType::Box;
    // A mesh made in code; when set it is drawn instead of the primitive.
    std::shared_ptr<const Mesh> mesh;

    const Mesh& DrawMesh() const { return mesh ? *mesh : *Mesh::Primitive(primitive); }
    static void Register();
};

}  // namespace engine
