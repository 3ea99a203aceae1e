// Temporary folders through mkdtemp, so two runs never share one.
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace testing_support {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix) {
    // mkdtemp replaces the six trailing X characters in place, so the pattern must be a writable
    // string; on success it holds the created folder's name.
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder like " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Passing ec keeps a failed removal from throwing filesystem_error, which would terminate the
    // program when leaving this destructor.
    fs::remove_all(path_, ec);
}

}  // namespace testing_support
