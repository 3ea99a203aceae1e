// Shader programs, GPU caches and framebuffers of one OpenGL context.
#include "engine/render/gl/gl_device.h"

#include <algorithm>
#include <cstring>

#include "engine/core/debug.h"
#include "engine/render/gl/effects_draw.h"
#include "engine/render/gl/shadow_pass.h"
#include "engine/render/gl/skinned_draw.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/mesh.h"
#include "engine/render/quality_settings.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/texture_2d.h"

namespace engine::render_detail {

namespace {

// Owns the GL objects that one context draws with and keeps them in step with the engine objects
// they mirror. Create links the shader programs and builds the shared buffers. While a frame is
// drawn, the lookups take a mesh, texture or cube map, upload it when the cached copy is stale,
// and stamp the entry with the frame counter. EndFrame advances that counter, which makes pixel
// data be checked again, and frees entries left unused too long. The context must be current for
// all of it, including destruction.
const char* LIT_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
// Per instance: the model matrix (4 columns) and the normal matrix (3 columns).
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUVTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUV = aUV * uUVTransform.xy + uUVTransform.zw;
    gl_Position = uViewProj * world;
}
)";

// The light arrays fix the limits: uDirectionalCount must stay within 4 and uPointCount within 8.
// A cosine is never below -1, so a uPointSpot w of -1.5 or less marks a light without a cone.
// Smoothness drives both the highlight's size and its strength: 0.5 gives an exponent of 2^6 = 64
// and a strength of 0.25. With a shadow distance of 100, shadows start to fade at 90, are half
// gone at 95 and are gone at 100. Unlit surfaces skip all of this but still add uEmission.
const char* LIT_FS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform float uSmoothness;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[4];
uniform vec3 uDirectionalColor[4];
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec4 uPointSpot[8];
uniform vec3 uPointColor[8];
// The directional light of index uShadowIndex (-1: none) is shadowed by the shadow map.
uniform int uShadowIndex;
uniform int uReceiveShadows;
uniform mat4 uWorldToShadow;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadowParams;  // texel size, strength, soft (1) or hard (0), normal offset
uniform float uShadowDistance;
// The reflection probe around the surface (intensity 0: none).
uniform samplerCube uReflection;
uniform float uReflectionIntensity;
out vec4 fragColor;
// 1 lit, 0 in shadow; fades to lit over the last tenth of the shadow distance.
float Lit(vec3 n) {
    vec4 s = uWorldToShadow * vec4(vWorld + n * uShadowParams.w, 1.0);
    vec3 p = s.xyz / s.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit;
    if (uShadowParams.z > 0.5) {
        lit = 0.0;
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y) lit += texture(uShadowMap, p + vec3(vec2(x, y) * uShadowParams.x * 1.5, 0.0));
        lit /= 9.0;
    } else {
        lit = texture(uShadowMap, p);
    }
    float fade = clamp((length(vWorld - uCameraPosition) - 0.9 * uShadowDistance) / (0.1 * uShadowDistance), 0.0, 1.0);
    return mix(mix(1.0, lit, uShadowParams.y), 1.0, fade);
}
void main() {
    vec4 base = texture(uTexture, vUV) * uColor;
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCameraPosition - vWorld);
        float shininess = exp2(10.0 * uSmoothness + 1.0);
        float specularStrength = 0.5 * uSmoothness;
        vec3 diffuse = uAmbient;
        vec3 specular = vec3(0.0);
        for (int i = 0; i < uDirectionalCount; ++i) {
            vec3 l = -uDirectionalDirection[i];
            float d = max(dot(n, l), 0.0);
            float shade = d > 0.0 && i == uShadowIndex && uReceiveShadows != 0 ? Lit(n) : 1.0;
            diffuse += uDirectionalColor[i] * d * shade;
            if (d > 0.0) specular += uDirectionalColor[i] * shade * pow(max(dot(n, normalize(l + v)), 0.0), shininess);
        }
        for (int i = 0; i < uPointCount; ++i) {
            vec3 toLight = uPointPositionRange[i].xyz - vWorld;
            float dist = length(toLight);
            vec3 l = toLight / max(dist, 1e-4);
            float fall = clamp(1.0 - dist / uPointPositionRange[i].w, 0.0, 1.0);
            float atten = fall * fall;
            if (uPointSpot[i].w > -1.5) {
                float c = dot(-l, uPointSpot[i].xyz);
                atten *= smoothstep(uPointSpot[i].w, mix(uPointSpot[i].w, 1.0, 0.2), c);
            }
            float d = max(dot(n, l), 0.0);
            diffuse += uPointColor[i] * d * atten;
            if (d > 0.0) specular += uPointColor[i] * atten * pow(max(dot(n, normalize(l + v)), 0.0), shininess);
        }
        rgb = rgb * diffuse + specular * specularStrength;
        if (uReflectionIntensity > 0.0) {
            // Smooth surfaces mirror the probe's surroundings.
            vec3 env = texture(uReflection, reflect(-v, n)).rgb;
            rgb = mix(rgb, env, clamp(uReflectionIntensity * uSmoothness, 0.0, 1.0));
        }
    }
    fragColor = vec4(rgb + uEmission, base.a);
}
)";

// Positions go straight through uViewProj with no model matrix, so UI vertices must already be in
// the space that matrix expects. Locations 0 to 2 match the attribute pointers Create records in
// uiVao.
const char* UI_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// With the white texture bound, the product is the plain vertex colour, so untextured shapes need
// no shader of their own.
const char* UI_FS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUV) * vColor; }
)";

// A triangle that covers the screen, from the vertex id alone.
const char* FULLSCREEN_VS = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In mode 1, saturation 0 gives grey, 1 keeps the colour and values above 1 push it away from
// grey; other modes copy. uColor multiplies the result in every mode, and since uniforms start at
// zero after linking, it must be set or the output is all zero.
const char* BLIT_FS = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uMode;
uniform float uSaturation;
uniform float uBrightness;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUV);
    if (uMode == 1) {
        float luma = dot(c.rgb, vec3(0.299, 0.587, 0.114));
        c.rgb = mix(vec3(luma), c.rgb, uSaturation) * uBrightness;
    }
    fragColor = c * uColor;
}
)";

// The same triangle on the far plane, so the depth test keeps the sky behind what was drawn.
const char* SKY_VS = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The sky behind everything of a camera that clears to a skybox: a gradient from the ground
// through the horizon to the zenith, by the direction of each pixel's view ray.
const char* SKY_FS = R"(#version 330 core
in vec2 vUV;
uniform mat4 uInverseViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProj * vec4(vUV * 2.0 - 1.0, -1.0, 1.0);
    vec4 farPoint = uInverseViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    fragColor = vec4(c, 1.0);
}
)";

// Returns 0 on failure, which GL never uses as a shader name, with the compiler's log in error and
// the shader already deleted. On success the caller owns the shader.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Longer logs are cut to fit; the zero fill makes a missing log read as an empty string.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Fills program.id from two sources. If a stage does not compile, program.id is left untouched; if
// linking fails, it keeps the name of the unusable program, which its owner still has to delete.
bool Link(GlProgram& program, const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, v);
    glAttachShader(program.id, f);
    glLinkProgram(program.id);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so no shader
    // names need to be stored.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        return false;
    }
    return true;
}

uint64_t HashBytes(const std::vector<uint8_t>& bytes) {
    // FNV-1a over 8-byte words: cheap enough to run on every use, which catches SetPixel edits.
    uint64_t h = 1469598103934665603ull;
    // The last 0 to 7 bytes are mixed in one at a time: 20 bytes make two word steps and four byte
    // steps.
    size_t n = bytes.size(), i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        // Copying avoids an unaligned read through a cast pointer. The result depends on the
        // machine's byte order, which is fine while hashes are compared only within one run.
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

}  // namespace

// Shrinks an RGBA image by 2^limit per side. Width and height are both input and output: 256 x 64
// at limit 2 comes back as 64 x 16. Both must be at least 1 on entry, or a block would be empty
// and the mean would divide by zero.
std::vector<uint8_t> Downscale(const std::vector<uint8_t>& rgba, int& width, int& height, int limit) {
    const int f = 1 << std::clamp(limit, 0, 12);
    // A thin image keeps at least one texel per side: 8 x 1 at limit 2 becomes 2 x 1.
    const int w = std::max(1, width / f), h = std::max(1, height / f);
    // Each texel the mean of its block (the last blocks take the odd remainder).
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each block starts where the one before it ends, so every source texel is counted
            // once. A width of 5 halved to 2 gives blocks 0 to 2 and 2 to 5. As w never exceeds
            // width, no block is empty.
            int x0 = x * width / w, x1 = (x + 1) * width / w, y0 = y * height / h, y1 = (y + 1) * height / h;
            uint32_t sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += rgba[(static_cast<size_t>(sy) * width + sx) * 4 + c];
            // Adding n / 2 rounds to the nearest value instead of down: a sum of 7 over 4 texels
            // gives 9 / 4 = 2, not 1.
            uint32_t n = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
            for (int c = 0; c < 4; ++c)
                out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    // Written only now, because the loops above still need the source size to index rgba.
    width = w;
    height = h;
    return out;
}

// A vertex shader linked with this source must write vWorld, vNormal and vUV, and the program
// needs the same light and shadow uniforms set as the lit one.
const char* GlDevice::LitFragmentSource() { return LIT_FS; }

bool GlDevice::LinkProgram(GlProgram& program, const char* vertex, const char* fragment, std::string& error) {
    return Link(program, vertex, fragment, error);
}

// Asks GL once per name and remembers the answer, including the -1 for a uniform the program
// lacks; GL ignores writes to location -1. The program must be linked before the first call, since
// the cached locations belong to that link.
GLint GlProgram::Loc(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint loc = glGetUniformLocation(id, name);
    locations.emplace(name, loc);
    return loc;
}

// Needs a current context. The four core programs are required, and without them the result is
// null with the reason in error. Skinning, shadows and effects are optional: a failed Init is
// logged and its pointer reset, so code that draws with one must test it first.
std::unique_ptr<GlDevice> GlDevice::Create(std::string& error) {
    // The version comes as major * 10 + minor, so 4.1 is 41; the message below takes it apart with
    // / and %.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    std::unique_ptr<GlDevice> d(new GlDevice());
    // The chain stops at the first program that fails, so error keeps that program's message.
    if (!Link(d->lit, LIT_VS, LIT_FS, error) || !Link(d->ui, UI_VS, UI_FS, error) ||
        !Link(d->blit, FULLSCREEN_VS, BLIT_FS, error) || !Link(d->sky, SKY_VS, SKY_FS, error))
        return nullptr;
    // Init is handed the device itself, so this stays after the core programs are linked.
    d->skinned = std::make_unique<SkinnedDevice>();
    if (std::string skinError; !d->skinned->Init(*d, skinError)) {
        Debug::LogError("skinned meshes will not be drawn: " + skinError);
        d->skinned.reset();
    }
    d->shadows = std::make_unique<ShadowPass>();
    if (std::string shadowError; !d->shadows->Init(shadowError)) {
        Debug::LogError("shadows will not be drawn: " + shadowError);
        d->shadows.reset();
    }
    d->effects = std::make_unique<EffectsDevice>();
    if (std::string effectsError; !d->effects->Init(effectsError)) {
        Debug::LogError("particles and trails will not be drawn: " + effectsError);
        d->effects.reset();
    }
    // One white texel stands in wherever there is no texture, so shaders can sample and multiply
    // without a special case.
    glGenTextures(1, &d->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, d->whiteTexture);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. With only level 0 present the texture would
    // be incomplete and sample as black instead of white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &d->instanceVbo);
    // A core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes; DrawFullScreen binds this one.
    glGenVertexArrays(1, &d->emptyVao);
    glGenVertexArrays(1, &d->uiVao);
    glGenBuffers(1, &d->uiVbo);
    // glVertexAttribPointer records the buffer bound at that moment into the bound vertex array,
    // so both bindings must come first. UploadUi later resizes the same buffer name, which keeps
    // these pointers valid.
    glBindVertexArray(d->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, d->uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0..255 to 0..1 in the shader; a value of 128 arrives as about 0.502.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
    return d;
}

// Runs the GL deletes itself, so the context must still be current. The skinning, shadow and
// effects members are destroyed after this body, so the context has to outlast them too.
GlDevice::~GlDevice() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [page, t] : glyphs_) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : cubemaps_) glDeleteTextures(1, &t.id);
    for (auto& [id, p] : probes_) {
        glDeleteTextures(1, &p.cube);
        glDeleteFramebuffers(1, &p.fbo);
        glDeleteRenderbuffers(1, &p.depth);
    }
    DestroyTarget(main);
    DestroyTarget(multisampled);
    for (GlTarget& t : temporaries) DestroyTarget(t);
    for (GlProgram* p : {&lit, &ui, &blit, &sky})
        if (p->id) glDeleteProgram(p->id);
    glDeleteTextures(1, &whiteTexture);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteBuffers(1, &uiVbo);
    glDeleteBuffers(1, &instanceVbo);
}

// Makes t a sampleable colour texture with depth and stencil of the given size. A matching target
// is kept with its contents; any other is rebuilt with undefined contents. A rebuild leaves the
// new framebuffer bound and a reuse binds nothing, so callers must bind the one they want. On
// failure t is left empty.
bool GlDevice::EnsureTarget(GlTarget& t, int width, int height) {
    if (t.fbo && t.width == width && t.height == height) return true;
    DestroyTarget(t);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthStencil);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    t.width = width;
    t.height = height;
    if (!ok) DestroyTarget(t);
    return ok;
}

// Like EnsureTarget, but colour lives in a multisampled renderbuffer. Shaders cannot sample that,
// so the image has to be resolved into a plain target before it can be used as a texture.
bool GlDevice::EnsureMultisampleTarget(GlTarget& t, int width, int height, int samples) {
    if (t.fbo && t.width == width && t.height == height && t.samples == samples) return true;
    DestroyTarget(t);
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for more than GL_MAX_SAMPLES is a GL error. Below 2 samples there is nothing to
    // resolve, so the call returns false with t empty and the caller draws without this target.
    samples = std::min(samples, static_cast<int>(most));
    if (samples < 2) return false;
    glGenRenderbuffers(1, &t.colorSamples);
    glBindRenderbuffer(GL_RENDERBUFFER, t.colorSamples);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &t.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
    // Depth must have the same sample count as colour, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colorSamples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthStencil);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    t.width = width;
    t.height = height;
    t.samples = samples;
    if (!ok) DestroyTarget(t);
    return ok;
}

// Serves both kinds of target, since names that are 0 are skipped. The reset forgets the old names
// and size, so a second call does nothing and the next Ensure call builds anew.
void GlDevice::DestroyTarget(GlTarget& t) {
    if (t.colorSamples) glDeleteRenderbuffers(1, &t.colorSamples);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depthStencil) glDeleteRenderbuffers(1, &t.depthStencil);
    t = GlTarget{};
}

// Returns null for a mesh without indices, so callers can skip the draw. Use the pointer within
// the frame only, because EndFrame may erase the entry.
GlMesh* GlDevice::MeshFor(const Mesh& mesh) {
    GlMesh& m = meshes_[mesh.GetInstanceID()];
    m.lastUsed = frame;
    // The version decides whether to upload, not the data. An empty mesh is remembered as well and
    // gives null without being uploaded again.
    if (m.vao && m.version == mesh.version()) return m.indexCount > 0 ? &m : nullptr;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    // Interleaved position, normal, uv; missing normals or uvs read as zero.
    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    std::vector<float> data(p.size() * 8, 0.0f);
    for (size_t i = 0; i < p.size(); ++i) {
        float* v = &data[i * 8];
        v[0] = p[i].x, v[1] = p[i].y, v[2] = p[i].z;
        if (i < n.size()) v[3] = n[i].x, v[4] = n[i].y, v[5] = n[i].z;
        if (i < uv.size()) v[6] = uv[i].x, v[7] = uv[i].y;
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The element buffer binding is part of the vertex array's state, so it must happen while
    // m.vao is bound. Unbinding the array below keeps later element buffer bindings from replacing
    // it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    const auto& tris = mesh.triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(uint32_t)), tris.data(),
                 GL_STATIC_DRAW);
    // A vertex takes 32 bytes, with the normal at byte 12 and the uv at byte 24. Locations 3 to 9
    // of this vertex array are left to PointInstances.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(tris.size());
    m.version = mesh.version();
    return m.indexCount > 0 ? &m : nullptr;
}

// Gives the texture's GL name, or the white one for a null or empty texture. The pixels are hashed
// at the first use in a frame and uploaded if anything differs, so an edit made after that use
// shows in the next frame. Passing scaled as true applies the global texture limit.
GLuint GlDevice::TextureFor(const Texture2D* texture, bool scaled) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return whiteTexture;
    int limit = scaled ? QualitySettings::masterTextureLimit() : 0;
    // Ids are positive, so a surface copy at a limit has a key of its own.
    GlTexture& t = textures_[limit > 0 ? -texture->GetInstanceID() - 1 : texture->GetInstanceID()];
    t.lastUsed = frame;
    if (t.id && t.checkedFrame == frame) return t.id;
    t.checkedFrame = frame;
    const auto& bytes = texture->rawData();
    uint64_t hash = HashBytes(bytes);
    int filter = static_cast<int>(texture->filterMode), wrap = static_cast<int>(texture->wrapMode);
    // Filter and wrap are compared separately because they are not part of the pixel bytes. The
    // stored width and height are those of the source, not of the reduced upload.
    if (t.id && t.hash == hash && t.width == texture->width() && t.height == texture->height() && t.filter == filter &&
        t.wrap == wrap && t.limit == limit)
        return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are bottom-up in both Texture2D and OpenGL.
    int w = texture->width(), h = texture->height();
    // Downscale rewrites w and h, so the upload below gets the reduced size: 256 x 256 at limit 1
    // is sent as 128 x 128.
    std::vector<uint8_t> reduced = limit > 0 ? Downscale(bytes, w, h, limit) : std::vector<uint8_t>{};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 limit > 0 ? reduced.data() : bytes.data());
    bool point = texture->filterMode == Texture2D::FilterMode::Point;
    bool mips = texture->filterMode == Texture2D::FilterMode::Trilinear;
    // Mipmaps are made from level 0, so this must follow the upload, and it runs again on every
    // later upload to keep the smaller levels in step.
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrapping = texture->wrapMode == Texture2D::WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapping);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapping);
    t.hash = hash;
    t.width = texture->width();
    t.height = texture->height();
    t.filter = filter;
    t.wrap = wrap;
    t.limit = limit;
    return t.id;
}

// Here hash holds the page's version, so no pixels are read to find a change. Entries are keyed by
// the page's address and get no lastUsed stamp; they stay until the device is destroyed.
GLuint GlDevice::GlyphTexture(const GlyphPage& page) {
    GlTexture& t = glyphs_[&page];
    if (t.id && t.hash == page.version) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GlyphPage::SIZE, GlyphPage::SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 page.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.hash = page.version;
    return t.id;
}

// Returns 0 for a cube map that cannot be drawn, so callers must handle that. As with TextureFor,
// the contents are checked once per frame, and later calls in that frame repeat the answer, 0
// included.
GLuint GlDevice::CubemapFor(const Cubemap& cubemap) {
    GlTexture& t = cubemaps_[cubemap.GetInstanceID()];
    t.lastUsed = frame;
    if (t.checkedFrame == frame) return t.id;
    t.checkedFrame = frame;
    std::string problem = cubemap.Problem();
    if (!problem.empty()) {
        // The marker value 1 keeps the same fault from being logged every frame. A successful
        // upload overwrites it, so a fault that comes back is logged again.
        if (t.hash != 1) Debug::LogError("cube map \"" + cubemap.name + "\" is not drawn: " + problem);
        t.hash = 1;  // logged
        if (t.id) glDeleteTextures(1, &t.id);
        t.id = 0;
        return 0;
    }
    uint64_t hash = 2;
    // Multiplying before each face is mixed in makes the order count, so swapping two faces
    // changes the hash. The faces are read without a null test, which relies on Problem() to
    // report a missing one.
    for (const Ref<Texture2D>& f : cubemap.faces) hash = hash * 1099511628211ull ^ HashBytes(f->rawData());
    if (t.id && t.hash == hash) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The six face targets are consecutive values in the order +X, -X, +Y, -Y, +Z, -Z, and
    // cubemap.faces must follow it: index 3 is -Y.
    for (int i = 0; i < 6; ++i) {
        const Texture2D& f = *cubemap.faces[static_cast<size_t>(i)].Get();
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), 0, GL_RGBA8, f.width(), f.height(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, f.rawData().data());
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum w : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_CUBE_MAP, w, GL_CLAMP_TO_EDGE);
    t.hash = hash;
    return t.id;
}

// Looks up without creating, but counts as a use and so keeps the probe from being purged. The
// result may be a cube not yet drawn, which its filled flag tells.
GlProbe* GlDevice::FindProbeTarget(int probeId) {
    auto it = probes_.find(probeId);
    if (it == probes_.end()) return nullptr;
    it->second.lastUsed = frame;
    return &it->second;
}

// Finds or builds the cube a probe is rendered into. A change of size gives new storage to the
// same GL names, while a matching size keeps the picture and the filled flag.
GlProbe* GlDevice::ProbeTarget(int probeId, int size) {
    GlProbe& p = probes_[probeId];
    p.lastUsed = frame;
    if (p.fbo && p.size == size) return &p;
    if (!p.cube) glGenTextures(1, &p.cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, p.cube);
    for (int i = 0; i < 6; ++i)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), 0, GL_RGBA8, size, size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum w : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_CUBE_MAP, w, GL_CLAMP_TO_EDGE);
    if (!p.depth) glGenRenderbuffers(1, &p.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, p.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
    if (!p.fbo) glGenFramebuffers(1, &p.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, p.depth);
    // Only the +X face is attached here, enough for the completeness check. Whoever draws the
    // other faces must attach each in turn.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X, p.cube, 0);
    p.size = size;
    // New storage has undefined contents, so the cube must not be sampled until it has been drawn
    // again.
    p.filled = false;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return nullptr;
    return &p;
}

// Call once per frame, after its drawing, since pointers and names from the lookups may die here.
// With a limit of N, an entry last used in frame 10 goes when the counter reaches 11 + N. An
// object drawn again later is simply uploaded afresh.
void GlDevice::EndFrame() {
    ++frame;
    for (auto it = probes_.begin(); it != probes_.end();) {
        if (frame - it->second.lastUsed > PURGE_AFTER_FRAMES) {
            glDeleteTextures(1, &it->second.cube);
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteRenderbuffers(1, &it->second.depth);
            // The GL names go first because the entry holds them. erase returns the next entry, so
            // only the other branch steps forward.
            it = probes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = cubemaps_.begin(); it != cubemaps_.end();) {
        if (frame - it->second.lastUsed > PURGE_AFTER_FRAMES) {
            glDeleteTextures(1, &it->second.id);
            it = cubemaps_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame - it->second.lastUsed > PURGE_AFTER_FRAMES) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Full-size and reduced copies of a texture are separate entries and age separately, so after
    // a change of limit the copy no longer used goes by itself.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame - it->second.lastUsed > PURGE_AFTER_FRAMES) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Replaces the buffer's contents from the start, so draw what was uploaded before calling again.
// Growing to twice the need avoids a reallocation for each small increase: 1000 bytes over
// capacity allocate 2000, and later uploads up to 2000 reuse them.
void GlDevice::UploadUi(const std::vector<UiVertex>& vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    size_t bytes = vertices.size() * sizeof(UiVertex);
    if (bytes > uiCapacity) {
        uiCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

// Takes the matrices of all instances packed one after another, INSTANCE_FLOATS apart, in the
// layout PointInstances reads. It must run before the draws that use them, and it grows its buffer
// as UploadUi does.
void GlDevice::UploadInstances(const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t bytes = data.size() * sizeof(float);
    if (bytes > instanceCapacity) {
        instanceCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

// The mesh's vertex array must be bound, since the pointers are stored in it. Call it before each
// run, even with the same mesh, or the draw starts from the previous run's first instance.
void GlDevice::PointInstances(size_t firstInstance) {
    // No base-instance drawing in OpenGL 3.3: the attributes are re-pointed at each run instead.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    constexpr GLsizei stride = INSTANCE_FLOATS * sizeof(float);
    const size_t base = firstInstance * stride;
    for (GLuint i = 0; i < 7; ++i) {
        GLuint loc = 3 + i;
        // A matrix attribute takes one location per column: 3 to 6 hold the model matrix and 7 to
        // 9 the normal matrix, whose columns are three floats without padding. For i = 5 that is
        // location 8 at byte (16 + 3) * 4 = 76.
        size_t offset = i < 4 ? i * 4 * sizeof(float) : (16 + (i - 4) * 3) * sizeof(float);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, i < 4 ? 4 : 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
        // Advances once per instance; with the default of 0 each vertex would read a different
        // matrix.
        glVertexAttribDivisor(loc, 1);
    }
}

// The bound program must build its positions from gl_VertexID, as the blit and sky programs do.
// Ids 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), a triangle that contains the whole screen
// square. Program, depth and blend state are the caller's to set.
void GlDevice::DrawFullScreen() {
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine::render_detail
