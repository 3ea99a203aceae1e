// The state fingerprint: FNV-1a over the objects of every loaded scene in scene order (name,
// whether active, local pose, local and list variables), then the global variables.
#include "game/host/state_hash.h"

#include <bit>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math/color.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/value.h"
#include "framework/variables/global_variables_manager.h"
#include "framework/variables/list_variables.h"
#include "framework/variables/local_variables.h"
#include "framework/variables/variable.h"

namespace {

// Each method ends in Bytes, which folds its input into one running 64-bit value. The result
// depends on the order of the calls as well as on the data.
class Fnv {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            // The xor comes before the multiply, which is what makes this the 1a variant. The
            // product wraps modulo 2^64, as unsigned arithmetic does.
            hash_ ^= p[i];
            hash_ *= 1099511628211ull;
        }
    }
    // Feeds all eight bytes in the machine's own byte order, so hashes compare only between
    // machines of the same endianness.
    void Int(uint64_t v) { Bytes(&v, sizeof v); }
    // Hashes the bit pattern, not the number: 0.0 and -0.0 give different results, and so does a
    // change in the last bit.
    void Float(float f) { Int(std::bit_cast<uint32_t>(f)); }
    void Text(std::string_view s) {
        // The length goes first so neighbouring texts cannot run together: "ab" then "c" differs
        // from "a" then "bc".
        Int(s.size());
        Bytes(s.data(), s.size());
    }
    void Vector(engine::Vector3 v) { Float(v.x), Float(v.y), Float(v.z); }
    void Value(const engine::Value& value) {
        using Kind = engine::Value::Kind;
        // The kind is hashed ahead of the content, so a Bool true and an Int 1 stay apart, and a
        // None still leaves a mark.
        Int(static_cast<uint64_t>(value.kind()));
        switch (value.kind()) {
            case Kind::None: break;
            case Kind::Bool: Int(value.Get<bool>() ? 1 : 0); break;
            case Kind::Int: Int(static_cast<uint64_t>(value.Get<int>())); break;
            case Kind::Float: Float(value.Get<float>()); break;
            case Kind::String: Text(value.Get<std::string>()); break;
            case Kind::Color: {
                engine::Color c = value.Get<engine::Color>();
                Float(c.r), Float(c.g), Float(c.b), Float(c.a);
                break;
            }
            case Kind::Vector2: {
                engine::Vector2 v = value.Get<engine::Vector2>();
                Float(v.x), Float(v.y);
                break;
            }
            case Kind::Vector3: Vector(value.Get<engine::Vector3>()); break;
            case Kind::Quaternion: {
                engine::Quaternion q = value.Get<engine::Quaternion>();
                Float(q.x), Float(q.y), Float(q.z), Float(q.w);
                break;
            }
            case Kind::Object: {
                // An object counts by name, because its address may change between runs. Two
                // objects with the same name are therefore indistinguishable here.
                const engine::Object* o = value.GetObject();
                Text(o ? std::string_view(o->name) : std::string_view("(none)"));
                break;
            }
        }
    }
    void Variable(const Orvane::Variables::Variable& variable) {
        Text(variable.name);
        Value(variable.Get());
    }
    uint64_t hash() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

uint64_t StateHash(engine::Engine& engine) {
    Fnv h;
    for (engine::Scene* scene : engine.LoadedScenes(true)) {
        h.Text(scene->name());
        for (engine::GameObject* go : scene->GetAllGameObjects()) {
            h.Text(go->name);
            // This is the object's own flag; a parent being switched off shows up in the parent's
            // entry.
            h.Int(go->activeSelf() ? 1 : 0);
            const engine::Transform* t = go->transform();
            h.Vector(t->localPosition());
            engine::Quaternion q = t->localRotation();
            h.Float(q.x), h.Float(q.y), h.Float(q.z), h.Float(q.w);
            h.Vector(t->localScale());
            for (Orvane::Variables::LocalVariables* locals : go->GetComponents<Orvane::Variables::LocalVariables>()) {
                // Null entries are skipped and add nothing, so an empty slot hashes like no slot.
                for (const auto& v : locals->variables.entries())
                    if (v) h.Variable(*v);
                // A ListVariables is a LocalVariables too, so the outer loop reaches it; the cast
                // then adds the elements of its list.
                if (auto* list = dynamic_cast<Orvane::Variables::ListVariables*>(locals))
                    for (const auto& v : list->variables)
                        if (v) h.Variable(*v);
            }
        }
    }
    // Globals come last and once, outside the scene loop. Without a manager or its variables the
    // hash covers the scenes alone.
    if (auto* globals = Orvane::Variables::GlobalVariablesManager::Existing(); globals && globals->variables)
        for (const auto& v : globals->variables->entries())
            if (v) h.Variable(*v);
    return h.hash();
}
