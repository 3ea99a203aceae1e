// Material properties by name.
#include "engine/render/material.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

// Routes shader property names to storage. The fixed names are tested first and go to plain
// fields; other names go to the floats or colors list, where a setter overwrites the entry it
// finds or appends a new one, and a getter returns the caller's fallback when there is none.
// Default() supplies one shared material for renderers without their own.
ENGINE_DEFINE_TYPE(Material, "Material") {
    type.Method("SetMainColor", &Material::SetMainColor);
    type.Method("SetAlpha", &Material::SetAlpha);
}

ObjectPtr<Material> Material::Create(ShaderKind shader, Color color) {
    auto m = MakeObject<Material>();
    m->shader = shader;
    m->color = color;
    return m;
}

namespace {

// A linear search where the first match wins. It is a template so that the const getters and the
// setters can share it for both lists.
template <class List> auto FindNamed(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [name](const auto& e) { return e.name == name; });
}

}  // namespace

void Material::SetColor(std::string_view name, Color value) {
    if (name == "_Color") {
        color = value;
    } else if (name == "_EmissionColor") {
        emissionColor = value;
    } else if (auto it = FindNamed(colors, name); it != colors.end()) {
        it->value = value;
    } else {
        colors.push_back({std::string(name), value});
    }
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    if (name == "_Color") return color;
    if (name == "_EmissionColor") return emissionColor;
    auto it = FindNamed(colors, name);
    return it != colors.end() ? it->value : fallback;
}

void Material::SetFloat(std::string_view name, float value) {
    if (name == "_Glossiness" || name == "_Smoothness") {
        smoothness = value;
    } else if (auto it = FindNamed(floats, name); it != floats.end()) {
        it->value = value;
    } else {
        floats.push_back({std::string(name), value});
    }
}

float Material::GetFloat(std::string_view name, float fallback) const {
    if (name == "_Glossiness" || name == "_Smoothness") return smoothness;
    auto it = FindNamed(floats, name);
    return it != floats.end() ? it->value : fallback;
}

void Material::SetTexture(std::string_view name, Texture2D* texture) {
    // One texture slot: every name reaches the main texture, as the built-in shaders sample only it.
    (void)name;
    mainTexture = texture;
}

Texture2D* Material::GetTexture(std::string_view name) const {
    (void)name;
    return mainTexture.Get();
}

// The fixed names are always present, even while no main texture is set; other names count once
// either list holds them.
bool Material::HasProperty(std::string_view name) const {
    if (name == "_Color" || name == "_EmissionColor" || name == "_MainTex" || name == "_Glossiness" ||
        name == "_Smoothness")
        return true;
    return FindNamed(floats, name) != floats.end() || FindNamed(colors, name) != colors.end();
}

// An explicit queue beats the shader kind: LitTransparent with renderQueue 2500 gives 2500, so
// isTransparent() is false, while with -1 it gives 3000 and is true.
int Material::effectiveRenderQueue() const {
    if (renderQueue >= 0) return renderQueue;
    bool blended = shader == ShaderKind::LitTransparent || shader == ShaderKind::UnlitTransparent;
    return blended ? QUEUE_TRANSPARENT : QUEUE_GEOMETRY;
}

Material* Material::Default() {
    // Built on the first call and then kept. Changing it alters everything drawn with the default;
    // Renderer::material() copies it instead.
    static ObjectPtr<Material> material = [] {
        auto m = Create(ShaderKind::Lit, Color::white);
        m->name = "Default-Material";
        return m;
    }();
    return material.get();
}

}  // namespace engine
