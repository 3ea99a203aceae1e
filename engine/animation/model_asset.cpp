// Skeletons, skins and clips from glTF 2.0 files, and the ".model.json" import settings that
// name the humanoid bones, loop the clips and add their events. The tinygltf implementation is
// compiled here, once for the engine (render reads meshes through ReadGltfFile too).
#include "engine/animation/model_asset.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/core/component.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/json_fields.h"

#define TINYGLTF_IMPLEMENTATION
#include "engine/animation/gltf_file.h"

namespace engine {

// Turns a glTF file and its JSON settings into one ModelAsset. LoadFile checks the settings, calls
// LoadGltf for the source file, then applies names, humanoid mapping, loops and events to the
// result. LoadGltf parses the file and runs an Importer, which must build the bones before the
// skins, because skins refer to bones through boneOfNode. Data from glTF passes through
// ReadElement and is mirrored in Z on its way into the asset. The first failure stops the import
// with a message and a null result, so callers get a complete model or none.
ENGINE_DEFINE_TYPE(ModelAsset, "ModelAsset") {}

namespace {

namespace fs = std::filesystem;

// The variable exists for its initialiser, which adds the loader to the registry during static
// initialisation, before any asset can be asked for from main.
const bool registered = [] {
    AssetRegistry::RegisterLoader(
        ".model.json", [](const fs::path& file, std::string_view path, std::string& error) -> ObjectPtr<Object> {
            auto model = ModelAsset::LoadFile(file, error);
            if (!model) {
                // LoadFile's message names the file on disk; the asset path in front tells which
                // request failed.
                error = "asset \"" + std::string(path) + "\": " + error;
                return {};
            }
            return model;
        });
    return true;
}();

// glTF is right-handed with +Z towards the viewer; ours is left-handed: Z is mirrored, which
// turns a rotation (x, y, z, w) into (-x, -y, z, w).
Vector3 MirrorZ(Vector3 v) { return {v.x, v.y, -v.z}; }
// Negating x and y while keeping z and w is the same as mirroring the axis and reversing the
// angle. A turn about Z therefore keeps z and w as they are, and a turn about X comes out with its
// x negated.
Quaternion MirrorZ(Quaternion q) { return {-q.x, -q.y, q.z, q.w}; }
// Computes S * M * S with S = diag(1, 1, -1, 1): row 2 and column 2 change sign. The element (2,
// 2) lies in both and would be negated twice, so the loop skips it. For a translation matrix only
// the z offset at (2, 3) changes, in agreement with the vector version.
Matrix4x4 MirrorZ(const Matrix4x4& m) {
    Matrix4x4 r = m;
    for (int i = 0; i < 4; ++i) {
        if (i == 2) continue;
        r(2, i) = -r(2, i);
        r(i, 2) = -r(i, 2);
    }
    return r;
}

// Element i of an accessor as `count` floats: any component type, normalised integers scaled
// as glTF defines them. False when the data lies outside its buffer.
bool ReadElement(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i, float* out, int count) {
    // A missing buffer view has index -1 in tinygltf and is refused here along with indices past
    // the end.
    if (acc.bufferView < 0 || static_cast<size_t>(acc.bufferView) >= model.bufferViews.size()) return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) return false;
    const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    // The stride is the view's own for interleaved data, else the packed element size. tinygltf
    // reports an invalid one as a value that is not positive, which the next check catches.
    int stride = acc.ByteStride(view);
    if (size <= 0 || stride <= 0 || i >= acc.count) return false;
    size_t offset = view.byteOffset + acc.byteOffset + i * static_cast<size_t>(stride);
    // The whole element must fit, not only its start. With a stride of 12, offsets adding to 100
    // and i = 2, three floats start at 124 and need a buffer of at least 136 bytes. Nothing has
    // been written to out at this point, so a caller's defaults survive this failure.
    if (offset + static_cast<size_t>(size * count) > data.size()) return false;
    const unsigned char* p = data.data() + offset;
    for (int c = 0; c < count; ++c) {
        const unsigned char* q = p + c * size;
        switch (acc.componentType) {
            // The bytes are copied with memcpy, since a position in a byte buffer need not be
            // aligned for a float or a 16-bit integer.
            case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&out[c], q, 4); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[c] = acc.normalized ? *q / 255.0f : *q; break;
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                auto v = static_cast<int8_t>(*q);
                // The signed range has one more negative value than positive: -128 / 127 is about
                // -1.008, so the result is clamped to -1.
                out[c] = acc.normalized ? std::max(v / 127.0f, -1.0f) : v;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, q, 2);
                out[c] = acc.normalized ? v / 65535.0f : v;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t v;
                std::memcpy(&v, q, 2);
                out[c] = acc.normalized ? std::max(v / 32767.0f, -1.0f) : v;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, q, 4);
                // No scaling here: glTF does not allow the normalized flag on unsigned int
                // accessors.
                out[c] = static_cast<float>(v);
                break;
            }
            default: return false;
        }
    }
    return true;
}

// Null for any index outside the list, including the -1 tinygltf uses for "not given", so optional
// accessors can be looked up without a test first.
const tinygltf::Accessor* AccessorAt(const tinygltf::Model& model, int index) {
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) return nullptr;
    return &model.accessors[static_cast<size_t>(index)];
}

// Types the importer does not read give 0, which matches none of the widths its callers compare
// with (3, 4 or 16), so they are refused there.
int ComponentsOf(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        case TINYGLTF_TYPE_MAT4: return 16;
        default: return 0;
    }
}

}  // namespace

// A linear search for the exact name; -1 when there is none, which AddBlendShapes takes as the
// signal to add a new shape.
int SkinData::BlendShapeIndex(const std::string& name) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Holds the state of one import and fills the model it refers to. It keeps references only, so the
// parsed file and the asset must outlive it. Its reading steps return false after Fail has stored
// the reason, and LoadGltf then drops the half-filled model.
struct Importer {
    const tinygltf::Model& gltf;
    ModelAsset& model;
    std::string error;
    // Starts as -1 for every node. AddBones writes a bone index, or -2 for a node it visited
    // without making a bone, so any negative value means "no bone".
    std::vector<int> boneOfNode;  // node index -> bone index, -1 for mesh-only nodes

    // Returns false so that a check can store its message and leave in one statement.
    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // Bones and animation channels both take their names from here. Channels find their bones by
    // name, so an unnamed node must get the same made-up name, such as "node7", in both places.
    std::string NodeName(size_t n) const {
        const std::string& name = gltf.nodes[n].name;
        return name.empty() ? "node" + std::to_string(n) : name;
    }

    // Every node of the scene except leaves that only carry a mesh becomes a bone, parents first.
    void AddBones(int node, int parent, int depth) {
        // The depth limit bounds the recursion, and nodes more than 128 levels below a root get no
        // bone.
        if (node < 0 || static_cast<size_t>(node) >= gltf.nodes.size() || depth > 128) return;
        const tinygltf::Node& n = gltf.nodes[static_cast<size_t>(node)];
        // The mark is set before the children are visited, so a node that is its own descendant
        // also ends here instead of recursing.
        if (boneOfNode[static_cast<size_t>(node)] != -1) return;  // a node listed twice
        // A mesh node with children still becomes a bone, because the children need its transform
        // above them.
        bool meshLeaf = n.mesh >= 0 && n.children.empty();
        int self = parent;
        if (!meshLeaf) {
            SkeletonBone b;
            b.name = NodeName(static_cast<size_t>(node));
            b.parent = parent;
            if (n.matrix.size() == 16) {
                Matrix4x4 m;
                // glTF stores matrices column by column and the values are copied index for index,
                // so Matrix4x4's linear index has to run the same way.
                for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
                m = MirrorZ(m);
                b.bind.position = m.GetPosition();
                b.bind.rotation = m.rotation();
                b.bind.scale = m.lossyScale();
            } else {
                // Each part the node leaves out keeps the default of the bone's bind pose. Scale
                // needs no mirroring, since a factor along Z is the same in both directions.
                if (n.translation.size() == 3)
                    b.bind.position =
                        MirrorZ(Vector3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                        static_cast<float>(n.translation[2])));
                if (n.rotation.size() == 4)
                    b.bind.rotation = Quaternion::Normalize(
                        MirrorZ(Quaternion(static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                                           static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3]))));
                if (n.scale.size() == 3)
                    b.bind.scale = Vector3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                                           static_cast<float>(n.scale[2]));
            }
            // The index is taken before the push, so it is the new bone's own. Children are added
            // afterwards with it as their parent, which keeps every parent's index below its
            // children's.
            self = model.skeleton.size();
            model.skeleton.bones.push_back(std::move(b));
            boneOfNode[static_cast<size_t>(node)] = self;
        } else {
            boneOfNode[static_cast<size_t>(node)] = -2;  // visited, no bone
        }
        for (int child : n.children) AddBones(child, self, depth + 1);
    }

    // Appends one primitive's vertices and triangles to the model's single skin, rewriting joint
    // numbers as skeleton bone indices. ReadSkins calls it with matrices already mirrored, one for
    // each joint, and follows it with AddBlendShapes.
    bool AddSkinnedPrimitive(const tinygltf::Primitive& prim, const tinygltf::Skin& skin,
                             const std::vector<Matrix4x4>& inverseBindOfJoint) {
        // Points, lines, strips and fans are passed over without an error. -1 is tinygltf's value
        // for an unset mode, which glTF reads as triangles. AddBlendShapes makes the same test,
        // and the two must agree, as a skipped primitive adds no vertices for shapes to move.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;
        auto attr = [&](const char* name) -> const tinygltf::Accessor* {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? nullptr : AccessorAt(gltf, it->second);
        };
        const tinygltf::Accessor* pos = attr("POSITION");
        const tinygltf::Accessor* nrm = attr("NORMAL");
        const tinygltf::Accessor* tex = attr("TEXCOORD_0");
        const tinygltf::Accessor* joints = attr("JOINTS_0");
        const tinygltf::Accessor* weights = attr("WEIGHTS_0");
        if (!pos) return Fail("a skinned primitive has no POSITION");
        if (!joints || !weights) return Fail("a skinned primitive has no JOINTS_0 or WEIGHTS_0");
        if (joints->count != pos->count || weights->count != pos->count)
            return Fail("JOINTS_0 or WEIGHTS_0 has another count than POSITION");
        SkinData& s = model.skin;
        // Indices in the file count from the primitive's first vertex. If earlier primitives left
        // 24 vertices, index 5 becomes 29.
        auto base = static_cast<uint32_t>(s.vertices.size());
        for (size_t i = 0; i < pos->count; ++i) {
            // The defaults stand where optional data is missing: an up normal and a zero texture
            // coordinate.
            float p[3] = {}, n[3] = {0, 1, 0}, t[2] = {}, j[4] = {}, w[4] = {};
            if (!ReadElement(gltf, *pos, i, p, 3) || !ReadElement(gltf, *joints, i, j, 4) ||
                !ReadElement(gltf, *weights, i, w, 4))
                return Fail("vertex data is out of its buffer");
            // Clearing the pointer after a failed read stops further attempts, so this vertex and
            // the rest of the primitive use the default normal.
            if (nrm && !ReadElement(gltf, *nrm, i, n, 3)) nrm = nullptr;
            if (tex) ReadElement(gltf, *tex, i, t, 2);
            s.vertices.push_back(MirrorZ(Vector3(p[0], p[1], p[2])));
            s.normals.push_back(MirrorZ(Vector3(n[0], n[1], n[2])).normalized());
            // glTF measures v from the top of the image; the skin stores it from the bottom, so
            // 0.25 becomes 0.75.
            s.uv.push_back({t[0], 1.0f - t[1]});
            std::array<uint16_t, 4> bi{};
            std::array<float, 4> bw{};
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                auto joint = static_cast<size_t>(j[k]);
                // Slots without weight are skipped before their joint is looked at, because unused
                // slots may hold any joint number.
                if (w[k] <= 0) continue;
                if (joint >= skin.joints.size())
                    return Fail("a vertex names joint " + std::to_string(joint) + " of a skin with " +
                                std::to_string(skin.joints.size()));
                // Goes from the skin's joint list to the node and from there to the bone. If joint
                // 3 is node 9 and that node became bone 7, the vertex stores 7.
                int bone = boneOfNode[static_cast<size_t>(skin.joints[joint])];
                if (bone < 0) return Fail("a skin joint is not a node of the scene");
                bi[static_cast<size_t>(k)] = static_cast<uint16_t>(bone);
                bw[static_cast<size_t>(k)] = w[k];
                sum += w[k];
                // The matrix moves from the joint's slot to the bone's, so the stored bone index
                // finds both the bone and its inverse bind matrix.
                s.inverseBind[static_cast<size_t>(bone)] = inverseBindOfJoint[joint];
            }
            // Without this check the division below would be by zero.
            if (sum <= 0) return Fail("vertex " + std::to_string(i) + " has no weight");
            // Makes the weights add to one: 0.5 and 0.3 have the sum 0.8 and become 0.625 and
            // 0.375.
            for (float& x : bw) x /= sum;
            s.boneIndices.push_back(bi);
            s.boneWeights.push_back(bw);
        }
        std::vector<uint32_t> local;
        if (const tinygltf::Accessor* idx = AccessorAt(gltf, prim.indices)) {
            for (size_t i = 0; i < idx->count; ++i) {
                float v = 0;
                // The index is compared with this primitive's own vertex count before base is
                // added, so a triangle cannot reach another primitive's vertices.
                if (!ReadElement(gltf, *idx, i, &v, 1) || v < 0 || static_cast<size_t>(v) >= pos->count)
                    return Fail("an index is out of range");
                local.push_back(static_cast<uint32_t>(v));
            }
        } else {
            // Without indices, each three vertices in a row form a triangle, as glTF defines it.
            for (uint32_t i = 0; i < pos->count; ++i) local.push_back(i);
        }
        // Mirroring Z turns counter-clockwise glTF fronts into our clockwise ones only with the
        // order swapped.
        for (size_t i = 0; i + 2 < local.size(); i += 3)
            s.triangles.insert(s.triangles.end(), {base + local[i], base + local[i + 2], base + local[i + 1]});
        return true;
    }

    // The primitive's morph targets, by the mesh's "targetNames" (else "shape" and the index),
    // merged by name with the shapes of earlier primitives; vertices a shape does not move
    // keep zero offsets.
    bool AddBlendShapes(const tinygltf::Mesh& mesh, const tinygltf::Primitive& prim, size_t first) {
        SkinData& s = model.skin;
        const size_t count = s.vertices.size();
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;
        if (prim.targets.empty()) {
            // Shapes from earlier primitives must still grow. If "smile" came with 100 vertices
            // and this primitive adds 50 without targets, "smile" is extended to 150.
            for (BlendShape& shape : s.blendShapes) {
                shape.deltaVertices.resize(count);
                shape.deltaNormals.resize(count);
            }
            return true;
        }
        // Get asserts on anything but an object, and extras may be anything.
        static const tinygltf::Value none;
        const tinygltf::Value& names =
            mesh.extras.IsObject() && mesh.extras.Has("targetNames") ? mesh.extras.Get("targetNames") : none;
        for (size_t t = 0; t < prim.targets.size(); ++t) {
            std::string name = "shape" + std::to_string(t);
            // The name list may be shorter than the targets or hold something other than strings;
            // those targets keep their numbered name.
            if (names.IsArray() && t < names.ArrayLen() && names.Get(static_cast<int>(t)).IsString())
                name = names.Get(static_cast<int>(t)).Get<std::string>();
            int index = s.BlendShapeIndex(name);
            if (index < 0) {
                // The limit is on the shapes of the whole merged skin. A target whose name is
                // already known adds nothing to the count.
                if (s.blendShapes.size() >= MAX_BLEND_SHAPES)
                    return Fail("mesh \"" + mesh.name + "\" has more than " + std::to_string(MAX_BLEND_SHAPES) +
                                " blend shapes");
                BlendShape shape;
                shape.name = name;
                // Only the primitive that introduces a shape sets its default weight; later ones
                // with the same name add offsets alone.
                if (t < mesh.weights.size()) shape.defaultWeight = static_cast<float>(mesh.weights[t]);
                s.blendShapes.push_back(std::move(shape));
                index = static_cast<int>(s.blendShapes.size()) - 1;
            }
            // The reference is taken after the push_back above, which may move the vector's
            // elements.
            BlendShape& shape = s.blendShapes[static_cast<size_t>(index)];
            shape.deltaVertices.resize(count);
            shape.deltaNormals.resize(count);
            for (const char* attribute : {"POSITION", "NORMAL"}) {
                auto it = prim.targets[t].find(attribute);
                if (it == prim.targets[t].end()) continue;
                const tinygltf::Accessor* acc = AccessorAt(gltf, it->second);
                // count - first is the number of vertices this primitive added; any other length
                // would write outside its range or leave part of it unset.
                if (!acc || ComponentsOf(acc->type) != 3 || acc->count != count - first)
                    return Fail("blend shape \"" + name + "\": " + attribute +
                                " is not one 3-vector a vertex of its primitive");
                std::vector<Vector3>& out = attribute[0] == 'P' ? shape.deltaVertices : shape.deltaNormals;
                for (size_t i = 0; i < acc->count; ++i) {
                    float d[3] = {};
                    if (!ReadElement(gltf, *acc, i, d, 3))
                        return Fail("blend shape \"" + name + "\" is out of its buffer");
                    // Offsets are directions, so they are mirrored like positions. Normal offsets
                    // are not normalised, since their length is part of the change.
                    out[first + i] = MirrorZ(Vector3(d[0], d[1], d[2]));
                }
            }
        }
        // Shapes only earlier primitives had reach these vertices with zero offsets.
        for (BlendShape& shape : s.blendShapes) {
            shape.deltaVertices.resize(count);
            shape.deltaNormals.resize(count);
        }
        return true;
    }

    // Joins every skinned mesh of the file into one skin. It needs AddBones to have run, both for
    // the size of inverseBind and for the bone of each joint.
    bool ReadSkins() {
        model.skin.inverseBind.assign(model.skeleton.bones.size(), Matrix4x4::identity);
        for (size_t n = 0; n < gltf.nodes.size(); ++n) {
            const tinygltf::Node& node = gltf.nodes[n];
            // Meshes without a skin are left out here.
            if (node.mesh < 0 || node.skin < 0) continue;
            if (static_cast<size_t>(node.mesh) >= gltf.meshes.size() ||
                static_cast<size_t>(node.skin) >= gltf.skins.size())
                return Fail("node \"" + NodeName(n) + "\" names a missing mesh or skin");
            const tinygltf::Skin& skin = gltf.skins[static_cast<size_t>(node.skin)];
            // Identity is what glTF prescribes when a skin gives no inverse bind matrices.
            std::vector<Matrix4x4> ibm(skin.joints.size(), Matrix4x4::identity);
            // All joints are checked once up front, including the range of the node index, which
            // AddSkinnedPrimitive then uses to index boneOfNode directly.
            for (int j : skin.joints)
                if (j < 0 || static_cast<size_t>(j) >= gltf.nodes.size() || boneOfNode[static_cast<size_t>(j)] < 0)
                    return Fail("skin \"" + skin.name + "\" has a joint that is not a bone of the scene");
            if (const tinygltf::Accessor* acc = AccessorAt(gltf, skin.inverseBindMatrices)) {
                if (acc->count < skin.joints.size() || ComponentsOf(acc->type) != 16)
                    return Fail("skin \"" + skin.name + "\": inverseBindMatrices is not one MAT4 per joint");
                for (size_t j = 0; j < skin.joints.size(); ++j) {
                    float m[16];
                    if (!ReadElement(gltf, *acc, j, m, 16))
                        return Fail("inverse bind matrices are out of their buffer");
                    Matrix4x4 mm;
                    for (int k = 0; k < 16; ++k) mm[k] = m[k];
                    ibm[j] = MirrorZ(mm);
                }
            }
            const tinygltf::Mesh& mesh = gltf.meshes[static_cast<size_t>(node.mesh)];
            for (const auto& prim : mesh.primitives) {
                // Must be read before the primitive is added, since AddBlendShapes uses it to find
                // where the new vertices begin.
                size_t first = model.skin.vertices.size();
                if (!AddSkinnedPrimitive(prim, skin, ibm) || !AddBlendShapes(mesh, prim, first)) return false;
            }
        }
        return true;
    }

    // Makes one clip for each animation. Channels keep the target's name and not a bone index, so
    // this step does not depend on boneOfNode.
    bool ReadAnimations() {
        for (size_t a = 0; a < gltf.animations.size(); ++a) {
            const tinygltf::Animation& anim = gltf.animations[a];
            auto clip = MakeObject<AnimationClip>();
            clip->name = anim.name.empty() ? "animation" + std::to_string(a) : anim.name;
            for (const tinygltf::AnimationChannel& ch : anim.channels) {
                std::string where = "animation \"" + clip->name + "\": ";
                if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= anim.samplers.size())
                    return Fail(where + "a channel names a missing sampler");
                if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= gltf.nodes.size())
                    return Fail(where + "a channel targets a missing node");
                BoneChannel c;
                if (ch.target_path == "translation") c.path = AnimationPath::Translation;
                else if (ch.target_path == "rotation") c.path = AnimationPath::Rotation;
                else if (ch.target_path == "scale") c.path = AnimationPath::Scale;
                else continue;  // morph weights: not ours
                c.bone = NodeName(static_cast<size_t>(ch.target_node));
                const tinygltf::AnimationSampler& smp = anim.samplers[static_cast<size_t>(ch.sampler)];
                if (smp.interpolation == "STEP") c.interpolation = KeyInterpolation::Step;
                else if (smp.interpolation == "CUBICSPLINE") c.interpolation = KeyInterpolation::CubicSpline;
                else c.interpolation = KeyInterpolation::Linear;
                const tinygltf::Accessor* in = AccessorAt(gltf, smp.input);
                const tinygltf::Accessor* out = AccessorAt(gltf, smp.output);
                if (!in || !out) return Fail(where + "a sampler lacks its input or output");
                // A rotation key is a quaternion of four floats; translation and scale have three.
                int width = c.path == AnimationPath::Rotation ? 4 : 3;
                // A cubic spline key stores an in-tangent, the value and an out-tangent. Ten
                // rotation keys therefore need 30 VEC4 elements, while linear or step keys need
                // ten.
                size_t perKey = c.interpolation == KeyInterpolation::CubicSpline ? 3 : 1;
                if (ComponentsOf(out->type) != width || out->count != in->count * perKey)
                    return Fail(where + "sampler output does not match its " + std::to_string(in->count) + " keys");
                for (size_t k = 0; k < in->count; ++k) {
                    float t = 0;
                    if (!ReadElement(gltf, *in, k, &t, 1)) return Fail(where + "key times are out of their buffer");
                    // Equal neighbouring times are accepted; only a step backwards is refused.
                    if (!c.times.empty() && t < c.times.back()) return Fail(where + "key times go backwards");
                    c.times.push_back(t);
                    // The clip lasts until the latest key of any of its channels.
                    clip->length = std::max(clip->length, t);
                }
                // Runs over all output elements, so spline tangents are mirrored with the values.
                // That is right because the mirroring only changes signs. Rotations are not
                // normalised here, as a tangent need not have unit length.
                for (size_t k = 0; k < out->count; ++k) {
                    float v[4] = {};
                    if (!ReadElement(gltf, *out, k, v, width))
                        return Fail(where + "key values are out of their buffer");
                    if (c.path == AnimationPath::Rotation) {
                        Quaternion q = MirrorZ(Quaternion(v[0], v[1], v[2], v[3]));
                        c.values.insert(c.values.end(), {q.x, q.y, q.z, q.w});
                    } else if (c.path == AnimationPath::Translation) {
                        c.values.insert(c.values.end(), {v[0], v[1], -v[2]});
                    } else {
                        c.values.insert(c.values.end(), {v[0], v[1], v[2]});
                    }
                }
                clip->channels.push_back(std::move(c));
            }
            // Named float curves travel in the animation's extras: {"curves": {"name": [[t, v], ...]}}.
            if (anim.extras.Has("curves") && anim.extras.Get("curves").IsObject()) {
                const tinygltf::Value& curves = anim.extras.Get("curves");
                for (const std::string& key : curves.Keys()) {
                    const tinygltf::Value& keys = curves.Get(key);
                    FloatCurve fc;
                    fc.name = key;
                    // An entry that is not an array gives a curve without keys instead of an
                    // error; a malformed key inside an array fails the import.
                    for (size_t k = 0; keys.IsArray() && k < keys.ArrayLen(); ++k) {
                        const tinygltf::Value& pair = keys.Get(static_cast<int>(k));
                        if (!pair.IsArray() || pair.ArrayLen() != 2 || !pair.Get(0).IsNumber() ||
                            !pair.Get(1).IsNumber())
                            return Fail("animation \"" + clip->name + "\": curve \"" + key + "\" key " +
                                        std::to_string(k) + " is not [time, value]");
                        fc.times.push_back(static_cast<float>(pair.Get(0).GetNumberAsDouble()));
                        fc.values.push_back(static_cast<float>(pair.Get(1).GetNumberAsDouble()));
                    }
                    clip->curves.push_back(std::move(fc));
                }
            }
            model.clips.push_back(std::move(clip));
        }
        return true;
    }
};

// Reports success without decoding. The built-in decoder is compiled out, so tinygltf needs some
// callback, or a file with images would fail to load.
bool NoImages(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;
}

}  // namespace

// The extension decides the parser: exactly ".glb" is read as binary, anything else as text.
// Warnings are dropped, and error is written only on failure.
bool ReadGltfFile(const fs::path& file, tinygltf::Model& gltf, std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&NoImages, nullptr);
    std::string err, warn;
    bool ok = file.extension() == ".glb" ? loader.LoadBinaryFromFile(&gltf, &err, &warn, file.string())
                                         : loader.LoadASCIIFromFile(&gltf, &err, &warn, file.string());
    if (!ok) error = file.string() + ": " + (err.empty() ? std::string("not a glTF file") : err);
    return ok;
}

// Returns the first clip with exactly this name, or null. The pointer is borrowed from the model's
// own list.
AnimationClip* ModelAsset::FindClip(std::string_view clipName) const {
    for (const auto& c : clips)
        if (c->name == clipName) return c.get();
    return nullptr;
}

ObjectPtr<ModelAsset> ModelAsset::LoadGltf(const fs::path& file, std::string& error) {
    tinygltf::Model gltf;
    if (!ReadGltfFile(file, gltf, error)) return {};
    auto model = MakeObject<ModelAsset>();
    model->name = file.stem().string();
    // One entry for each node, all -1, since AddBones reads -1 as "not visited yet".
    Importer imp{gltf, *model, {}, std::vector<int>(gltf.nodes.size(), -1)};
    if (!gltf.scenes.empty()) {
        // An unset default scene is -1 in tinygltf; that or an index out of range falls back to
        // the first scene.
        size_t scene = gltf.defaultScene >= 0 && static_cast<size_t>(gltf.defaultScene) < gltf.scenes.size()
                           ? static_cast<size_t>(gltf.defaultScene)
                           : 0;
        for (int n : gltf.scenes[scene].nodes) imp.AddBones(n, -1, 0);
    } else {
        // Without scenes every node is tried as a root; those already reached as someone's child
        // return at once.
        for (size_t n = 0; n < gltf.nodes.size(); ++n) imp.AddBones(static_cast<int>(n), -1, 0);
    }
    // The skins come first, and a failure there skips the animations, so imp.error holds the first
    // problem.
    if (!imp.ReadSkins() || !imp.ReadAnimations()) {
        error = file.string() + ": " + imp.error;
        return {};
    }
    return model;
}

ObjectPtr<ModelAsset> ModelAsset::LoadFile(const fs::path& settingsFile, std::string& error) {
    std::ifstream in(settingsFile, std::ios::binary);
    if (!in) {
        error = settingsFile.string() + ": cannot be read";
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    ModelImportSettings settings;
    // Parsing and field reading report trouble by throwing; it is turned into the error string
    // here, so callers need only test for null.
    try {
        FromJson(settings, ParseJson(text.str(), settingsFile.string()), ReadOptions{true, nullptr});
    } catch (const std::exception& e) {
        error = settingsFile.string() + ": " + e.what();
        return {};
    }
    // Gives each later check a one-line exit: the message gets the settings file's name and the
    // result is null.
    auto fail = [&](const std::string& what) {
        error = settingsFile.string() + ": " + what;
        return ObjectPtr<ModelAsset>();
    };
    if (settings.format != FORMAT) return fail("format must be \"" + std::string(FORMAT) + "\"");
    // The source sits beside the settings: a plain file name, never a path that leaves the folder.
    fs::path source(settings.source);
    // "sub/a.glb" is refused for its parent path. "." and ".." have no parent path and need their
    // own tests.
    if (settings.source.empty() || source.has_parent_path() || source.is_absolute() || settings.source == ".." ||
        settings.source == ".")
        return fail("source must be the name of a glTF file beside the settings");
    auto model = LoadGltf(settingsFile.parent_path() / source, error);
    if (!model) return {};
    std::string stem = settingsFile.filename().string();
    // Replaces the name LoadGltf took from the source file. Everything from the first dot is cut,
    // so "hero.model.json" gives "hero".
    model->name = stem.substr(0, stem.find('.'));
    if (!settings.rootMotionBone.empty()) {
        model->rootMotionBone = model->skeleton.Find(settings.rootMotionBone);
        if (model->rootMotionBone < 0)
            return fail("rootMotionBone \"" + settings.rootMotionBone + "\" is no bone of the model");
    }
    for (size_t i = 0; i < settings.humanoid.size(); ++i) {
        const HumanBoneSetting& h = settings.humanoid[i];
        std::string where = "humanoid[" + std::to_string(i) + "]: ";
        HumanBodyBones hb = HumanBoneFromName(h.human);
        if (hb == HumanBodyBones::LastBone) return fail(where + "\"" + h.human + "\" is not a body bone");
        int bone = model->skeleton.Find(h.bone);
        if (bone < 0) return fail(where + "\"" + h.bone + "\" is no bone of the model");
        // When two entries name the same body bone, the later one wins.
        model->humanBones.bones[static_cast<size_t>(hb)] = bone;
    }
    // An empty list means the model is not humanoid and is no error. Once anything is mapped,
    // these 15 bones must all be there; others may stay unmapped. isHuman is set only after the
    // check.
    if (!settings.humanoid.empty()) {
        for (HumanBodyBones required :
             {HumanBodyBones::Hips, HumanBodyBones::Spine, HumanBodyBones::Head, HumanBodyBones::LeftUpperLeg,
              HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot, HumanBodyBones::RightUpperLeg,
              HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot, HumanBodyBones::LeftUpperArm,
              HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand, HumanBodyBones::RightUpperArm,
              HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand})
            if (model->humanBones[required] < 0)
                return fail("humanoid: \"" + std::string(HumanBoneName(required)) + "\" is not mapped");
        model->isHuman = true;
    }
    for (size_t i = 0; i < settings.clips.size(); ++i) {
        const ClipSetting& c = settings.clips[i];
        // Changes the model's own clip in place. Clips the settings do not mention stay as the
        // glTF file gave them.
        AnimationClip* clip = model->FindClip(c.name);
        if (!clip) return fail("clips[" + std::to_string(i) + "]: the file has no animation \"" + c.name + "\"");
        clip->loop = c.loop;
        for (const AnimationEvent& e : c.events) {
            if (e.functionName.empty()) return fail("clips[" + std::to_string(i) + "]: an event has no functionName");
            // Written as a negated range so that a NaN time, for which both comparisons are false,
            // is refused too. An event exactly at the clip's end is accepted.
            if (!(e.time >= 0 && e.time <= clip->length))
                return fail("clips[" + std::to_string(i) + "]: event \"" + e.functionName + "\" lies outside the clip");
            clip->events.push_back(e);
        }
        // Sorted once after all events are in, so the settings may list them in any order.
        clip->SortEvents();
    }
    return model;
}

// Splits at the first '#', so a clip name may contain that character but a model path may not:
// "hero.model.json#run" loads the model and looks for "run". The returned clip belongs to the
// model and is valid only while the model lives.
AnimationClip* LoadClipByPath(std::string_view path, std::string& error) {
    size_t hash = path.find('#');
    if (hash == std::string_view::npos) {
        error = "clip \"" + std::string(path) + "\" must be MODEL#CLIP";
        return nullptr;
    }
    auto* model = dynamic_cast<ModelAsset*>(AssetRegistry::Load(path.substr(0, hash), ModelAsset::StaticType(), error));
    if (!model) return nullptr;
    AnimationClip* clip = model->FindClip(path.substr(hash + 1));
    if (!clip)
        error = "model \"" + std::string(path.substr(0, hash)) + "\" has no clip \"" +
                std::string(path.substr(hash + 1)) + "\"";
    return clip;
}

}  // namespace engine
