// Renderer registration, materials and bounds; renderers answer visibility bounds for their object.
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/visibility.h"
#include "engine/serialization/asset_file.h"

namespace engine {

// Keeps track of enabled renderers and works out what each one draws, where and with which
// material. Enabling appends a renderer to the current engine's registry and stores its index,
// which disabling uses to empty that slot; allRenderers() walks the list and skips the gaps. The
// registry also answers visibility queries by joining the bounds of an object's active renderers.
// A renderer's own material instance comes before its shared material, and that before the
// default.
ENGINE_DEFINE_TYPE(Renderer, "Renderer") {}
ENGINE_DEFINE_TYPE(MeshRenderer, "MeshRenderer") {}
ENGINE_DEFINE_TYPE(MeshFilter, "MeshFilter") {}

namespace render_detail {

// Above colliders: what is drawn decides what is seen.
constexpr int RENDERER_BOUNDS_PRIORITY = 10;

struct RendererRegistry {
    explicit RendererRegistry(Engine&) {
        providerKey = Visibility::AddBoundsProvider(
            [](const GameObject& go, Bounds& out) {
                bool any = false;
                for (Renderer* r : go.GetComponents<Renderer>()) {
                    if (!r->isActiveAndEnabled()) continue;
                    Bounds b = r->bounds();
                    if (any) {
                        out.Encapsulate(b);
                    } else {
                        // The first box replaces whatever the caller left in out; joining it would
                        // let that old value widen the result. With no active renderer out stays
                        // untouched and the answer is false.
                        out = b;
                        any = true;
                    }
                }
                return any;
            },
            RENDERER_BOUNDS_PRIORITY);
    }
    // In the order of enabling; a disabled renderer leaves an empty slot (found by its stored
    // index, so that disabling is constant time), squeezed out once they are half the list.
    std::vector<Ref<Renderer>> enabled;
    size_t holes = 0;
    int providerKey = 0;

    // Closes the gaps while keeping the order, and drops renderers that no longer exist. Each
    // survivor's stored index must be rewritten too: in [A, empty, C], C moves to slot 1 and has
    // to remember 1.
    void Compact() {
        size_t kept = 0;
        for (Ref<Renderer>& ref : enabled) {
            Renderer* r = ref.Get();
            if (!r) continue;
            r->registrySlot_ = static_cast<int>(kept);
            if (&enabled[kept] != &ref) enabled[kept] = std::move(ref);
            kept += 1;
        }
        enabled.resize(kept);
        holes = 0;
    }
};

}  // namespace render_detail

using render_detail::RendererRegistry;

Mesh* MeshFilter::sharedMesh() const {
    if (Mesh* m = mesh.Get()) return m;
    return Mesh::Primitive(primitive);
}

GameObject* CreatePrimitive(PrimitiveType type) {
    Mesh* m = Mesh::Primitive(type);
    // PrimitiveType::None has no mesh; the object then gets the plain name but still both
    // components.
    GameObject* go = GameObject::Create(m ? m->name : "GameObject");
    go->AddComponent<MeshFilter>()->primitive = type;
    go->AddComponent<MeshRenderer>();
    return go;
}

// Makes a private copy on the first call, so changing the result leaves other users of the shared
// material alone. From then on the copy is what is drawn, until SetMaterial() or
// SetSharedMaterial() drops it.
Material* Renderer::material() {
    if (!instance_) {
        Material* source = sharedMaterial.Get();
        if (!source) source = Material::Default();
        ObjectPtr<Object> copy = CopyAsset(*source);
        instance_ = ObjectPtr<Material>(dynamic_cast<Material*>(copy.get()));
        if (instance_) instance_->name = source->name + " (Instance)";
    }
    return instance_.get();
}

// Uses m itself as the instance, without copying; null goes back to the shared material.
void Renderer::SetMaterial(Material* m) {
    instance_.reset();
    if (m) instance_ = ObjectPtr<Material>(m);
}

void Renderer::SetSharedMaterial(Material* m) {
    sharedMaterial = m;
    // A leftover instance would hide the new shared material.
    instance_.reset();
}

// Picks the material without creating an instance, unlike material(), so drawing does not cause
// copies.
Material* Renderer::drawnMaterial() const {
    if (instance_) return instance_.get();
    if (Material* m = sharedMaterial.Get()) return m;
    return Material::Default();
}

void Renderer::OnEnable() {
    if (RendererRegistry* reg = CurrentLocal<RendererRegistry>()) {
        registrySlot_ = static_cast<int>(reg->enabled.size());
        reg->enabled.emplace_back(this);
    }
}

void Renderer::OnDisable() {
    RendererRegistry* reg = FindCurrentLocal<RendererRegistry>();
    if (!reg) return;
    // A renderer with no slot holds -1, which becomes a huge number here, fails the range check
    // below and leads to the search.
    const size_t slot = static_cast<size_t>(registrySlot_);
    registrySlot_ = -1;
    // The index alone is not proof: it may belong to another engine's list, where the same slot
    // holds a different renderer.
    if (slot < reg->enabled.size() && reg->enabled[slot].SameObject(this)) {
        reg->enabled[slot] = Ref<Renderer>();
        reg->holes += 1;
    } else {
        // Enabled under another engine: look for it.
        std::erase_if(reg->enabled, [this](const Ref<Renderer>& r) { return r.SameObject(this); });
        // Erasing shifts the later entries, so their stored indices have to be renumbered.
        reg->Compact();
    }
    constexpr size_t MIN_HOLES = 64;
    // Both limits must be met: a list of 100 waits for 64 holes, a list of 200 for 100. This keeps
    // the cost of squeezing small for each disabled renderer.
    if (reg->holes >= MIN_HOLES && reg->holes * 2 >= reg->enabled.size()) reg->Compact();
}

std::vector<Renderer*> Renderer::allRenderers() {
    std::vector<Renderer*> out;
    RendererRegistry* reg = FindCurrentLocal<RendererRegistry>();
    if (!reg) return out;
    out.reserve(reg->enabled.size());
    for (const Ref<Renderer>& ref : reg->enabled)
        if (Renderer* r = ref.Get(); r && r->isActiveAndEnabled()) out.push_back(r);
    return out;
}

namespace {

Matrix4x4 LocalToWorld(const Transform* t) {
    Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // The parent's matrix stands on the left, so the local transform applies first. Multiplying
    // whole matrices keeps the skew of a rotated child under an unevenly scaled parent, which a
    // single position, rotation and scale cannot hold.
    return t->parent() ? LocalToWorld(t->parent()) * local : local;
}

}  // namespace

Matrix4x4 Renderer::localToWorldMatrix() const {
    const Transform* t = transform();
    return t ? LocalToWorld(t) : Matrix4x4::identity;
}

Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    Mesh* m = mesh();
    const Transform* t = transform();
    // Without a mesh the box is a point at the object's position, which the bounds provider still
    // counts.
    if (!m || m->vertexCount() == 0) return Bounds(t ? t->position() : Vector3::zero, Vector3::zero);
    Matrix4x4 world = localToWorldMatrix();
    const Bounds& local = m->bounds();
    // The box of the transformed box: centre moves, extents go through the absolute matrix.
    Vector3 c = world.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    // Absolute values stop positive and negative terms from cancelling and shrinking the box.
    // After a quarter turn about Y, extents (2, 1, 0.5) become (0.5, 1, 2).
    Vector3 ext(std::fabs(world.m00) * e.x + std::fabs(world.m01) * e.y + std::fabs(world.m02) * e.z,
                std::fabs(world.m10) * e.x + std::fabs(world.m11) * e.y + std::fabs(world.m12) * e.z,
                std::fabs(world.m20) * e.x + std::fabs(world.m21) * e.y + std::fabs(world.m22) * e.z);
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

}  // namespace engine
