// The frame loop. Step(dt) advances exactly one frame with a given unscaled frame time:
//  1 clocks, 2 input, 3 Start, 4 fixed steps (FixedUpdate, physics, contacts, fixed waits),
//  5 pointer events, 6 Update, 7 routines and Invoke, 8 LateUpdate, 9 rendering and
//  end-of-frame waits, 10 deferred destroys, then scene loads and unloads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace engine {

class Behaviour;
class GameObject;

// Points of the frame where other modules (input, physics, UI, rendering, the preference
// store) plug in without the core knowing them.
enum class FramePhase {
    Input,  // step 2
    FixedStep,  // step 4, after FixedUpdate of each fixed step: physics and contacts
    Pointer,  // step 5
    AfterUpdate,  // step 6, after every Update: navigation agents move here
    Render,  // step 9, before end-of-frame waits
    FrameEnd,  // after step 10: commits
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() noexcept;

    void Step(double unscaledDeltaTime);
    // OnApplicationQuit on every behaviour, then everything is destroyed.
    void Quit();
    bool isQuitting() const noexcept { return quitting_; }
    bool isInFrame() const noexcept { return inFrame_; }

    // Loads a scene at once, outside the frame (programs and tools); false when it fails.
    bool LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int key);

    Scheduler& scheduler() noexcept { return scheduler_; }
    TimeState& time() noexcept { return time_; }

    int maxFixedStepsPerFrame = 100;

    // Scene construction: while a batch is open, new objects and components get no Awake or
    // OnEnable; EndConstruction runs them for the objects that are active, in order.
    void BeginConstruction();
    void EndConstruction(const std::vector<GameObject*>& created);
    bool isConstructing() const noexcept { return constructionDepth_ > 0; }

    // Lookups used by GameObject and the find helpers.
    std::vector<Scene*> LoadedScenes(bool includePersistent = true) const;
    Scene* persistentScene();
    Scene* templateScene();
    const std::vector<GameObject*>& Tagged(std::string_view tag) const;

    // Keeps memory of an object that left its owner until the end of the frame.
    void Bury(ObjectPtr<Object> obj) { graveyard_.push_back(std::move(obj)); }

    // Number of behaviours each frame list visits (tests and benchmarks).
    size_t UpdateListSize() const noexcept { return lists_[0].size(); }

    // Per-engine state of a module, made on first use as T(Engine&). States live until the
    // engine is destroyed: after its scenes (so OnDestroy still finds them), in reverse order of
    // creation, so a state outlives those made after it. None once the states are being torn
    // down.
    template <class T> T* Local() {
        if (T* found = FindLocal<T>()) return found;
        if (localsClosed_) return nullptr;
        // Listed once made: a state that another one makes while it is set up outlives it.
        auto state = std::make_unique<T>(*this);
        T* raw = state.get();
        locals_.push_back(LocalSlot{&LocalKey<T>, raw, [](void* p) { delete static_cast<T*>(p); }});
        state.release();
        return raw;
    }
    // Never creates: for paths that run while things are torn down.
    template <class T> T* FindLocal() const noexcept {
        for (const LocalSlot& slot : locals_)
            if (slot.key == &LocalKey<T>) return static_cast<T*>(slot.state);
        return nullptr;
    }

private:
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend class Transform;
    friend class SceneManager;
    friend class Time;

    struct InvokeEntry {
        uint64_t id;
        uint64_t frame;
        double period;  // < 0: once
        Ref<Behaviour> target;
        std::string method;
        const Behaviour* key = nullptr;  // in invokeCounts_
        bool cancelled = false;  // cancelled while its own call runs
    };
    struct SceneRequest {
        bool unload = false;
        std::string name;
        Scene* scene = nullptr;  // unload target
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;
    };
    struct DelayedDestroy {
        Ref<Object> object;
        uint64_t frame;
    };

    // lifecycle plumbing
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void QueueStart(Behaviour* b);
    void FlushStarts();
    void RunList(int list);
    void QueueDestroy(Object* obj, float delay);
    void FlushDestroys();
    void CompactLists();
    void RunHooks(FramePhase phase);
    void RunInvokes();
    void AddInvoke(Behaviour* target, std::string_view method, double delay, double period);
    void CancelInvokes(const Behaviour* target, std::string_view method, bool all);
    bool HasInvoke(const Behaviour* target, std::string_view method, bool all) const;

    // tags
    void TagAdd(GameObject* go);
    void TagRemove(GameObject* go);

    // scenes
    Scene* NewScene(std::string_view name);
    void ProcessSceneRequests();
    bool LoadNow(SceneRequest& req);
    void UnloadNow(Scene* scene);
    void UnloadNowSilently(Scene* scene);
    void DestroyScene(Scene* scene);
    Scene* DefaultScene();

    TimeState time_;
    Scheduler::Clocks clocks_;
    Scheduler scheduler_;
    double fixedAccumulator_ = 0;

    std::vector<Behaviour*> lists_[3];
    bool listHoles_[3] = {false, false, false};
    std::vector<ObjectPtr<Behaviour>> pendingStart_;
    std::vector<ObjectPtr<Object>> destroyQueue_;
    std::multimap<double, DelayedDestroy> delayedDestroys_;
    std::vector<ObjectPtr<Object>> graveyard_;
    std::multimap<double, InvokeEntry> invokes_;
    std::vector<std::pair<double, InvokeEntry>> runningInvokes_;  // the due batch being called
    uint64_t nextInvokeId_ = 0;
    // Pending invokes of each target (waiting or being called, not cancelled): a behaviour with
    // none is torn down without a walk over every invoke.
    std::unordered_map<const Behaviour*, int> invokeCounts_;
    void ForgetInvoke(const Behaviour* target);
    // The waiting entries of each target (by the target pointer it was asked with), so that
    // cancelling looks at that target's invokes only, however many others wait.
    using InvokeIt = std::multimap<double, InvokeEntry>::iterator;
    std::unordered_map<const Behaviour*, std::vector<InvokeIt>> waitingOf_;
    void AddWaiting(InvokeIt it);
    void DropWaiting(InvokeIt it);

    std::unordered_map<std::string, std::vector<GameObject*>> tags_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    Scene* active_ = nullptr;
    int nextSceneHandle_ = 1;
    std::vector<SceneRequest> sceneRequests_;

    struct Hook {
        int key;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };
    // Boxed so that a hook adding another mid-pass never moves the one that is running;
    // removals during a pass leave a tombstone that is swept when no pass runs.
    std::vector<std::unique_ptr<Hook>> hooks_;
    int nextHookKey_ = 1;
    int hookPasses_ = 0;
    bool hookTombstones_ = false;

    // Per-engine states: a type's key is the address of its LocalKey.
    template <class T> inline static char LocalKey = 0;
    struct LocalSlot {
        const void* key;
        void* state;
        void (*destroy)(void*);
    };
    void DestroyLocals();
    std::vector<LocalSlot> locals_;
    bool localsClosed_ = false;

    int constructionDepth_ = 0;
    bool inFrame_ = false;
    bool quitting_ = false;
    bool tearingDown_ = false;
    Engine* previous_ = nullptr;
};

// The current engine's state T, made on first use; none without an engine.
template <class T> T* CurrentLocal() {
    Engine* engine = Engine::Current();
    return engine ? engine->Local<T>() : nullptr;
}
// Never creates.
template <class T> T* FindCurrentLocal() noexcept {
    const Engine* engine = Engine::Current();
    return engine ? engine->FindLocal<T>() : nullptr;
}

}  // namespace engine
