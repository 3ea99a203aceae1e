// The OpenGL 3.3 resources of one context: shader programs, GPU copies of meshes, textures and
// glyph pages, and framebuffers. Internal to engine/render: nothing outside the module
// includes this header, so GL types stay here.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/ui_draw_list.h"

namespace engine {
class Cubemap;
class Mesh;
class Texture2D;
}  // namespace engine

namespace engine::render_detail {

// GPU copies (meshes, textures, skins) unused for this many frames are freed: what they came from
// went away.
constexpr int PURGE_AFTER_FRAMES = 300;

struct GlyphPage;
class SkinnedDevice;
class ShadowPass;
class EffectsDevice;

struct GlTarget {
    GLuint fbo = 0, color = 0, depthStencil = 0;
    GLuint colorSamples = 0;  // the colour of a multisampled target (which has no texture)
    int width = 0, height = 0;
    int samples = 0;
};

struct GlProgram {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint Loc(const char* name);
};

struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    int lastUsed = 0;
};

struct GlTexture {
    GLuint id = 0;
    uint64_t hash = 0;
    int width = 0, height = 0, filter = -1, wrap = -1, limit = 0;
    int lastUsed = 0;
    int checkedFrame = -1;
};

// RGBA pixels (width by height) reduced to 1 / 2^limit of their size, a box filter; width and
// height become the new size (at least 1).
std::vector<uint8_t> Downscale(const std::vector<uint8_t>& rgba, int& width, int& height, int limit);

// A reflection probe's captured cube map and the frame buffer it is drawn through.
struct GlProbe {
    GLuint cube = 0, fbo = 0, depth = 0;
    int size = 0;
    bool filled = false;
    int lastUsed = 0;
};

class GlDevice {
public:
    // The context must be current. None with a message when it lacks OpenGL 3.3.
    static std::unique_ptr<GlDevice> Create(std::string& error);
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Colour (RGBA8) and depth-stencil of the size; false when the driver refuses.
    bool EnsureTarget(GlTarget& target, int width, int height);
    // A multisampled colour and depth-stencil (at most the driver's sample count); false when
    // the driver refuses or offers fewer than 2 samples.
    bool EnsureMultisampleTarget(GlTarget& target, int width, int height, int samples);
    void DestroyTarget(GlTarget& target);

    // GPU copies, refreshed when the source changed; purged when unused for a while.
    GlMesh* MeshFor(const Mesh& mesh);
    // White for none. Surface textures (scaled) are drawn at the quality level's texture limit;
    // the UI's are kept at full size.
    GLuint TextureFor(const Texture2D* texture, bool scaled = false);
    GLuint GlyphTexture(const GlyphPage& page);
    // An assigned cube map's GPU copy; 0 (with the reason logged once) when it is unusable.
    GLuint CubemapFor(const Cubemap& cubemap);
    // A probe's capture target of that face size, by probe instance id.
    GlProbe* ProbeTarget(int probeId, int size);
    // The same without making one (none until a capture made it).
    GlProbe* FindProbeTarget(int probeId);
    void EndFrame();

    void UploadUi(const std::vector<UiVertex>& vertices);

    // Per-instance data of lit draws: a model matrix then a normal matrix, column by column.
    static constexpr int INSTANCE_FLOATS = 25;
    void UploadInstances(const std::vector<float>& data);
    // Points the bound mesh's instance attributes at a run of the uploaded instances.
    void PointInstances(size_t firstInstance);

    // A full-screen triangle (vertex shader makes it from the vertex id).
    void DrawFullScreen();

    // For programs made elsewhere in the module (skinning): the lit surfaces' fragment shader,
    // and compiling and linking a program. False with the driver's message.
    static const char* LitFragmentSource();
    static bool LinkProgram(GlProgram& program, const char* vertex, const char* fragment, std::string& error);

    GlTarget main;  // what cameras draw into, and what is read back and shown
    GlTarget multisampled;  // with anti-aliasing on, cameras draw here; resolved into main
    std::vector<GlTarget> temporaries;  // pool for image effects
    std::vector<bool> temporaryInUse;

    GlProgram lit, ui, blit, sky;
    GLuint whiteTexture = 0;
    GLuint emptyVao = 0;
    GLuint uiVao = 0, uiVbo = 0;
    size_t uiCapacity = 0;
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    int frame = 0;
    // Skinned renderers; none when its program does not build on this driver.
    std::unique_ptr<SkinnedDevice> skinned;
    // The directional shadow map; none when its program does not build.
    std::unique_ptr<ShadowPass> shadows;
    // Particle systems, trails and lines; none when its program does not build.
    std::unique_ptr<EffectsDevice> effects;

private:
    GlDevice() = default;
    std::unordered_map<int, GlMesh> meshes_;  // by instance id: ids are never reused
    std::unordered_map<int, GlTexture> textures_;  // by instance id; surface copies by negative id - 1
    std::unordered_map<const GlyphPage*, GlTexture> glyphs_;
    std::unordered_map<int, GlTexture> cubemaps_;  // by cube map instance id
    std::unordered_map<int, GlProbe> probes_;  // by probe instance id
};

}  // namespace engine::render_detail
