// A picture in memory (RGBA, 8 bits a channel, rows from the bottom up as UI space is). Image
// files under assets/ (.png, .jpg, .tga, .bmp) load as textures: {"asset": "textures/x.png"}.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class Texture2D : public Object {
    ENGINE_OBJECT(Texture2D, Object)
public:
    enum class FilterMode : int { Point = 0, Bilinear = 1, Trilinear = 2 };
    enum class WrapMode : int { Repeat = 0, Clamp = 1 };

    Texture2D() = default;
    // A texture of the given size filled with clear black.
    Texture2D(int width, int height);

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

    template <class V> void Reflect(V& v) {
        v("filterMode", filterMode);
        v("wrapMode", wrapMode);
    }

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

    // (0, 0) is the lower-left pixel. Outside the texture: clamped or wrapped by wrapMode.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // u, v in 0..1 across the texture.
    Color GetPixelBilinear(float u, float v) const;
    const std::vector<uint8_t>& rawData() const noexcept { return pixels_; }

    // Reads an image file; none with a message when it cannot be decoded.
    static ObjectPtr<Texture2D> LoadFromFile(const std::filesystem::path& file, std::string& error);
    // Decodes an image held in memory (a PNG's bytes, say).
    static ObjectPtr<Texture2D> LoadFromMemory(const std::vector<uint8_t>& bytes, std::string& error);

private:
    int Wrap(int i, int size) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
