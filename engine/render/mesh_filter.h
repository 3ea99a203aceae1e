// Which mesh an object shows: a mesh asset (a glTF file) or one of the built-in primitives.
#pragma once

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
    ENGINE_OBJECT(MeshFilter, Component)
public:
    // The mesh asset wins over the primitive when both are set.
    Ref<Mesh> mesh;
    PrimitiveType primitive = PrimitiveType::None;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("mesh", mesh);
        v("primitive", primitive);
    }

    // What is drawn; none when neither is set (or the asset is gone).
    Mesh* sharedMesh() const;
    void SetSharedMesh(Mesh* m) { mesh = m; }
};

// A new object named after the primitive, with a MeshFilter and a MeshRenderer.
GameObject* CreatePrimitive(PrimitiveType type);

}  // namespace engine
