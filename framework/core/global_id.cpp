// Identity generation of saved components.
#include "framework/core/global_id.h"

#include <cstdint>
#include <random>
#include <string_view>
#include <unordered_map>

namespace Orvane::Core {

// Fills an empty gid with a random identifier at creation and again at validation, and leaves a
// gid that is already set untouched, so an id kept with the scene survives both steps.
ENGINE_DEFINE_TYPE(GlobalID, "Orvane.Core.GlobalID") {}

namespace {

constexpr char HEX[] = "0123456789abcdef";

std::string Formatted(const uint8_t (&bytes)[GlobalID::GUID_LENGTH]) {
    std::string out;
    out.reserve(36);
    for (int i = 0; i < GlobalID::GUID_LENGTH; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(HEX[bytes[i] >> 4]);
        out.push_back(HEX[bytes[i] & 0x0f]);
    }
    return out;
}

// Ids derived from scene identities, with the component that took each: a copy of that
// component carries the same gid and must take a fresh one instead.
std::unordered_map<std::string, engine::Ref<GlobalID>>& DerivedIDs() {
    static std::unordered_map<std::string, engine::Ref<GlobalID>> ids;
    return ids;
}

}  // namespace

std::string GlobalID::IDFromText(std::string_view text) {
    // Two 64-bit FNV-1a hashes with different offsets: stable across runs and platforms.
    auto hash = [text](uint64_t h) {
        for (unsigned char c : text) {
            h ^= c;
            h *= 0x100000001b3ULL;
        }
        return h;
    };
    const uint64_t halves[2] = {hash(0xcbf29ce484222325ULL), hash(0x84222325cbf29ce4ULL)};
    uint8_t bytes[GUID_LENGTH];
    for (int i = 0; i < GUID_LENGTH; ++i) bytes[i] = static_cast<uint8_t>(halves[i / 8] >> (8 * (i % 8)));
    return Formatted(bytes);
}

std::string GlobalID::NewID() {
    // Its own generator: making ids must not move the game's seeded random sequence.
    static std::mt19937_64 generator{[] {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    }()};
    uint8_t bytes[GUID_LENGTH];
    for (int i = 0; i < GUID_LENGTH; i += 8) {
        uint64_t r = generator();
        for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8_t>(r >> (8 * b));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // a version-4 (random) identifier
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    return Formatted(bytes);
}

void GlobalID::EnsureID() {
    auto& derived = DerivedIDs();
    if (gid.empty() && !sceneIdentity_.empty()) {
        gid = IDFromText(sceneIdentity_);
        derived[gid] = engine::Ref<GlobalID>(this);
        return;
    }
    if (!gid.empty() && sceneIdentity_.empty()) {
        // A run-time copy of a scene object whose id was derived: the copy is someone new.
        auto it = derived.find(gid);
        if (it != derived.end() && it->second && it->second.Get() != this) gid.clear();
    }
    if (gid.empty()) gid = NewID();
}

void GlobalID::Awake() { EnsureID(); }

void GlobalID::OnValidate() { EnsureID(); }

void GlobalID::OnApplicationQuit() { exitingApplication = true; }

}  // namespace Orvane::Core
