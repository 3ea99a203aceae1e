/*
 * Builds live objects from a scene or template document, and writes objects back to such a
 * document. Loading makes the objects and components first, then links parents and sets placement,
 * and reads component fields last, so a field can refer to something that stands later in the
 * file. A resolver carries the table of file ids between these steps, and an error undoes the
 * whole load. Writing numbers the objects and components afresh and leaves out values equal to the
 * defaults. Templates load the same way into the engine's template store, and a table kept per
 * engine maps their file ids to members, so references can be resolved to a member and traced back
 * from it.
 */
#include "engine/serialization/scene_file.h"

#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/serialization/asset_registry.h"

namespace engine {

namespace fs = std::filesystem;

// Returns false with `error` set when the file can't be opened, and leaves `text` as it was.
// Binary mode keeps the bytes as they are, without line-end translation.
bool ReadTextFile(const fs::path& file, std::string& text, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    std::ostringstream ss;
    // An empty file inserts nothing and sets the fail bit on `ss`, but str() still gives an empty
    // string, so the call succeeds with empty text.
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

namespace {

// The keys an object entry may hold. Load rejects other keys, so a new object field must be added
// here as well as read there.
const char* const OBJECT_KEYS[] = {"id",       "name",     "tag",   "layer",  "active",    "navigationStatic",
                                   "position", "rotation", "scale", "parent", "components"};

// Builds the label that starts an error message. An entry named Door with id 7 gives "object
// 'Door' (id 7)"; without a string name it falls back to the position in the array, such as
// "object #3". It accepts entries that are not objects, because Load calls it before checking
// that.
std::string Describe(const Json& obj, size_t index) {
    std::string s = "object #" + std::to_string(index);
    if (obj.is_object()) {
        if (obj.contains("name") && obj["name"].is_string()) s = "object '" + obj["name"].get<std::string>() + "'";
        if (obj.contains("id")) s += " (id " + obj["id"].dump() + ")";
    }
    return s;
}

int ReadId(const Json& j, const char* what) {
    if (!j.is_number_integer()) throw SerializationError(std::string(what) + ": an id must be an integer");
    // The range is tested in the number's own signedness before narrowing. 2147483648 is held as
    // unsigned and exceeds INT32_MAX, so it is refused instead of wrapping to a negative id.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > INT32_MAX
                               : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
        throw SerializationError(std::string(what) + ": the id " + j.dump() + " does not fit a 32-bit integer");
    return j.get<int>();
}

Vector3 ReadVec3(const Json& j, const char* field) {
    if (!j.is_array() || j.size() != 3)
        throw SerializationError(std::string("field '") + field + "': expected [x, y, z]");
    Vector3 v;
    // The loop writes through a pointer to x, so it depends on Vector3 keeping x, y and z as
    // adjacent floats in that order.
    float* out = &v.x;
    for (size_t i = 0; i < 3; ++i) out[i] = ReadFiniteFloat(j[i], std::string(field) + "[" + std::to_string(i) + "]");
    return v;
}

// The array length picks the form: three numbers are Euler degrees, four are a quaternion in x, y,
// z, w order. The quaternion is normalized, so [0, 0, 0, 2] gives the same rotation as [0, 0, 0,
// 1].
Quaternion ReadRotation(const Json& j) {
    if (j.is_array() && j.size() == 3) return Quaternion::Euler(ReadVec3(j, "rotation"));
    if (j.is_array() && j.size() == 4) {
        Quaternion q;
        float* out = &q.x;
        for (size_t i = 0; i < 4; ++i) out[i] = ReadFiniteFloat(j[i], "rotation[" + std::to_string(i) + "]");
        // Checked before normalizing, since a zero quaternion has no direction to scale to length
        // 1.
        if (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0)
            throw SerializationError("field 'rotation': a quaternion of length 0 is no rotation");
        return Quaternion::Normalize(q);
    }
    throw SerializationError("field 'rotation': expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
}

// Resolves {"ref": id} within the file, {"asset": path} through the registry, and creates
// inline components ({"type": ...}) on the object whose fields are being read.
class FileRefs : public RefResolver {
public:
    // Objects and components share this one id space, so a component can't reuse the id of an
    // object. The pointers don't own their targets.
    std::unordered_map<int, Object*> byId;
    // The object that inline components are added to. Load sets it before reading the fields of
    // each pending component.
    GameObject* owner = nullptr;
    // Empty until Load assigns it; while it is empty, an inline component is an error.
    std::function<Component*(const Json&)> makeInline;

    Object* ReadRef(const Json& j, const TypeInfo& wanted) override {
        // The order of the tests decides what an entry means: a "ref" without "asset" is an id in
        // this file, then "type" makes an inline component, then "asset" goes to the registry. An
        // entry with both "ref" and "asset" and no "type" therefore reaches the asset branch.
        if (j.is_object() && j.contains("ref") && !j.contains("asset")) {
            if (j.size() != 1) throw SerializationError("a reference has only \"ref\"");
            int id = ReadId(j["ref"], "ref");
            auto it = byId.find(id);
            if (it == byId.end()) throw SerializationError("no object or component with id " + std::to_string(id));
            return Adapt(it->second, wanted);
        }
        if (j.is_object() && j.contains("type")) {
            if (!makeInline) throw SerializationError("inline components are not allowed here");
            return Adapt(makeInline(j), wanted);
        }
        if (j.is_object() && j.contains("asset")) {
            // Asks for a plain Object, not `wanted`, so that an asset of another type is still
            // returned and Adapt can pick the wanted component from it.
            Object* obj = RefResolver::ReadRef(j, Object::StaticType());
            return Adapt(obj, wanted);
        }
        return RefResolver::ReadRef(j, wanted);
    }

    // A reference to an object where a component is wanted picks that component of it, and
    // a component where an object is wanted picks its object.
    static Object* Adapt(Object* target, const TypeInfo& wanted) {
        // Null and targets that already fit pass through unchanged, so the conversions below run
        // only on a mismatch.
        if (!target || target->GetType().IsA(wanted)) return target;
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            if (wanted.IsComponent())
                if (Component* c = go->GetComponent(wanted)) return c;
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            if (GameObject::StaticType().IsA(wanted) || wanted.IsA(GameObject::StaticType())) return c->gameObject();
        }
        return target;  // the caller reports the mismatch
    }
};

// A component made in pass 1 whose fields are read in pass 2. `json` points into the document
// given to Load, which must stay alive and unchanged until then; `where` is the label for errors.
struct Pending {
    Component* component;
    const Json* json;
    std::string where;
};

// The component that an entry {"type": T, "id": n, "enabled": b} names, made on `go` (a
// Transform entry, where allowed, is the object's own transform), with its id registered and
// its enabled state set. Errors start with `label` ("component T", "inline component T").
Component* CreateComponent(GameObject& go, const Json& entry, const std::string& typeName, const std::string& label,
                           bool transformAllowed, FileRefs& refs) {
    std::string terr;
    const TypeInfo* type = TypeRegistry::Find(typeName, &terr);
    if (!type) throw SerializationError(label + ": " + terr);
    Component* comp = nullptr;
    // The object already has its transform, so a Transform entry returns that one instead of
    // adding a second. Inline entries pass false here and end in the error below.
    if (transformAllowed && type->IsA(Transform::StaticType())) {
        comp = go.transform();
    } else {
        if (!type->IsComponent() || type->IsAbstract() || type->IsA(Transform::StaticType()))
            throw SerializationError(label + ": " + type->FullName() + " is not a component that can be created");
        comp = go.AddComponent(*type);
        if (!comp) throw SerializationError(label + ": could not be added");
    }
    if (entry.contains("id")) {
        int id = ReadId(entry["id"], (label + ": field 'id'").c_str());
        // emplace leaves an existing entry alone and reports false, so a repeated id is an error
        // and the first holder keeps it.
        if (!refs.byId.emplace(id, comp).second)
            throw SerializationError(label + ": duplicate id " + std::to_string(id));
    }
    if (entry.contains("enabled")) {
        // The cast gives null for a component that is not a Behaviour, so "enabled" on one is
        // refused even when its value is true.
        auto* b = dynamic_cast<Behaviour*>(comp);
        if (!entry["enabled"].is_boolean() || !b)
            throw SerializationError(label + ": field 'enabled': expected true or false on a behaviour");
        b->SetEnabled(entry["enabled"].get<bool>());
    }
    return comp;
}

}  // namespace

std::vector<GameObject*> SceneFile::LoadFile(const fs::path& file, Scene& scene) {
    std::string text, error;
    if (!ReadTextFile(file, text, error)) throw SerializationError(error);
    return Load(ParseJson(text, file.string()), file.string(), scene);
}

// For callers that don't need the table from file ids to objects.
std::vector<GameObject*> SceneFile::Load(const Json& doc, const std::string& source, Scene& scene) {
    std::unordered_map<int, Object*> ids;
    return Load(doc, source, scene, ids);
}

// Returns the created objects in file order, children included. `ids` is filled only on success;
// on failure the exception leaves it untouched.
std::vector<GameObject*> SceneFile::Load(const Json& doc, const std::string& source, Scene& scene,
                                         std::unordered_map<int, Object*>& ids) {
    Engine* engine = Engine::Current();
    if (!engine) throw SerializationError(source + ": loading needs a running engine");
    std::vector<GameObject*> created;
    // Returns the error instead of throwing it, so call sites read `throw fail(...)`. An empty
    // `where` drops its separator.
    auto fail = [&](const std::string& where, const std::string& what) -> SerializationError {
        return SerializationError(source + ": " + where + (where.empty() ? "" : ": ") + what);
    };
    // Paired with one EndConstruction on either way out: in the catch block on failure, after it
    // on success. A new exit from this function must keep that pairing.
    engine->BeginConstruction();
    try {
        if (!doc.is_object()) throw fail("", "the file must hold a JSON object");
        // "comment" is accepted and otherwise ignored; other unknown keys stop the load before an
        // object is made.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "format" && it.key() != "objects" && it.key() != "comment")
                throw fail("", "unknown top-level field '" + it.key() + "'");
        if (!doc.contains("format") || doc["format"] != FORMAT)
            throw fail("", std::string("\"format\" must be \"") + FORMAT + "\"");
        if (!doc.contains("objects") || !doc["objects"].is_array()) throw fail("", "\"objects\" must be an array");
        const Json& objects = doc["objects"];

        FileRefs refs;
        std::vector<std::pair<GameObject*, int>> parents;  // object, parent id
        std::vector<Pending> pending;
        // Kept apart from refs.byId so that "parent" can name only an object. The id of a
        // component is not found here.
        std::unordered_map<int, GameObject*> objectIds;
        // Scene objects get stable identities; template objects do not (each copy is new).
        const bool identities = &scene != engine->templateScene();
        std::vector<std::pair<Component*, std::string>> identityOf;

        // Pass 1: objects and components, so that every id exists before any field is read.
        for (size_t i = 0; i < objects.size(); ++i) {
            const Json& o = objects[i];
            std::string where = Describe(o, i);
            if (!o.is_object()) throw fail(where, "an object entry must be a JSON object");
            for (auto it = o.begin(); it != o.end(); ++it) {
                bool known = false;
                for (const char* k : OBJECT_KEYS) known |= it.key() == k;
                if (!known) throw fail(where, "unknown field '" + it.key() + "'");
            }
            std::string name = "GameObject";
            if (o.contains("name")) {
                if (!o["name"].is_string()) throw fail(where, "field 'name': expected a string");
                name = o["name"].get<std::string>();
            }
            bool active = true;
            if (o.contains("active")) {
                if (!o["active"].is_boolean()) throw fail(where, "field 'active': expected true or false");
                active = o["active"].get<bool>();
            }
            GameObject* go = GameObject::CreateIn(&scene, name, active);
            // Recorded at once, so the catch block can destroy the object if a later step throws.
            // It also keeps created[i] matched to objects[i], which the placement loop relies on.
            created.push_back(go);
            // The inner try adds the object's label to errors from helpers that know only the
            // field.
            try {
                if (o.contains("id")) {
                    int id = ReadId(o["id"], "field 'id'");
                    if (!refs.byId.emplace(id, go).second)
                        throw SerializationError("duplicate id " + std::to_string(id));
                    objectIds[id] = go;
                }
                if (o.contains("tag")) {
                    if (!o["tag"].is_string()) throw SerializationError("field 'tag': expected a string");
                    go->SetTag(o["tag"].get<std::string>());
                }
                if (o.contains("layer")) {
                    const Json& layer = o["layer"];
                    // Compared as the file's own number: cutting it to 32 bits first lets 2^32 pass as 0.
                    bool inRange =
                        layer.is_number_unsigned()
                            ? layer.get<uint64_t>() <= 31
                            : layer.is_number_integer() && layer.get<int64_t>() >= 0 && layer.get<int64_t>() <= 31;
                    if (!inRange)
                        throw SerializationError("field 'layer': expected an integer from 0 to 31, found " +
                                                 layer.dump());
                    go->layer = static_cast<int>(layer.get<int64_t>());
                }
                if (o.contains("navigationStatic")) {
                    if (!o["navigationStatic"].is_boolean())
                        throw SerializationError("field 'navigationStatic': expected true or false");
                    go->navigationStatic = o["navigationStatic"].get<bool>();
                }
                // Only the id is noted, because the parent may stand later in the file.
                if (o.contains("parent")) parents.emplace_back(go, ReadId(o["parent"], "field 'parent'"));
                if (o.contains("components")) {
                    const Json& comps = o["components"];
                    // Counts the components without an id per type name within this object, to
                    // tell them apart in their identities.
                    std::unordered_map<std::string, int> typeOrdinal;
                    if (!comps.is_array()) throw SerializationError("field 'components': expected an array");
                    bool hasTransform = false;
                    for (size_t c = 0; c < comps.size(); ++c) {
                        const Json& cj = comps[c];
                        std::string cwhere = "component #" + std::to_string(c);
                        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                            throw SerializationError(cwhere + ": a component needs a \"type\"");
                        std::string typeName = cj["type"].get<std::string>();
                        cwhere = "component " + typeName;
                        Component* comp = CreateComponent(*go, cj, typeName, cwhere, true, refs);
                        // CreateComponent returns the same transform for each Transform entry, so
                        // the flag is what catches a second one.
                        if (comp == go->transform()) {
                            if (hasTransform) throw SerializationError(cwhere + ": an object has only one Transform");
                            hasTransform = true;
                        }
                        pending.push_back({comp, &cj, where + ": " + cwhere});
                        if (identities && o.contains("id")) {
                            // In a scene named Level, on object 7, a component with id 9 becomes
                            // "Level:7:9". Two Light components without ids become
                            // "Level:7:Light#0" and "Level:7:Light#1", so reordering such
                            // components changes their identities.
                            std::string identity = scene.name() + ":" + o["id"].dump() + ":";
                            if (cj.contains("id")) identity += cj["id"].dump();
                            else identity += typeName + "#" + std::to_string(typeOrdinal[typeName]++);
                            identityOf.emplace_back(comp, std::move(identity));
                        }
                    }
                }
            } catch (const SerializationError& e) {
                throw fail(where, e.what());
            }
        }

        // Hierarchy, then local placement (positions are relative to the parent). Cycles are
        // found on the ids first; then children are attached from the top down, each while it
        // is still a leaf (linear however deep the hierarchy), siblings in the file's order.
        std::unordered_map<GameObject*, GameObject*> parentOf;
        std::unordered_map<GameObject*, std::vector<GameObject*>> childrenOf;
        for (auto& [go, parentId] : parents) {
            auto it = objectIds.find(parentId);
            if (it == objectIds.end())
                throw fail("object '" + go->name + "'",
                           "field 'parent': no object with id " + std::to_string(parentId));
            parentOf[go] = it->second;
            childrenOf[it->second].push_back(go);
        }
        std::unordered_map<GameObject*, int> state;  // 1: being followed, 2: reaches a root
        std::vector<GameObject*> path;
        for (auto& [start, unused] : parents) {
            path.clear();
            GameObject* go = start;
            // Follows parents until a root or an object already visited. With A under B and B
            // under A, the walk marks A and B as 1 and returns to A, still 1, which is a cycle. A
            // walk that meets a 2 joins a path already known to end at a root, so no object is
            // followed twice.
            while (go && state[go] == 0) {
                state[go] = 1;
                path.push_back(go);
                auto up = parentOf.find(go);
                go = up == parentOf.end() ? nullptr : up->second;
            }
            if (go && state[go] == 1)
                throw fail("object '" + go->name + "'", "field 'parent': the hierarchy would contain a cycle");
            for (GameObject* seen : path) state[seen] = 2;
        }
        // Serves as a queue that starts with the objects without a parent. Each child is appended
        // after it is attached, so its own children come later.
        std::vector<GameObject*> attach;
        for (GameObject* go : created)
            if (!parentOf.count(go)) attach.push_back(go);
        // Uses an index because push_back in the body can reallocate the vector and would
        // invalidate an iterator or reference into it.
        for (size_t i = 0; i < attach.size(); ++i) {
            auto kids = childrenOf.find(attach[i]);
            if (kids == childrenOf.end()) continue;
            for (GameObject* kid : kids->second) {
                kid->transform()->SetParent(attach[i]->transform(), false);
                attach.push_back(kid);
            }
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            const Json& o = objects[i];
            GameObject* go = created[i];
            try {
                if (o.contains("position")) go->transform()->SetLocalPosition(ReadVec3(o["position"], "position"));
                if (o.contains("rotation")) go->transform()->SetLocalRotation(ReadRotation(o["rotation"]));
                if (o.contains("scale")) go->transform()->SetLocalScale(ReadVec3(o["scale"], "scale"));
            } catch (const SerializationError& e) {
                throw fail(Describe(o, i), e.what());
            }
        }

        // Pass 2: fields, references resolved against the whole file.
        ReadOptions options;
        options.rejectUnknownFields = true;
        // The options point at `refs`, so nested reads come back to the same id table and the same
        // owner.
        options.refs = &refs;
        // Creates the component on the current owner and reads its fields at once. These may hold
        // further inline components, which land on the same object. An inline id is registered
        // only here, so a field read before this point can't refer to it.
        std::function<Component*(const Json&)> makeInline = [&](const Json& j) -> Component* {
            std::string typeName = j["type"].is_string() ? j["type"].get<std::string>() : "";
            Component* comp = CreateComponent(*refs.owner, j, typeName, "inline component " + typeName, false, refs);
            try {
                // These three keys were handled by CreateComponent; without the skip list they
                // would be rejected as unknown fields.
                ReadObjectFields(*comp, j, options, {"type", "id", "enabled"});
            } catch (const SerializationError& e) {
                throw SerializationError("inline " + typeName + ": " + e.what());
            }
            return comp;
        };
        refs.makeInline = makeInline;
        for (const Pending& p : pending) {
            // Must be set before the read, since makeInline dereferences it.
            refs.owner = p.component->gameObject();
            try {
                ReadObjectFields(*p.component, *p.json, options, {"type", "id", "enabled"});
            } catch (const SerializationError& e) {
                throw fail(p.where, e.what());
            }
        }
        // Runs after the fields are read, so a component gets its identity with its loaded values
        // in place.
        for (auto& [component, identity] : identityOf) component->OnSceneIdentity(identity);
        ids = std::move(refs.byId);
    } catch (...) {
        // Nothing of a failed file stays behind: its objects never woke, so they go quietly.
        for (GameObject* go : created)
            if (!go->IsDestroyed() && !go->transform()->parent()) Object::DestroyImmediate(go);
        engine->EndConstruction({});
        throw;
    }
    engine->EndConstruction({});  // the caller wakes the objects when the whole load is done
    return created;
}

// ---- writing ------------------------------------------------------------------------------

namespace {

class WriteRefs : public RefResolver {
public:
    std::unordered_map<const Object*, int> ids;
    Json WriteRef(const Object* target) override {
        if (!target) return nullptr;
        // Targets within the written set become {"ref": id}. The rest go to the base class, which
        // writes assets by path and other objects as null.
        if (auto it = ids.find(target); it != ids.end()) return Json{{"ref", it->second}};
        // WriteObjects gives transforms no id, so one is written as its object's id. On reading,
        // FileRefs::Adapt turns that object back into its transform.
        if (auto* t = dynamic_cast<const Transform*>(target))
            if (auto it = ids.find(t->gameObject()); it != ids.end()) return Json{{"ref", it->second}};
        return RefResolver::WriteRef(target);
    }
};

Json Vec3Array(Vector3 v) { return Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}); }

// Lists a parent before its children, which sets the order of ids and entries in the written file.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}

}  // namespace

Json SceneFile::WriteObjects(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots) CollectSubtree(r, all);
    WriteRefs refs;
    // Ids are assigned before anything is written, so a field can refer to an object further down.
    // They are new on each write: an object with a transform and two other components takes 1, 2
    // and 3, and the next object takes 4.
    int next = 1;
    for (GameObject* go : all) {
        refs.ids[go] = next++;
        for (const auto& c : go->components())
            if (c.get() != go->transform()) refs.ids[c.get()] = next++;
    }
    // Defaults per type, from a fresh instance, so that only authored values are written.
    std::unordered_map<const TypeInfo*, Json> defaults;
    // Builds the defaults of a type once and caches them. A type whose Create gives null gets an
    // empty object, so each of its fields counts as changed and is written.
    auto defaultsOf = [&](const TypeInfo& type) -> const Json& {
        auto it = defaults.find(&type);
        if (it != defaults.end()) return it->second;
        Json d = Json::object();
        if (Object* fresh = type.Create()) {
            // Holds the fresh instance while its fields are written and releases it at the end of
            // the block.
            ObjectPtr<Object> hold(fresh);
            RefResolver none;
            d = WriteObjectFields(*fresh, none);
        }
        return defaults.emplace(&type, std::move(d)).first->second;
    };

    Json objects = Json::array();
    for (GameObject* go : all) {
        Json o = Json::object();
        o["id"] = refs.ids[go];
        o["name"] = go->name;
        if (go->tag() != "Untagged") o["tag"] = go->tag();
        if (go->layer != 0) o["layer"] = go->layer;
        if (!go->activeSelf()) o["active"] = false;
        if (go->navigationStatic) o["navigationStatic"] = true;
        Transform* t = go->transform();
        if (t->parent()) o["parent"] = refs.ids[t->parent()->gameObject()];
        if (t->localPosition() != Vector3::zero) o["position"] = Vec3Array(t->localPosition());
        Quaternion q = t->localRotation();
        // Written as four numbers, which ReadRotation takes as a quaternion, so no conversion
        // through Euler angles is involved.
        if (!(q == Quaternion::identity))
            o["rotation"] = Json::array({FloatToJson(q.x), FloatToJson(q.y), FloatToJson(q.z), FloatToJson(q.w)});
        if (t->localScale() != Vector3::one) o["scale"] = Vec3Array(t->localScale());
        Json comps = Json::array();
        for (const auto& c : go->components()) {
            // The transform has no component entry; its placement is carried by the object's own
            // position, rotation and scale.
            if (c.get() == t) continue;
            Json cj = Json::object();
            cj["type"] = c->GetType().FullName();
            cj["id"] = refs.ids[c.get()];
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
            Json fields = WriteObjectFields(*c, refs);
            const Json& d = defaultsOf(c->GetType());
            // A field is kept if the defaults lack it or hold another value. An omitted field is
            // not touched on loading, so the component keeps the value it was created with;
            // changing a default in code thus also changes what existing files load.
            for (auto it = fields.begin(); it != fields.end(); ++it)
                if (!d.contains(it.key()) || d[it.key()] != it.value()) cj[it.key()] = it.value();
            comps.push_back(std::move(cj));
        }
        if (!comps.empty()) o["components"] = std::move(comps);
        objects.push_back(std::move(o));
    }
    return Json{{"format", FORMAT}, {"objects", std::move(objects)}};
}

Json SceneFile::Write(const Scene& scene) { return WriteObjects(scene.GetRootGameObjects()); }

// ---- templates ----------------------------------------------------------------------------

namespace {

// The file ids of the members of the templates an engine has loaded, by the root's instance id
// (never reused). Templates live in the engine's template store, so their ids do too.
struct TemplateMembers {
    // The asset path the template was loaded under, which FindTemplateMember hands back.
    std::string path;
    std::unordered_map<int, Ref<Object>> byId;
};
struct TemplateMemberIds {
    explicit TemplateMemberIds(Engine&) {}
    std::unordered_map<int, TemplateMembers> roots;
};
// Null if the engine has no table yet or `root` is not the root of a loaded template. The result
// points into the table and belongs to it.
const TemplateMembers* MembersOf(const Object* root) {
    const TemplateMemberIds* ids = FindCurrentLocal<TemplateMemberIds>();
    if (!ids || !root) return nullptr;
    auto it = ids->roots.find(root->GetInstanceID());
    return it == ids->roots.end() ? nullptr : &it->second;
}

}  // namespace

Object* ResolveTemplateMember(std::string_view path, int id, const TypeInfo& wanted, std::string& error) {
    // Loads first, because the member table has entries only for templates that are already
    // loaded.
    Object* loaded = AssetRegistry::Load(path, GameObject::StaticType(), error);
    if (!loaded) return nullptr;
    const TemplateMembers* members = MembersOf(loaded);
    Object* member = nullptr;
    // A root without a table, an unknown id and a member whose Ref gives null all leave `member`
    // null and end in the same error.
    if (members)
        if (auto it = members->byId.find(id); it != members->byId.end()) member = it->second.Get();
    if (!member) {
        error = std::string(path) + ": no object or component with id " + std::to_string(id);
        return nullptr;
    }
    // Adapt returns its target unchanged when no conversion fits, so the type must still be
    // checked afterwards.
    member = FileRefs::Adapt(member, wanted);
    if (!member->GetType().IsA(wanted)) {
        error = std::string(path) + ": id " + std::to_string(id) + " is a " + member->GetType().FullName() +
                ", not a " + wanted.FullName();
        return nullptr;
    }
    return member;
}

// The reverse of ResolveTemplateMember. Returns false, with `path` and `id` untouched, for an
// object outside a loaded template or a member that no file id can name.
bool FindTemplateMember(const Object* member, std::string& path, int& id) {
    const GameObject* go = dynamic_cast<const GameObject*>(member);
    if (!go)
        if (auto* component = dynamic_cast<const Component*>(member)) go = component->gameObject();
    if (!go) return false;
    // The table is keyed by the template's root, so the search climbs from the member to the top.
    const Transform* root = go->transform();
    while (root->parent()) root = root->parent();
    const TemplateMembers* members = MembersOf(root->gameObject());
    if (!members) return false;
    // A component without an id of its own is written as its object's id when reading that
    // back finds it again (the first component of its type there).
    const Object* written = member;
    // Take an object with id 3 and two Light components without ids. GetComponent finds the first,
    // so that one is written as 3 and resolves back to itself. The second would come back as the
    // first, so it is not found.
    if (auto* component = dynamic_cast<const Component*>(member);
        component && go->GetComponent(component->GetType()) == component)
        written = go;
    // The member's own id is tried before its object's id, so a component with an id is never
    // written as its object.
    for (const Object* wanted : {member, written})
        for (const auto& [fileId, ref] : members->byId)
            if (ref.Get() == wanted) {
                path = members->path;
                id = fileId;
                return true;
            }
    return false;
}

// Returns the template's root, or null with `error` set; load errors don't leave as exceptions.
GameObject* LoadTemplate(const fs::path& file, const std::string& assetPath, std::string& error) {
    Engine* engine = Engine::Current();
    if (!engine) {
        error = "templates need a running engine";
        return nullptr;
    }
    Scene* store = engine->templateScene();
    try {
        std::string text;
        if (!ReadTextFile(file, text, error)) return nullptr;
        std::unordered_map<int, Object*> ids;
        std::vector<GameObject*> objects = SceneFile::Load(ParseJson(text, file.string()), file.string(), *store, ids);
        if (objects.empty()) {
            error = file.string() + ": a template needs at least one object";
            return nullptr;
        }
        // The first entry must be the root and the only object without a parent. For a file with
        // Root, a Child under it and a parentless Stray, the check below fails at index 2 and
        // names Stray.
        GameObject* root = objects.front();
        // The file has no cycles, so every object with a parent lies under the one without.
        for (size_t i = 0; i < objects.size(); ++i)
            if ((i == 0) != (objects[i]->transform()->parent() == nullptr)) {
                error = file.string() + ": object '" + objects[i]->name + "' is not under the template's root '" +
                        root->name + "'";
                // Load has already succeeded, so its own rollback no longer applies and the
                // objects must be removed here.
                for (GameObject* go : objects)
                    if (!go->IsDestroyed() && !go->transform()->parent()) Object::DestroyImmediate(go);
                return nullptr;
            }
        // Registered only after the root check, so a refused template leaves no entry behind.
        TemplateMembers& members = engine->Local<TemplateMemberIds>()->roots[root->GetInstanceID()];
        members.path = assetPath;
        for (const auto& [id, object] : ids) members.byId[id] = Ref<Object>(object);
        return root;
    } catch (const SerializationError& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace engine
