// An animated model as its import settings describe it ("models/x.model.json" beside
// "models/x.glb"): the skeleton, the skinned vertices with their bone weights, the clips, and
// for humanoids the map from body bones to the model's bones.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/avatar.h"
#include "engine/animation/pose.h"
#include "engine/core/math/vector2.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

// The vertices of every skinned primitive of the file, merged, in the engine's coordinates.
// The most blend shapes a model may have.
constexpr size_t MAX_BLEND_SHAPES = 64;

// A morph target of the skin: offsets added to every vertex, times the shape's weight (glTF's
// scale: 1 is the full shape), before skinning.
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices, deltaNormals;  // one per skin vertex (zero where unmoved)
    float defaultWeight = 0.0f;
};

struct SkinData {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> triangles;  // clockwise fronts, as Mesh wants them
    std::vector<std::array<uint16_t, 4>> boneIndices;  // skeleton bone indices
    std::vector<std::array<float, 4>> boneWeights;  // add to one
    // Per skeleton bone: model space to the bone's bind space (identity for unused bones).
    std::vector<Matrix4x4> inverseBind;
    std::vector<BlendShape> blendShapes;
    // The index of the shape of that name; -1 for none.
    int BlendShapeIndex(const std::string& name) const;
};

// Import settings, as written beside the model.
struct HumanBoneSetting {
    std::string human;  // a body bone name ("LeftFoot")
    std::string bone;  // the model's bone
    template <class V> void Reflect(V& v) {
        v("human", human);
        v("bone", bone);
    }
};
struct ClipSetting {
    std::string name;
    bool loop = false;
    std::vector<AnimationEvent> events;
    template <class V> void Reflect(V& v) {
        v("name", name);
        v("loop", loop);
        v("events", events);
    }
};
struct ModelImportSettings {
    std::string format;
    std::string source;  // the glTF file, relative to the settings file
    std::string rootMotionBone;
    std::vector<HumanBoneSetting> humanoid;
    std::vector<ClipSetting> clips;
    template <class V> void Reflect(V& v) {
        v("format", format);
        v("source", source);
        v("rootMotionBone", rootMotionBone);
        v("humanoid", humanoid);
        v("clips", clips);
    }
};

class ModelAsset : public Object {
    ENGINE_OBJECT(ModelAsset, Object)
public:
    static constexpr const char* FORMAT = "busdefense-model/1";

    Skeleton skeleton;
    SkinData skin;
    std::vector<ObjectPtr<AnimationClip>> clips;
    HumanBoneMap humanBones;
    bool isHuman = false;
    // Bone whose motion is handed to the object with root motion on (-1: none).
    int rootMotionBone = -1;

    AnimationClip* FindClip(std::string_view name) const;

    // None with a message naming the file and the place.
    static ObjectPtr<ModelAsset> LoadFile(const std::filesystem::path& settingsFile, std::string& error);
    // Reads only the glTF file (no import settings: not humanoid, no events, clips not looping).
    static ObjectPtr<ModelAsset> LoadGltf(const std::filesystem::path& file, std::string& error);
};

// "models/x.model.json#Walk": a clip of a model asset; none with a message.
AnimationClip* LoadClipByPath(std::string_view path, std::string& error);

}  // namespace engine
