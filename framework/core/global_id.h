// Stable identity of saved scene components: a random 128-bit id written once and kept with
// the scene, so that saves find the same component again in later runs.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace Orvane::Core {

class GlobalID : public engine::Behaviour {
    ENGINE_OBJECT(GlobalID, engine::Behaviour)
public:
    static constexpr int GUID_LENGTH = 16;

    std::string gid;
    bool exitingApplication = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("gid", gid);
    }

    // The creation step; subclasses extend it and call this first.
    void Awake() override;
    // The authoring tools' validation step: the same identity rule.
    virtual void OnValidate();
    void OnApplicationQuit() override;

    const std::string& GetID() const { return gid; }
    // A scene object with an empty gid takes an id derived from this identity (the same in
    // every run), so that its saved state finds it again.
    void OnSceneIdentity(const std::string& identity) override { sceneIdentity_ = identity; }
    virtual void OnDestroyGID() {}

    // 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
    static std::string NewID();
    // The id a scene object with this identity takes: a hash of the text in the same form.
    static std::string IDFromText(std::string_view text);

protected:
    GlobalID() = default;

private:
    void EnsureID();

    std::string sceneIdentity_;  // not reflected: copies never inherit it
};

// A serialisable text id.
struct UniqueInstanceID {
    std::string value;

    template <class V> void Reflect(V& v) { v("value", value); }
};

}  // namespace Orvane::Core
