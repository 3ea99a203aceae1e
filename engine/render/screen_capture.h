// Screenshots: the last frame drawn written to a PNG file, and PNG reading and writing for
// tools and image comparisons.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ScreenCapture {
public:
    // The last frame drawn on the running engine's surface; false with a message when nothing
    // was drawn or the file cannot be written.
    static bool CaptureScreenshot(const std::filesystem::path& file, std::string& error);

    // RGBA, top row first.
    static bool WritePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int width, int height,
                         std::string& error);
    static bool ReadPng(const std::filesystem::path& file, std::vector<uint8_t>& rgba, int& width, int& height,
                        std::string& error);
};

}  // namespace engine
