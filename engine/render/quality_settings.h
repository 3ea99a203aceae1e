// Quality levels as data: each level sets the directional shadow map (on or off, soft or hard,
// distance and resolution), multisampled anti-aliasing and how far textures are scaled down.
// The renderer reads the current level every frame; levels come from a settings file.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality : int { Disable = 0, HardOnly = 1, All = 2 };

struct QualityLevel {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    // Shadows are drawn up to this far from the camera (world units).
    float shadowDistance = 40.0f;
    // Width and height of the shadow map in texels (a power of two, 256 to 4096).
    int shadowResolution = 1024;
    // Samples a pixel: 0 (off), 2, 4 or 8.
    int antiAliasing = 0;
    // Textures are drawn at 1 / 2^limit of their size (0 full, 1 half, 2 quarter, 3 eighth).
    int masterTextureLimit = 0;
};

class QualitySettings {
public:
    // The levels in order (index 0 the lowest); the built-in Low, Medium (current) and High
    // until a file or SetLevels replaces them.
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    // Replaces the levels and makes `current` the level (clamped into range); an empty list
    // brings back the built-in levels.
    static void SetLevels(std::vector<QualityLevel> levels, int current);

    static int GetQualityLevel();
    // Out-of-range indices are clamped to the nearest level. The shadow settings change at once;
    // anti-aliasing, which remakes the frame buffer, only with applyExpensiveChanges (otherwise
    // the level's sample count waits for the next change that applies it).
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static void IncreaseLevel(bool applyExpensiveChanges = true);
    static void DecreaseLevel(bool applyExpensiveChanges = true);

    // What the renderer uses now: the current level's values, which may also be set one by one.
    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality value);
    static float shadowDistance();
    static void SetShadowDistance(float value);  // negative is taken as 0 (no shadows)
    static int shadowResolution();
    static void SetShadowResolution(int value);  // rounded to a power of two in 256..4096
    static int antiAliasing();
    static void SetAntiAliasing(int value);  // 0, 2, 4 or 8; others round down to one of them
    static int masterTextureLimit();
    static void SetMasterTextureLimit(int value);  // 0..3

    // Reads a settings file:
    //   {"format": "busdefense-quality/1", "current": 2,
    //    "levels": [{"name": "Low", "shadows": "Disable", "shadowDistance": 20, ...}, ...]}
    // Unknown fields and bad values are errors naming the file and field; nothing changes
    // unless the whole file is valid. Returns the error, empty on success.
    static std::string LoadFile(const std::string& path);
    // The same from text (the path names it in errors).
    static std::string LoadText(const std::string& text, const std::string& path);

    // The built-in levels, Medium current (tests).
    static void Reset();
};

}  // namespace engine
