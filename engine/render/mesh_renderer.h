// Renderers draw something of their object with a material. Renderer is the base that cameras
// cull by bounds and layer; MeshRenderer draws the object's MeshFilter mesh.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/bounds.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/render/material.h"

namespace engine {

class Mesh;
namespace render_detail {
struct RendererRegistry;
}

class Renderer : public Behaviour {
    ENGINE_OBJECT(Renderer, Behaviour)
public:
    Ref<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;
    // Within one render queue, lower orders draw first.
    int sortingOrder = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("sharedMaterial", sharedMaterial);
        v("castShadows", castShadows);
        v("receiveShadows", receiveShadows);
        v("sortingOrder", sortingOrder);
    }

    // This renderer's own copy of its material, made on first use, so that changing it changes
    // no other object; assigning a shared material later drops the copy.
    Material* material();
    void SetMaterial(Material* m);
    void SetSharedMaterial(Material* m);
    // The material drawn: the own copy, else the shared one, else the default material.
    Material* drawnMaterial() const;

    // World-space bounds of what is drawn (empty bounds at the position when nothing is).
    virtual Bounds bounds() const = 0;
    // Whether any camera drew it in the last frame that was drawn.
    bool isVisible() const noexcept { return visibleFrame_ >= 0 && visibleFrame_ == lastDrawnFrame_; }

    void OnEnable() override;
    void OnDisable() override;

    // Enabled renderers of the running engine, in the order they were enabled.
    static std::vector<Renderer*> allRenderers();

    // The renderer's transform as a matrix (parents' scale and rotation included).
    Matrix4x4 localToWorldMatrix() const;

    // The drawing code marks what it drew.
    void MarkDrawn(int frame) noexcept { visibleFrame_ = frame; }
    static void SetLastDrawnFrame(int frame) noexcept { lastDrawnFrame_ = frame; }

private:
    friend struct render_detail::RendererRegistry;
    ObjectPtr<Material> instance_;
    int visibleFrame_ = -1;
    int registrySlot_ = -1;  // in the engine's list of enabled renderers
    static inline int lastDrawnFrame_ = -2;
};

class MeshRenderer : public Renderer {
    ENGINE_OBJECT(MeshRenderer, Renderer)
public:
    template <class V> void Reflect(V& v) { Super::Reflect(v); }

    // The MeshFilter's mesh on the same object; none without one.
    Mesh* mesh() const;
    Bounds bounds() const override;
};

}  // namespace engine
