// Kivo::Tools.
#include "game/utilities/tools.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/serialization/instantiate.h"
#include "engine/ui/event_system.h"

namespace Kivo {

namespace {
// Formats times, broadcasts messages, measures boxes on screen, copies resource templates, tests
// for UI touches and converts bytes to and from Base64. The functions are independent of one
// another; the only state kept between calls is `preloads`, the template cache. Save and Load in
// the header use the Base64 pair, so text already stored stays readable only while both directions
// agree on this alphabet.
constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of indexing BASE64: 'a' gives 26, '0' gives 52. '=' gives -1 like any foreign character,
// so the decoder must deal with padding before calling this.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Shared by both public overloads; the one without an argument passes an empty Value. Only roots
// are visited, because BroadcastMessage itself reaches the objects below them.
void Broadcast(std::string_view name, const engine::Value& argument) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    for (engine::Scene* scene : engine->LoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            // A receiver may destroy objects: a root destroyed this frame still reads alive.
            if (engine::IsAlive(root))
                root->BroadcastMessage(name, argument, engine::SendMessageOptions::DontRequireReceiver);
}
}  // namespace

std::string Tools::FormatTime(double seconds) {
    if (!std::isfinite(seconds)) return "--:--.---";
    const bool negative = seconds < 0;
    const double magnitude = std::fabs(seconds);
    const double whole = std::trunc(magnitude);
    const auto total = static_cast<long long>(whole);
    const auto thousandths = static_cast<int>(std::trunc((magnitude - whole) * 1000.0));
    std::string text = negative ? "-" : "";
    text +=
        engine::Format("{0:00}:{1:00}.{2:000}", total / 60, static_cast<int>(total % 60), std::min(thousandths, 999));
    return text;
}

void Tools::BroadcastMessageToAll(std::string_view name) { Broadcast(name, engine::Value()); }

void Tools::BroadcastMessageToAll(std::string_view name, const engine::Value& argument) { Broadcast(name, argument); }

engine::Routine Tools::DeactivateGameObjectPhysic(engine::GameObject* object) {
    // A Ref is held across the wait because the object may be destroyed before the routine
    // resumes.
    engine::Ref<engine::GameObject> target(object);
    co_yield engine::WaitForEndOfFrame();
    if (engine::GameObject* go = target.Get()) go->SetActive(false);
}

void Tools::QualitySwitch(int) {}

engine::Rect Tools::BoundsToScreenRect(const engine::Bounds& bounds) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    const engine::Vector3 lo = bounds.min();
    const engine::Vector3 hi = bounds.max();
    // Inverted infinities make the first corner set all four limits.
    float xMin = engine::Mathf::Infinity, yMin = engine::Mathf::Infinity;
    float xMax = -engine::Mathf::Infinity, yMax = -engine::Mathf::Infinity;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of `corner` picks low or high on one axis: 5 (binary 101) is hi.x, lo.y, hi.z.
        // All eight are needed, since under a turned camera any of them can be the outermost on
        // screen.
        const engine::Vector3 p{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z};
        const engine::Vector3 s = camera->WorldToScreenPoint(p);
        xMin = std::min(xMin, s.x);
        yMin = std::min(yMin, s.y);
        xMax = std::max(xMax, s.x);
        yMax = std::max(yMax, s.y);
    }
    return engine::Rect(xMin, yMin, xMax - xMin, yMax - yMin);
}

engine::GameObject* Tools::InstantiateFromResource(const std::string& path) {
    auto it = preloads.find(path);
    // An entry whose Ref is empty is loaded again, so a path that failed once is retried on the
    // next call.
    if (it == preloads.end() || !it->second)
        it = preloads
                 .insert_or_assign(path,
                                   engine::Ref<engine::GameObject>(engine::Resources::Load<engine::GameObject>(path)))
                 .first;
    engine::GameObject* original = it->second.Get();
    return original ? engine::Instantiate(original) : nullptr;
}

bool Tools::IsUserTouchingUI() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    // The call without an id covers the pointer; touches are asked about one by one by finger id.
    if (events->IsPointerOverGameObject()) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (events->IsPointerOverGameObject(engine::Input::GetTouch(i).fingerId)) return true;
    return false;
}

std::string Tools::EncodeBase64(std::string_view bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes reserve 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to unsigned char stop bytes above 127 from sign-extending over the rest of the
        // group. "Man" packs to 0x4D616E and comes out as "TWFu".
        const auto n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
        out += BASE64[(n >> 18) & 63];
        out += BASE64[(n >> 12) & 63];
        out += BASE64[(n >> 6) & 63];
        out += BASE64[n & 63];
    }
    // One or two bytes are left over; '=' fills the group: "M" gives "TQ==", "Ma" gives "TWE=".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const auto n =
            (static_cast<unsigned char>(bytes[i]) << 16) | (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0);
        out += BASE64[(n >> 18) & 63];
        out += BASE64[(n >> 12) & 63];
        out += two ? BASE64[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Empty text succeeds with empty bytes. After a false return, `bytes` may still hold the groups
// decoded before the bad one, so callers must not use it.
bool Tools::DecodeBase64(std::string_view text, std::string& bytes) {
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding only at the very end, and only in the last two places.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            // Once a '=' was seen, only another may follow: "TQ=u" is refused.
            if (padding > 0) return false;
            v[k] = Base64Value(c);
            if (v[k] < 0) return false;
        }
        // Each '=' drops one output byte: "TQ==" gives 19, 16, 0, 0, so n is 0x4D0000 and only 'M'
        // is written.
        const int n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        bytes += static_cast<char>((n >> 16) & 0xff);
        if (padding < 2) bytes += static_cast<char>((n >> 8) & 0xff);
        if (padding < 1) bytes += static_cast<char>(n & 0xff);
    }
    return true;
}

}  // namespace Kivo
