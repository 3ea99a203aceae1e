// Kivo's grab bag: time text, messages to every object, a deferred deactivation, objects kept in
// the preference store, screen rectangles of world boxes, templates from resources, and whether
// the player is touching the UI.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/assets/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/math/bounds.h"
#include "engine/core/math/rect.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"
#include "engine/serialization/json_fields.h"

namespace Kivo {

class Tools {
public:
    // "MM:SS.mmm" of the whole seconds and the thousandths of the fraction, both truncated;
    // minutes take two digits at least (75.5 -> "01:15.500"). Negative times get a "-".
    static std::string FormatTime(double seconds);

    // Calls the method on every object of the loaded scenes (each root and all below it), with
    // the argument when given; objects without the method are skipped.
    static void BroadcastMessageToAll(std::string_view name);
    static void BroadcastMessageToAll(std::string_view name, const engine::Value& argument);

    // Waits for the end of the frame, then deactivates the object (when it still exists).
    static engine::Routine DeactivateGameObjectPhysic(engine::GameObject* object);

    // Keeps a value (anything with reflected fields, or a field type such as int, string,
    // vectors of those) under `prefKey` as its JSON text in Base64.
    template <class T> static void Save(std::string_view prefKey, T& object) {
        engine::PlayerPrefs::SetString(prefKey, EncodeBase64(engine::ToJson(object).dump()));
    }
    // The value kept under `prefKey`; a default T when there is none or it cannot be read
    // (logged as an error naming the key).
    template <class T> static T Load(std::string_view prefKey) {
        T object{};
        if (!engine::PlayerPrefs::HasKey(prefKey)) return object;
        std::string json;
        try {
            if (!DecodeBase64(engine::PlayerPrefs::GetString(prefKey), json))
                throw engine::SerializationError("not Base64 text");
            engine::FromJson(object, engine::Json::parse(json));
        } catch (const std::exception& e) {
            engine::Debug::LogError("Tools.Load(\"" + std::string(prefKey) + "\"): " + e.what());
            return T{};
        }
        return object;
    }

    // Does nothing: the game has a single quality level.
    static void QualitySwitch(int value);

    // The screen area (x, y, width, height) that a world box covers as the main camera sees it;
    // an empty rect without a main camera.
    static engine::Rect BoundsToScreenRect(const engine::Bounds& bounds);

    // A new copy of the template at `path` (resource lookup), loaded once; none when missing.
    static engine::GameObject* InstantiateFromResource(const std::string& path);
    static inline std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> preloads;

    // Whether the pointer or any current touch is over a UI element.
    static bool IsUserTouchingUI();

    static std::string EncodeBase64(std::string_view bytes);
    // False for text that is not Base64.
    static bool DecodeBase64(std::string_view text, std::string& bytes);
};

}  // namespace Kivo
