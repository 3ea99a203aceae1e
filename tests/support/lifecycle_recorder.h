// A behaviour that records every lifecycle callback it receives, for order tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace testing_support {

class Recorder : public engine::Behaviour {
    ENGINE_OBJECT(Recorder, engine::Behaviour)
public:
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // Called at the end of Update when set (tests use it to act inside a frame).
    std::function<void(Recorder&)> onUpdate;

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override {
        Record("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationQuit() override { Record("OnApplicationQuit"); }

private:
    void Record(const char* what) { Log().push_back(gameObject()->name + "." + what); }
};

}  // namespace testing_support
