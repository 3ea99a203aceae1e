// Meshes from glTF 2.0 files (read through engine/animation's glTF reader; images are not
// decoded: materials come from our Material assets, not from the file).
#include <cmath>
#include <functional>
#include <string>

#include "engine/animation/gltf_file.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/quaternion.h"
#include "engine/render/mesh.h"
#include "engine/serialization/asset_registry.h"

namespace engine {

namespace {

// The initialiser runs once at program start and exists for its side effect: it hooks the same
// loader up to both suffixes. The bool only gives the lambda something to initialise.
const bool registered = [] {
    for (const char* suffix : {".gltf", ".glb"}) {
        AssetRegistry::RegisterLoader(
            suffix,
            [](const std::filesystem::path& file, std::string_view path, std::string& error) -> ObjectPtr<Object> {
                auto mesh = Mesh::LoadGltf(file, error);
                if (!mesh) {
                    // Puts the asset path in front of whatever LoadGltf reported. The error string
                    // must be set before returning empty, because the empty pointer itself carries
                    // no reason.
                    error = "asset \"" + std::string(path) + "\": " + error;
                    return {};
                }
                return mesh;
            });
    }
    return true;
}();

// glTF is right-handed with +Z towards the viewer; ours is left-handed: mirror Z.
Vector3 ToEngine(Vector3 v) { return {v.x, v.y, -v.z}; }

// A node's local transform, still in glTF's axes; ToEngine is applied later, to finished points. A
// full 16-element matrix wins over separate parts, and each part that is absent keeps its default,
// so a node with none of them does not move its mesh.
Matrix4x4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Matrix4x4 m;
        // glTF lists a matrix column by column, and the elements are copied in that order, so
        // Matrix4x4's index has to run down the columns too.
        for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
        return m;
    }
    Vector3 t, s(1, 1, 1);
    Quaternion r = Quaternion::identity;
    if (node.translation.size() == 3)
        t = Vector3(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                    static_cast<float>(node.translation[2]));
    if (node.rotation.size() == 4)
        r = Quaternion(static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                       static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3]));
    if (node.scale.size() == 3)
        s = Vector3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                    static_cast<float>(node.scale[2]));
    return Matrix4x4::TRS(t, r, s);
}

// Reads element i of an accessor as up to 4 floats (normalised integers scaled to 0..1).
bool ReadFloats(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i, float* out, int count) {
    // An accessor without a buffer view (-1) counts as unreadable, not as zeros.
    if (acc.bufferView < 0 || static_cast<size_t>(acc.bufferView) >= model.bufferViews.size()) return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) return false;
    const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    if (componentSize <= 0) return false;
    size_t stride = static_cast<size_t>(acc.ByteStride(view));
    // Byte position of element i. With a view at 100, an accessor offset of 12 and a stride of 32,
    // element 2 starts at 100 + 12 + 64 = 176, and three floats then need the buffer to hold at
    // least 188 bytes.
    size_t offset = view.byteOffset + acc.byteOffset + i * stride;
    if (offset + static_cast<size_t>(componentSize * count) > data.size()) return false;
    const unsigned char* p = data.data() + offset;
    for (int c = 0; c < count; ++c) {
        const unsigned char* q = p + c * componentSize;
        switch (acc.componentType) {
            // memcpy because nothing here guarantees that the byte offset is aligned for a float.
            case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&out[c], q, 4); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[c] = *q / 255.0f; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, q, 2);
                out[c] = v / 65535.0f;
                break;
            }
            // Reached on the first component if at all, so a failed read leaves `out` untouched
            // and callers can rely on the defaults they put there.
            default: return false;
        }
    }
    return true;
}

// Like ReadFloats, but the value is kept as a whole number and widened to 32 bits. Types other
// than the three unsigned ones are refused.
bool ReadIndex(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i, uint32_t& out) {
    if (acc.bufferView < 0 || static_cast<size_t>(acc.bufferView) >= model.bufferViews.size()) return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) return false;
    const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    if (size <= 0) return false;
    size_t offset = view.byteOffset + acc.byteOffset + i * static_cast<size_t>(acc.ByteStride(view));
    if (offset + static_cast<size_t>(size) > data.size()) return false;
    const unsigned char* p = data.data() + offset;
    switch (acc.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out = *p; return true;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            out = v;
            return true;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out, p, 4); return true;
        default: return false;
    }
}

// Collects all primitives of a file into one set of vertex arrays and one index list. The three
// vertex arrays grow together, one entry each per vertex, so an index means the same vertex in
// each. `model` is a reference and must outlive the merger; `error` is filled in whenever a method
// returns false.
struct Merger {
    const tinygltf::Model& model;
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;
    std::string error;

    // Null both when the primitive lacks the attribute and when its accessor number is out of
    // range, so callers treat the two alike.
    const tinygltf::Accessor* Attribute(const tinygltf::Primitive& prim, const char* name) const {
        auto it = prim.attributes.find(name);
        if (it == prim.attributes.end() || it->second < 0 || static_cast<size_t>(it->second) >= model.accessors.size())
            return nullptr;
        return &model.accessors[static_cast<size_t>(it->second)];
    }

    // Appends one primitive, transformed by `m` and mirrored into engine axes. False stops the
    // whole load, and vertices already appended are not taken back. Each triangle (a, b, c) is
    // stored as (a, c, b): with base 4, file indices 0, 1, 2 become 4, 6, 5.
    bool AddPrimitive(const tinygltf::Primitive& prim, const Matrix4x4& m) {
        // tinygltf leaves the mode at -1 when it is not given, and glTF's default is triangles.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // points and lines: nothing to draw
        const tinygltf::Accessor* pos = Attribute(prim, "POSITION");
        if (!pos) {
            error = "a primitive has no POSITION";
            return false;
        }
        const tinygltf::Accessor* nrm = Attribute(prim, "NORMAL");
        const tinygltf::Accessor* tex = Attribute(prim, "TEXCOORD_0");
        // Indices in the file count from 0 within their own primitive, so the number of vertices
        // already merged is added to them. It must be taken before the loop below appends more.
        uint32_t base = static_cast<uint32_t>(positions.size());
        // Normals need the inverse transpose to stay perpendicular under uneven scaling. With x
        // scaled by 2, the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
        Matrix4x4 normalMatrix = m.inverse().transpose();
        for (size_t i = 0; i < pos->count; ++i) {
            float p[3] = {}, n[3] = {0, 1, 0}, t[2] = {};
            if (!ReadFloats(model, *pos, i, p, 3)) {
                error = "POSITION data is out of its buffer";
                return false;
            }
            // One unreadable normal gives up on the rest: later vertices get the placeholder (0,
            // 1, 0), and the null pointer sets needNormals at the end.
            if (nrm && !ReadFloats(model, *nrm, i, n, 3)) nrm = nullptr;
            // The result is ignored on purpose of the default: missing or unreadable coordinates
            // stay (0, 0) and are stored as (0, 1) after the flip.
            if (tex) ReadFloats(model, *tex, i, t, 2);
            positions.push_back(ToEngine(m.MultiplyPoint3x4({p[0], p[1], p[2]})));
            normals.push_back(ToEngine(normalMatrix.MultiplyVector({n[0], n[1], n[2]}).normalized()));
            // glTF puts v = 0 at the top of the image, our textures at the bottom.
            uvs.push_back({t[0], 1.0f - t[1]});
        }
        std::vector<uint32_t> local;
        if (prim.indices >= 0 && static_cast<size_t>(prim.indices) < model.accessors.size()) {
            const tinygltf::Accessor& acc = model.accessors[static_cast<size_t>(prim.indices)];
            for (size_t i = 0; i < acc.count; ++i) {
                uint32_t v = 0;
                // Checked against this primitive's own vertex count, before `base` is added;
                // otherwise a bad index could silently point into a neighbouring primitive.
                if (!ReadIndex(model, acc, i, v) || v >= pos->count) {
                    error = "an index is out of range";
                    return false;
                }
                local.push_back(v);
            }
        } else {
            // Without an index accessor the vertices form triangles in the order they are stored.
            for (uint32_t i = 0; i < pos->count; ++i) local.push_back(i);
        }
        // glTF fronts are counter-clockwise; ours are clockwise. Mirroring Z together with the
        // change of handedness keeps how a triangle looks, so the order is swapped here.
        for (size_t i = 0; i + 2 < local.size(); i += 3)
            indices.insert(indices.end(), {base + local[i], base + local[i + 2], base + local[i + 1]});
        if (!nrm) needNormals = true;
        return true;
    }

    // Walks the node tree depth first, handing each child its parent's accumulated matrix. A mesh
    // used by several nodes is added once per node, each time with that node's transform.
    bool AddNode(int index, const Matrix4x4& parent, int depth) {
        // A bad node number is skipped, not reported. The depth limit ends the recursion when a
        // node is listed among its own descendants.
        if (index < 0 || static_cast<size_t>(index) >= model.nodes.size() || depth > 64) return true;
        const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
        Matrix4x4 m = parent * NodeMatrix(node);
        if (node.mesh >= 0 && static_cast<size_t>(node.mesh) < model.meshes.size())
            for (const auto& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives)
                if (!AddPrimitive(prim, m)) return false;
        for (int child : node.children)
            if (!AddNode(child, m, depth + 1)) return false;
        return true;
    }

    // Set as soon as one primitive has no usable normals; it then applies to the whole merged
    // mesh.
    bool needNormals = false;
};

}  // namespace

ObjectPtr<Mesh> Mesh::LoadGltf(const std::filesystem::path& file, std::string& error) {
    tinygltf::Model model;
    if (!ReadGltfFile(file, model, error)) return {};
    // The empty braces follow the member order up to `error`, and needNormals keeps its own
    // default. A member inserted among them shifts this list.
    Merger merger{model, {}, {}, {}, {}, {}};
    bool good = true;
    if (!model.scenes.empty()) {
        // An unset default scene is -1 and falls back to scene 0, as does a number beyond the
        // list.
        size_t scene = model.defaultScene >= 0 ? static_cast<size_t>(model.defaultScene) : 0;
        if (scene >= model.scenes.size()) scene = 0;
        // `good &&` skips the remaining nodes after a failure, so the message of the first one
        // survives.
        for (int n : model.scenes[scene].nodes) good = good && merger.AddNode(n, Matrix4x4::identity, 0);
    } else {
        // A file without scenes places no meshes, so each one is taken once, untransformed.
        for (const auto& m : model.meshes)
            for (const auto& prim : m.primitives) good = good && merger.AddPrimitive(prim, Matrix4x4::identity);
    }
    if (!good) {
        error = file.string() + ": " + merger.error;
        return {};
    }
    // Reached without an error when, for example, the file holds only points and lines.
    if (merger.positions.empty()) {
        error = file.string() + ": the file has no triangles";
        return {};
    }
    auto mesh = MakeObject<Mesh>();
    mesh->name = file.stem().string();
    mesh->SetVertices(std::move(merger.positions));
    mesh->SetNormals(std::move(merger.normals));
    mesh->SetUVs(std::move(merger.uvs));
    mesh->SetTriangles(std::move(merger.indices));
    // Has to come after SetVertices and SetTriangles, since face directions come from both. It
    // covers the whole mesh, including primitives that brought their own normals.
    if (merger.needNormals) mesh->RecalculateNormals();
    return mesh;
}

}  // namespace engine
