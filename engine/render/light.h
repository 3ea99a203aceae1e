// Lights for the lit shaders: directional (sun-like, along the transform's forward), point
// (from the transform's position, fading to nothing at range) and spot (a point light within a
// cone along forward). RenderSettings holds the scene-wide ambient light.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/color.h"

namespace engine {

// Stored as numbers in scene files, hence the fixed values.
enum class LightType : int { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
    ENGINE_OBJECT(Light, Behaviour)
public:
    // The renderer takes at most this many of each kind per frame, the brightest first.
    static constexpr int MAX_DIRECTIONAL = 4;
    static constexpr int MAX_POINT = 8;

    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;
    // Full cone angle of a spot light, in degrees.
    float spotAngle = 30.0f;
    // A directional light with shadows draws a shadow map (the brightest such light, one a
    // frame); Soft filters its edges. Point and spot lights cast none yet.
    LightShadows shadows = LightShadows::None;
    // How dark its shadows are: 0 none, 1 only the ambient light is left.
    float shadowStrength = 1.0f;
    int cullingMask = -1;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        // "type" names the component in scene files, so the kind of light is authored as lightType.
        v("lightType", type);
        v("color", color);
        v("intensity", intensity);
        v("range", range);
        v("spotAngle", spotAngle);
        v("shadows", shadows);
        v("shadowStrength", shadowStrength);
        v("cullingMask", cullingMask);
    }

    void SetIntensity(float value) { intensity = value; }

    void OnEnable() override;
    void OnDisable() override;

    // Enabled lights of the running engine, in the order they were enabled.
    static std::vector<Light*> allLights();
};

class RenderSettings {
public:
    // Added to every lit surface.
    static Color ambientLight();
    static void SetAmbientLight(Color c);
    // Back to the default ambient light (tests).
    static void Reset();
};

}  // namespace engine
