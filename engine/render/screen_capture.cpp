// PNG files through stb_image_write and stb_image (compiled privately into this file).
#include "engine/render/screen_capture.h"

#include <cstdio>

#include "engine/render/graphics.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#ifndef __clang__  // a GCC-only warning
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

// Moves RGBA images between memory and PNG files, reporting failures through a bool and a message.
// A screenshot is the last frame's pixels read back from Graphics and passed to WritePng, which
// checks the buffer against the size before writing; ReadPng does the reverse for any caller.
bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& file, std::string& error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!Graphics::ReadPixels(rgba, w, h)) {
        error = "no frame has been drawn (is there a surface to draw on?)";
        return false;
    }
    return WritePng(file, rgba, w, h, error);
}

bool ScreenCapture::WritePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int width, int height,
                             std::string& error) {
    // The cast makes the product size_t, so a large image does not overflow int. A 2x2 image needs
    // exactly 16 bytes.
    if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = "the image has no pixels or the wrong number of them";
        return false;
    }
    // The error code keeps create_directories from throwing and is not read: if the folder could
    // not be made, the write below fails and reports it.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool ScreenCapture::ReadPng(const std::filesystem::path& file, std::vector<uint8_t>& rgba, int& width, int& height,
                            std::string& error) {
    int channels = 0;
    // The last argument asks for 4 channels whatever the file holds; channels receives the file's
    // own count and is not used.
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data) {
        error = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return false;
    }
    // The pixels are copied out because stb owns its buffer, which must be freed with
    // stbi_image_free.
    rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace engine
