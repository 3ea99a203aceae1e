// Bone binding, skinning matrices and posed bounds; tells animators whether their model was seen.
#include "engine/render/skinned_mesh_renderer.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/animation/skeleton_objects.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/graphics.h"

namespace engine {

// Turns a model's skeleton and the bone objects in the scene into one skinning matrix per bone,
// and derives weights and bounds from the same data. bones() binds objects to the model lazily,
// and ComputeSkinMatrices and bounds() both go through it, so a changed model is picked up on the
// next call. Binding and inverse bind matrices are cached in mutable members keyed by the model
// pointer. A static initializer also hands Animator a query that tells whether its model was
// visible.
ENGINE_DEFINE_TYPE(SkinnedMeshRenderer, "SkinnedMeshRenderer") {}

namespace {

// Seen when any skinned renderer on the animator's object or below was drawn last frame;
// unknown while nothing draws (headless), so that culling never freezes an undrawn world.
int AnimatorSeen(const Animator& animator) {
    // -1 stands for unknown, 1 for seen and 0 for not seen.
    if (!Graphics::surface() || !animator.gameObject()) return -1;
    auto* self = animator.gameObject()->GetComponent<SkinnedMeshRenderer>();
    if (self && self->isVisible()) return 1;
    for (SkinnedMeshRenderer* r : animator.gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>())
        if (r->isVisible()) return 1;
    return 0;
}

const bool registered = [] {
    Animator::SetVisibilityQuery(&AnimatorSeen);
    return true;
}();

}  // namespace

// Binds early, so the bone objects are in place before the first draw asks for them.
void SkinnedMeshRenderer::Awake() { bones(); }

const std::vector<Ref<Transform>>& SkinnedMeshRenderer::bones() const {
    const ModelAsset* m = model.Get();
    // The count check also retries a binding that came out empty because there was no game object
    // yet.
    if (m != boundModel_ || (m && bones_.size() != m->skeleton.bones.size())) {
        bones_.clear();
        boundModel_ = m;
        if (m && gameObject())
            for (Transform* t : EnsureSkeletonObjects(m->skeleton, *transform())) bones_.emplace_back(t);
    }
    return bones_;
}

void SkinnedMeshRenderer::SetBones(std::vector<Ref<Transform>> bones) {
    const ModelAsset* m = model.Get();
    // Padding with empty references keeps the count equal to the skeleton's; otherwise bones()
    // would see a mismatch and replace the caller's bones with its own.
    if (m) bones.resize(m->skeleton.bones.size());
    bones_ = std::move(bones);
    boundModel_ = m;
}

bool SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Matrix4x4>& out) const {
    const ModelAsset* m = model.Get();
    if (!m || !gameObject()) return false;
    const auto& b = bones();
    const Skeleton& s = m->skeleton;
    const size_t n = s.bones.size();
    if (inverseBindFor_ != m) {
        inverseBind_.clear();
        for (const Matrix4x4& ib : m->skin.inverseBind) inverseBind_.push_back(Affine::From(ib));
        // Bones the skin gives no inverse bind matrix get identity, and surplus matrices are
        // dropped, so index i is valid in each array below.
        inverseBind_.resize(n, Affine::From(Matrix4x4::identity));
        // Bones bound without a turn or scale (the usual rig) skin with a translation only.
        bindIsTranslation_.assign(n, false);
        for (size_t i = 0; i < n; ++i) {
            const auto& a = inverseBind_[i].m;
            // The comparison is exact: a matrix that is off by a rounding error just takes the
            // full multiplication.
            bindIsTranslation_[i] = a[0][0] == 1 && a[1][1] == 1 && a[2][2] == 1 && a[0][1] == 0 && a[0][2] == 0 &&
                                    a[1][0] == 0 && a[1][2] == 0 && a[2][0] == 0 && a[2][1] == 0;
        }
        inverseBindFor_ = m;
    }
    // Sized before the loop so that the reference to the parent's entry stays valid while later
    // entries are written.
    world_.resize(n);
    out.resize(n);
    // Parents first: a bone whose object hangs under its parent bone's object extends the
    // parent's world transform instead of walking up the hierarchy again.
    const Affine self = Affine::From(localToWorldMatrix());
    for (size_t i = 0; i < n; ++i) {
        const Transform* t = i < b.size() ? b[i].Get() : nullptr;
        int parent = s.bones[i].parent;
        const Transform* pt =
            parent >= 0 && static_cast<size_t>(parent) < b.size() ? b[static_cast<size_t>(parent)].Get() : nullptr;
        // Reads an entry written earlier in this loop, so a parent's index must be lower than its
        // child's. Root bones start from this object's own matrix.
        const Affine& above = parent >= 0 ? world_[static_cast<size_t>(parent)] : self;
        // Without an object the bone takes its bind pose relative to its parent's current world
        // transform, so it still follows an animated parent.
        if (!t) {
            const BonePose& bind = s.bones[i].bind;
            world_[i] = above * Affine::TRS(bind.position, bind.rotation, bind.scale);
        } else if ((pt && t->parent() == pt) || (parent < 0 && t->parent() == transform())) {
            world_[i] = above * Affine::TRS(t->localPosition(), t->localRotation(), t->localScale());
        } else {
            // The object hangs somewhere other than the skeleton says, as bones given to SetBones
            // may, so the parent's entry does not apply and the world values are asked of the
            // object itself.
            world_[i] = Affine::TRS(t->position(), t->rotation(), t->lossyScale());
        }
        if (bindIsTranslation_[i]) {
            // Multiplying by a pure translation leaves the 3x3 part alone and changes only the
            // last column. With a world scale of 2 at x = 5 and an inverse bind offset of -1, x
            // becomes 5 + 2 * -1 = 3.
            Affine skin = world_[i];
            const auto& t = inverseBind_[i].m;
            for (int r = 0; r < 3; ++r)
                skin.m[r][3] += skin.m[r][0] * t[0][3] + skin.m[r][1] * t[1][3] + skin.m[r][2] * t[2][3];
            skin.To(out[i]);
        } else {
            (world_[i] * inverseBind_[i]).To(out[i]);
        }
    }
    return true;
}

int SkinnedMeshRenderer::blendShapeCount() const {
    const ModelAsset* m = model.Get();
    return m ? static_cast<int>(m->skin.blendShapes.size()) : 0;
}

int SkinnedMeshRenderer::GetBlendShapeIndex(const std::string& name) const {
    const ModelAsset* m = model.Get();
    return m ? m->skin.BlendShapeIndex(name) : -1;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= blendShapeCount()) return 0.0f;
    // blendShapeWeights may be shorter than the model's shape list; the shapes past its end fall
    // through to the default.
    if (static_cast<size_t>(index) < blendShapeWeights.size()) return blendShapeWeights[static_cast<size_t>(index)];
    return model->skin.blendShapes[static_cast<size_t>(index)].defaultWeight;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount() || !std::isfinite(weight)) return;
    if (blendShapeWeights.size() <= static_cast<size_t>(index)) {
        // The list grows only as far as the index, and the gap is filled with defaults. Setting
        // shape 2 on an empty list stores the defaults of 0 and 1 first; left at the resize's
        // zero, they would change shapes nobody set.
        size_t from = blendShapeWeights.size();
        blendShapeWeights.resize(static_cast<size_t>(index) + 1);
        for (size_t i = from; i < blendShapeWeights.size(); ++i)
            blendShapeWeights[i] = model->skin.blendShapes[i].defaultWeight;
    }
    blendShapeWeights[static_cast<size_t>(index)] = weight;
}

std::vector<float> SkinnedMeshRenderer::EffectiveBlendShapeWeights() const {
    std::vector<float> out(static_cast<size_t>(blendShapeCount()));
    for (size_t i = 0; i < out.size(); ++i) out[i] = GetBlendShapeWeight(static_cast<int>(i));
    return out;
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Transform* t = transform();
    Vector3 at = t ? t->position() : Vector3::zero;
    const ModelAsset* m = model.Get();
    // With no skin to enclose, the box is a point at the object's position.
    if (!m || m->skin.vertices.empty()) return Bounds(at, Vector3::zero);
    bool any = false;
    Bounds b(at, Vector3::zero);
    for (const Ref<Transform>& ref : bones()) {
        const Transform* bone = ref.Get();
        if (!bone) continue;
        if (any) {
            b.Encapsulate(bone->position());
        } else {
            // The first bone replaces the starting box, so the object's own position does not
            // stretch bounds whose bones have moved away from it.
            b = Bounds(bone->position(), Vector3::zero);
            any = true;
        }
    }
    Vector3 s = t ? t->lossyScale() : Vector3(1, 1, 1);
    // The largest axis scale is used for all directions, so the margin is not too small on any of
    // them. A margin of 0.2 at scale (1, 2, 1) gives 0.4 a side, doubled below to cover both
    // sides.
    float grow = boundsMargin * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    b.Expand(grow * 2);
    return b;
}

}  // namespace engine
