// Skinned meshes: draws a model's skin deformed by its blend shapes and its bone objects (skinned
// on the GPU from a matrix per bone), with bounds that follow the pose for culling.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/model_asset.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

class Transform;

class SkinnedMeshRenderer : public Renderer {
    ENGINE_OBJECT(SkinnedMeshRenderer, Renderer)
public:
    // The model whose skin is drawn; its bone objects are found (or made) below this object.
    Ref<ModelAsset> model;
    // Bounds grow by this much around the bones (the flesh around them), in metres.
    float boundsMargin = 0.2f;

    // Blend shape weights by the model's shape index (1 is the full shape); shapes past the end
    // take the model's default weight.
    std::vector<float> blendShapeWeights;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("model", model);
        v("boundsMargin", boundsMargin);
        v("blendShapeWeights", blendShapeWeights);
    }

    int blendShapeCount() const;
    // -1 when the model has no shape of that name.
    int GetBlendShapeIndex(const std::string& name) const;
    float GetBlendShapeWeight(int index) const;  // 0 for an index out of range
    void SetBlendShapeWeight(int index, float weight);  // ignored out of range or not finite
    // The weight of each of the model's shapes (defaults filled in).
    std::vector<float> EffectiveBlendShapeWeights() const;

    void Awake() override;
    Bounds bounds() const override;

    // Bone objects by skeleton index (found or made on first use).
    const std::vector<Ref<Transform>>& bones() const;
    // Binds the skin to bone objects elsewhere (another model's skeleton), by skeleton index;
    // kept while the model stays. A missing or none entry keeps that bone's bind pose.
    void SetBones(std::vector<Ref<Transform>> bones);
    // World-space skinning matrices (bone world * inverse bind), one per bone; false without a
    // model. Bones whose object is gone keep their bind pose under this object.
    bool ComputeSkinMatrices(std::vector<Matrix4x4>& out) const;

    // The most bones a skin may have to be drawn skinned.
    static constexpr int MAX_BONES = 128;

private:
    mutable std::vector<Ref<Transform>> bones_;
    mutable const ModelAsset* boundModel_ = nullptr;
    // Scratch of ComputeSkinMatrices: world transforms, and the model's inverse bind matrices.
    mutable std::vector<Affine> world_, inverseBind_;
    mutable std::vector<bool> bindIsTranslation_;
    mutable const ModelAsset* inverseBindFor_ = nullptr;
};

}  // namespace engine
