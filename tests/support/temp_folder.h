// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. For tests and benchmarks that need files of their own.
#pragma once

#include <filesystem>
#include <string_view>

namespace testing_support {

class TempFolder {
public:
    // Throws std::system_error when no folder can be made.
    explicit TempFolder(std::string_view prefix = "busdefense-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
