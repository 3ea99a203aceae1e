// Identity generation of saved components.
#include "framework/core/global_id.h"

#include <cstdint>
#include <random>

namespace Orvane::Core {

// Fills an empty gid with a random identifier at creation and again at validation, and leaves a
// gid that is already set untouched, so an id kept with the scene survives both steps.
ENGINE_DEFINE_TYPE(GlobalID, "Orvane.Core.GlobalID") {}

std::string GlobalID::NewID() {
    // Its own generator: making ids must not move the game's seeded random sequence.
    static std::mt19937_64 generator{[] {
        std::random_device device;
        // Two 32-bit draws form the seed; the cast comes first because shifting a 32-bit value by
        // 32 is undefined.
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    }()};
    uint8_t bytes[GUID_LENGTH];
    for (int i = 0; i < GUID_LENGTH; i += 8) {
        uint64_t r = generator();
        for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8_t>(r >> (8 * b));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // a version-4 (random) identifier
    // Keeps six random bits and sets the top two to binary 10, the variant: 0xff becomes 0xbf.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < GUID_LENGTH; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(HEX[bytes[i] >> 4]);
        out.push_back(HEX[bytes[i] & 0x0f]);
    }
    return out;
}

void GlobalID::EnsureID() {
    if (gid.empty()) gid = NewID();
}

void GlobalID::Awake() { EnsureID(); }

void GlobalID::OnValidate() { EnsureID(); }

void GlobalID::OnApplicationQuit() { exitingApplication = true; }

}  // namespace Orvane::Core
