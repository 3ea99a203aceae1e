// Texture pixels and image decoding (stb_image, compiled privately into this file).
#include "engine/render/texture_2d.h"

#include <fstream>
#include <iterator>

#include "engine/core/component.h"
#include "engine/serialization/asset_registry.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
// The decoder's own code, inlined into ours at -O2, trips a false "may be used uninitialized".
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// Keeps an image as a flat array of RGBA bytes and converts to and from float colours at each
// pixel access. Loading reads a file's bytes, decodes them in memory, then copies the pixels into
// a new texture; a failure travels back as an empty pointer, its message gaining context at each
// level. Loaders registered by file suffix feed assets into that same path. Bilinear sampling is
// built on single-pixel reads, so both follow wrapMode.
ENGINE_DEFINE_TYPE(Texture2D, "Texture2D") {}

namespace {

uint8_t ToByte(float f) { return Color32::ToByte(f); }

// Image files are stored top row first; textures keep the bottom row first.
ObjectPtr<Texture2D> FromDecoded(stbi_uc* data, int w, int h) {
    auto tex = MakeObject<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Decoded row h - 1 - y lands in texture row y: with h = 4, y = 0 reads row 3. The
            // cast comes first so that the offset is not computed in int.
            const stbi_uc* p = data + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
            tex->SetPixel(x, y, Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f));
        }
    return tex;
}

const bool registered = [] {
    for (const char* suffix : {".png", ".jpg", ".jpeg", ".tga", ".bmp"}) {
        AssetRegistry::RegisterLoader(
            suffix,
            [](const std::filesystem::path& file, std::string_view path, std::string& error) -> ObjectPtr<Object> {
                auto tex = Texture2D::LoadFromFile(file, error);
                if (!tex) {
                    error = "asset \"" + std::string(path) + "\": " + error;
                    return {};
                }
                return tex;
            });
    }
    return true;
}();

}  // namespace

// The pixel array is sized from the members, not the arguments, so a negative size gives an empty
// texture.
Texture2D::Texture2D(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

int Texture2D::Wrap(int i, int size) const {
    if (wrapMode == WrapMode::Clamp) return i < 0 ? 0 : (i >= size ? size - 1 : i);
    // The remainder takes the sign of i: -1 with size 4 gives -1, which is shifted to 3. A size of
    // 0 must not get here; GetPixel returns before that.
    int m = i % size;
    return m < 0 ? m + size : m;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (width_ == 0 || height_ == 0) return Color::clear;
    x = Wrap(x, width_);
    y = Wrap(y, height_);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (width_ == 0 || height_ == 0) return Color::clear;
    // Pixel centres lie at half steps, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5, an
    // equal mix of pixels 1 and 2; u = 0 gives x0 = -1, which GetPixel wraps or clamps.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = Mathf::FloorToInt(fx), y0 = Mathf::FloorToInt(fy);
    float tx = fx - x0, ty = fy - y0;
    Color bottom = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color top = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

ObjectPtr<Texture2D> Texture2D::LoadFromMemory(const std::vector<uint8_t>& bytes, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds; FromDecoded steps through
    // the data by 4.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        error = std::string("cannot decode the image: ") + stbi_failure_reason();
        return {};
    }
    auto tex = FromDecoded(data, w, h);
    stbi_image_free(data);
    return tex;
}

ObjectPtr<Texture2D> Texture2D::LoadFromFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tex = LoadFromMemory(bytes, error);
    if (!tex) {
        error = file.string() + ": " + error;
        return {};
    }
    tex->name = file.stem().string();
    return tex;
}

}  // namespace engine
