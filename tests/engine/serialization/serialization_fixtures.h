// Small component and record types that the serialization tests load, write and copy.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace fixtures {

// Gives the serialization tests a scene component, a nested record, data assets and references
// between them to load, write and copy. The reflected types share one scheme: Reflect hands a
// visitor pairs of a key and a reference to the member, so the same list serves for reading and
// for writing, and a new field takes part only once it is listed there. Holder reaches the others
// through its groups, its enum and its references.
enum class Mode { Idle = 0, Walk = 1, Run = 2 };

struct Group {
    std::string label;
    int count = 0;
    float rate = 1;
    template <class V> void Reflect(V& v) {
        v("label", label);
        v("count", count);
        v("rate", rate);
    }
};

// A component with one field of every kind a scene file can hold.
class Holder : public engine::Behaviour {
    ENGINE_OBJECT(Holder, engine::Behaviour)
public:
    int number = 0;
    float speed = 1.5f;
    bool flag = false;
    std::string text = "x";
    Mode mode = Mode::Idle;
    engine::Vector3 offset{};
    engine::Color tint{1, 1, 1, 1};
    std::vector<Group> groups;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> anchor;
    std::vector<engine::Ref<engine::Behaviour>> steps;
    engine::Event<> onDone;
    // Counts calls to Die. Reflect leaves it out, so a visitor neither reads nor writes it.
    int dies = 0;

    void Die() { ++dies; }

    template <class V> void Reflect(V& v) {
        // Visits the base class's fields first, so they come ahead of Holder's own in visiting
        // order.
        Super::Reflect(v);
        v("number", number);
        v("speed", speed);
        v("flag", flag);
        v("text", text);
        v("mode", mode);
        v("offset", offset);
        v("tint", tint);
        v("groups", groups);
        v("target", target);
        v("anchor", anchor);
        v("steps", steps);
        v("onDone", onDone);
    }
};

class Step : public engine::Behaviour {
    ENGINE_OBJECT(Step, engine::Behaviour)
public:
    float waitTime = 0;
    template <class V> void Reflect(V& v) { v("waitTime", waitTime); }
};

class Settings : public engine::Object {
    ENGINE_OBJECT(Settings, engine::Object)
public:
    int volume = 5;
    std::vector<std::string> names;
    template <class V> void Reflect(V& v) {
        v("volume", volume);
        v("names", names);
    }
};

// A data asset that points at members of a template.
class TemplatePointer : public engine::Object {
    ENGINE_OBJECT(TemplatePointer, engine::Object)
public:
    // Typed by component, while object below refers to a whole GameObject, so both kinds of
    // reference are covered.
    engine::Ref<Holder> holder;
    engine::Ref<engine::GameObject> object;
    template <class V> void Reflect(V& v) {
        v("holder", holder);
        v("object", object);
    }
};

}  // namespace fixtures
