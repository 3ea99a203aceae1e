// How a surface is drawn: the shader kind, a colour, a main texture with its tiling, emission
// and named extra properties that scripts set at run time. Authored as a data asset:
//   { "format": "busdefense-asset/1", "type": "Material", "shader": 0,
//     "color": {"r": 1, "g": 0.2, "b": 0.2, "a": 1}, "mainTexture": {"asset": "textures/x.png"} }
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector2.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/render/texture_2d.h"

namespace engine {

// Stored as numbers in data files, hence the fixed values.
enum class ShaderKind : int {
    Lit = 0,  // ambient, directional and point lights, a specular highlight
    Unlit = 1,  // colour times texture
    LitTransparent = 2,  // lit, alpha-blended, drawn after opaque surfaces from back to front
    UnlitTransparent = 3,  // unlit, alpha-blended
    ImageColorAdjust = 4,  // full-screen passes: saturation (_Saturation) and brightness (_Brightness), tinted by color
};

struct MaterialFloat {
    std::string name;
    float value = 0;
    template <class V> void Reflect(V& v) {
        v("name", name);
        v("value", value);
    }
};

struct MaterialColor {
    std::string name;
    Color value;
    template <class V> void Reflect(V& v) {
        v("name", name);
        v("value", value);
    }
};

class Material : public Object {
    ENGINE_OBJECT(Material, Object)
public:
    static constexpr int QUEUE_GEOMETRY = 2000;
    static constexpr int QUEUE_TRANSPARENT = 3000;

    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white;
    Ref<Texture2D> mainTexture;
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    Color emissionColor = Color::black;
    // 0 dull .. 1 a sharp, bright highlight.
    float smoothness = 0.5f;
    // -1: from the shader (geometry, or transparent for the blended kinds).
    int renderQueue = -1;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialColor> colors;

    template <class V> void Reflect(V& v) {
        v("shader", shader);
        v("color", color);
        v("mainTexture", mainTexture);
        v("mainTextureScale", mainTextureScale);
        v("mainTextureOffset", mainTextureOffset);
        v("emissionColor", emissionColor);
        v("smoothness", smoothness);
        v("renderQueue", renderQueue);
        v("floats", floats);
        v("colors", colors);
    }

    static ObjectPtr<Material> Create(ShaderKind shader, Color color = Color::white);

    // Named properties as shaders call them: "_Color", "_EmissionColor", "_MainTex",
    // "_Glossiness" (smoothness) map onto the fields above; other names live in the lists.
    // Reading a name that was never set gives the fallback.
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name, Color fallback = Color::black) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetTexture(std::string_view name, Texture2D* texture);
    Texture2D* GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // Scripted calls on the main colour (by name from authored events).
    void SetMainColor(Color value) { color = value; }
    void SetAlpha(float alpha) { color.a = alpha; }

    int effectiveRenderQueue() const;
    bool isTransparent() const { return effectiveRenderQueue() >= QUEUE_TRANSPARENT; }
    bool isLit() const { return shader == ShaderKind::Lit || shader == ShaderKind::LitTransparent; }

    // The material drawn when a renderer has none: lit, white.
    static Material* Default();
};

}  // namespace engine
