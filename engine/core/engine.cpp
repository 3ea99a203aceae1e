/*
 * Runs the game frame by frame and owns the scenes, behaviour lists, phase hooks, timed invokes
 * and destroy queues that a frame works on. Step fixes the order of a frame; most other methods
 * fill queues that Step empties at set points, so a callback can ask for changes while lists are
 * being walked. A behaviour passes from EndConstruction (Awake, OnEnable) through QueueStart to
 * FlushStarts, and the update lists skip it until its Start has been called. Queued destroys and
 * scene requests are handled near the end of the frame. A std::exception from a hook, an update, a
 * Start or an invoked method is logged and the frame goes on.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

// LoadNow takes a null result as an unknown scene name.
SceneSource* ResolveSceneSource(std::string_view name);

namespace {
// The newest engine. Each engine remembers the one before it in previous_ and puts it back on
// destruction, so nested engines must be destroyed in reverse order of creation.
Engine* g_current = nullptr;
// Indexes shared by lists_, listHoles_, LIST_BITS and each behaviour's listIndex_; their order
// must agree.
constexpr int LIST_UPDATE = 0, LIST_LATE = 1, LIST_FIXED = 2;
constexpr uint32_t LIST_BITS[3] = {CALLBACK_UPDATE, CALLBACK_LATE_UPDATE, CALLBACK_FIXED_UPDATE};
}  // namespace

Engine::Engine() : scheduler_(clocks_) {
    previous_ = g_current;
    g_current = this;
}

// Objects are destroyed first, while the queues, the scheduler and Current() still work for their
// callbacks. Then the containers that refer to them are emptied, and the scenes themselves are
// freed after the graveyard.
Engine::~Engine() {
    tearingDown_ = true;
    // Everything that lives in scenes is destroyed with the usual callbacks.
    for (auto& s : scenes_) DestroyScene(s.get());
    if (persistent_) DestroyScene(persistent_.get());
    if (templates_) DestroyScene(templates_.get());
    // Destroy callbacks may have queued further objects; they go while their scenes still exist.
    FlushDestroys();
    scheduler_.StopEverything();
    pendingStart_.clear();
    destroyQueue_.clear();
    delayedDestroys_.clear();
    invokes_.clear();
    waitingOf_.clear();
    invokeCounts_.clear();
    graveyard_.clear();
    scenes_.clear();
    persistent_.reset();
    templates_.reset();
    DestroyLocals();
    // Restored last, so the destructors of the locals can still reach this engine through
    // Current().
    g_current = previous_;
}

void Engine::DestroyLocals() {
    localsClosed_ = true;
    // Unlisted before it is deleted, so that its destructor finds neither itself nor the states
    // already gone, and still finds those made before it.
    while (!locals_.empty()) {
        // Copied because pop_back ends the life of the element. The newest state is destroyed
        // first.
        LocalSlot slot = locals_.back();
        locals_.pop_back();
        slot.destroy(slot.state);
    }
}

Engine* Engine::Current() noexcept { return g_current; }

// Works once; later calls return at the top. The template scene is not touched here and waits for
// the destructor.
void Engine::Quit() {
    if (quitting_) return;
    quitting_ = true;
    // Collected before the first call, so a callback that creates or destroys objects does not
    // disturb the walk over scenes and components.
    std::vector<ObjectPtr<Behaviour>> all;
    for (Scene* s : LoadedScenes())
        for (GameObject* go : s->GetAllGameObjects())
            for (auto& c : go->components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) all.emplace_back(b);
    for (auto& b : all)
        if (!b->IsDestroyed()) {
            try {
                b->OnApplicationQuit();
            } catch (const std::exception& e) {
                Debug::LogException(e, b.get());
            }
        }
    for (auto& s : scenes_) DestroyScene(s.get());
    if (persistent_) DestroyScene(persistent_.get());
    FlushDestroys();
    graveyard_.clear();
}

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    int key = nextHookKey_++;
    // Each hook has its own allocation, so the pointer held by RunHooks stays good when a hook
    // adds another and the vector grows.
    hooks_.push_back(std::make_unique<Hook>(Hook{key, phase, std::move(hook)}));
    return key;
}

// During a pass the hook is only marked, because erasing it would shift the indexes RunHooks is
// using and could free the function that is running. An unknown key changes nothing.
void Engine::RemovePhaseHook(int key) {
    for (auto& h : hooks_)
        if (h->key == key) h->removed = true;
    if (hookPasses_ > 0) hookTombstones_ = true;
    else std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

// Runs every hook of the phase that existed when the pass began, without copying the list
// (this is on the per-frame path, several times a frame).
void Engine::RunHooks(FramePhase phase) {
    // A count and not a flag, since a hook may start another pass; only the outermost one erases
    // the marked hooks.
    ++hookPasses_;
    const size_t n = hooks_.size();
    for (size_t i = 0; i < n; ++i) {
        Hook* h = hooks_[i].get();
        if (h->removed || h->phase != phase) continue;
        try {
            h->fn();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    if (--hookPasses_ == 0 && hookTombstones_) {
        std::erase_if(hooks_, [](const auto& h) { return h->removed; });
        hookTombstones_ = false;
    }
}

// ---- the frame ----------------------------------------------------------------------------

void Engine::Step(double dt) {
    // The negated test also catches NaN, which fails every comparison. A negative, NaN or infinite
    // dt becomes a frame of zero length that still runs all phases.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    inFrame_ = true;
    // 1. clocks
    ++time_.frameCount;
    // With dt 0.02 and timeScale 0.5, deltaTime is 0.01 while unscaledDeltaTime stays 0.02.
    double scaled = dt * time_.timeScale;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = scaled;
    time_.unscaledTime += dt;
    time_.time += scaled;
    // Copied before any phase runs, as the scheduler was built on clocks_.
    clocks_.frame = time_.frameCount;
    clocks_.gameTime = time_.time;
    clocks_.realTime = time_.unscaledTime;

    // 2. input edges
    RunHooks(FramePhase::Input);
    // 3. Start
    FlushStarts();
    // 4. fixed steps
    fixedAccumulator_ += std::min(scaled, time_.maximumDeltaTime);
    // Time that does not fill a step is carried over: with a step of 0.02 and 0.05 accumulated,
    // two steps run and about 0.01 waits for the next frame.
    int steps = 0;
    const double step = time_.fixedDeltaTime;
    // The small tolerance lets a sum that rounding left just under a full step still count. A step
    // of zero or less turns fixed steps off.
    while (step > 0 && fixedAccumulator_ + 1e-9 >= step) {
        // At most maxFixedStepsPerFrame steps run; the time still owed is then dropped, so a slow
        // frame does not burden the following ones with catching up.
        if (steps++ >= maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        time_.inFixedTimeStep = true;
        RunList(LIST_FIXED);
        RunHooks(FramePhase::FixedStep);
        scheduler_.RunFixedUpdatePhase();
        time_.inFixedTimeStep = false;
    }
    // The tolerance above can leave a tiny negative remainder.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    // 5. pointer events
    RunHooks(FramePhase::Pointer);
    // 6. Update (objects created since step 3 start first)
    FlushStarts();
    RunList(LIST_UPDATE);
    RunHooks(FramePhase::AfterUpdate);
    // 7. routines and Invoke
    scheduler_.RunRoutinePhase();
    RunInvokes();
    // 8. LateUpdate
    RunList(LIST_LATE);
    // 9. rendering, end of frame
    RunHooks(FramePhase::Render);
    scheduler_.RunEndOfFramePhase();
    // 10. destroys, then scene loads and unloads
    FlushDestroys();
    ProcessSceneRequests();
    // Callbacks of the scenes just loaded or unloaded may have queued destroys, which still belong
    // to this frame.
    FlushDestroys();
    // Moves behaviours to new slots, so it must stay outside every RunList pass.
    CompactLists();
    graveyard_.clear();
    // Cleared before the FrameEnd hooks, which therefore run as code outside the frame.
    inFrame_ = false;
    RunHooks(FramePhase::FrameEnd);
}

void Engine::RunList(int list) {
    auto& v = lists_[list];
    const size_t n = v.size();  // behaviours registered during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        // Read from the vector on each turn: a callback may register behaviours and make it grow,
        // or unregister one and null its slot.
        Behaviour* b = v[i];
        // Null is an unregistered behaviour; updatable_ is false until FlushStarts has called
        // Start.
        if (!b || !b->updatable_) continue;
        try {
            if (list == LIST_UPDATE) b->Update();
            else if (list == LIST_LATE) b->LateUpdate();
            else b->FixedUpdate();
        } catch (const std::exception& e) {
            Debug::LogException(e, b);
        }
    }
}

// ---- behaviours ---------------------------------------------------------------------------

void Engine::RegisterBehaviour(Behaviour* b) {
    // A behaviour is listed once for each callback bit it has. A listIndex_ of zero or more means
    // it is already there, so registering twice adds nothing.
    for (int l = 0; l < 3; ++l)
        if ((b->callbacks_ & LIST_BITS[l]) && b->listIndex_[l] < 0) {
            b->listIndex_[l] = static_cast<int>(lists_[l].size());
            lists_[l].push_back(b);
        }
}

// Slots are nulled and not erased, so a running pass and the indexes of the other behaviours stay
// valid until CompactLists closes the holes.
void Engine::UnregisterBehaviour(Behaviour* b) {
    for (int l = 0; l < 3; ++l) {
        int i = b->listIndex_[l];
        if (i >= 0 && i < static_cast<int>(lists_[l].size()) && lists_[l][i] == b) {
            lists_[l][i] = nullptr;
            listHoles_[l] = true;
        }
        b->listIndex_[l] = -1;
    }
    b->updatable_ = false;
}

void Engine::CompactLists() {
    for (int l = 0; l < 3; ++l) {
        if (!listHoles_[l]) continue;
        auto& v = lists_[l];
        std::erase(v, nullptr);
        // Erasing keeps the order but moves later entries: in [A, null, C], C goes from slot 2 to
        // slot 1, and its stored index must follow or UnregisterBehaviour would miss it.
        for (size_t i = 0; i < v.size(); ++i) v[i]->listIndex_[l] = static_cast<int>(i);
        listHoles_[l] = false;
    }
    for (auto& s : scenes_) s->Compact();
    if (persistent_) persistent_->Compact();
}

void Engine::QueueStart(Behaviour* b) {
    // started_ lasts for good and startQueued_ only while the behaviour is in the queue; together
    // they give one Start at most.
    if (b->started_ || b->startQueued_) return;
    b->startQueued_ = true;
    pendingStart_.emplace_back(b);
}

// Repeats until the queue is empty, so behaviours queued by a Start are started in the same call.
void Engine::FlushStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& b : batch) {
            // Cleared before the checks, so a behaviour skipped here because it is disabled can be
            // queued again later.
            b->startQueued_ = false;
            if (b->IsDestroyed() || b->started_ || !b->activeEnabled_) continue;
            // Set before the call: a Start that throws is not tried again, and the behaviour still
            // gets its updates.
            b->started_ = true;
            try {
                b->Start();
            } catch (const std::exception& e) {
                Debug::LogException(e, b.get());
            }
            // Asked again because Start may have disabled or destroyed its own behaviour.
            if (!b->IsDestroyed() && b->activeEnabled_) b->updatable_ = true;
        }
    }
}

void Engine::BeginConstruction() { ++constructionDepth_; }

// Calls may nest and only the outermost one wakes anything. An inner call returns without using
// its list, so the outermost list must contain every object that is to wake here.
void Engine::EndConstruction(const std::vector<GameObject*>& created) {
    if (constructionDepth_ > 0) --constructionDepth_;
    if (constructionDepth_ > 0) return;
    // Held by ObjectPtr because an Awake may destroy objects that come later in the list.
    std::vector<ObjectPtr<GameObject>> objects(created.begin(), created.end());
    for (auto& go : objects) {
        if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
        // A copy, since Awake may add components. Those added meanwhile are not visited by this
        // loop.
        std::vector<ObjectPtr<Component>> comps = go->components();
        for (auto& c : comps) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || b->IsDestroyed() || !go->activeInHierarchy()) continue;
            if (!b->awoken_) {
                // Set before the call, so Awake is not repeated even if it throws.
                b->awoken_ = true;
                try {
                    b->Awake();
                } catch (const std::exception& e) {
                    Debug::LogException(e, b);
                }
            }
            // Awake may have disabled, deactivated or destroyed the behaviour, so everything is
            // checked again. OnEnable follows its own Awake directly, before the next component
            // wakes.
            if (b->enabled_ && !b->activeEnabled_ && !b->IsDestroyed() && go->activeInHierarchy()) {
                b->activeEnabled_ = true;
                try {
                    b->OnEnable();
                } catch (const std::exception& e) {
                    Debug::LogException(e, b);
                }
                QueueStart(b);
            }
        }
    }
}

// ---- destruction --------------------------------------------------------------------------

void Engine::QueueDestroy(Object* obj, float delay) {
    if (delay > 0) {
        // Due by scaled game time, so a timeScale of 0 holds it back. The Ref may have lost its
        // object by then, which FlushDestroys allows for.
        delayedDestroys_.emplace(time_.time + delay, DelayedDestroy{Ref<Object>(obj), time_.frameCount});
        return;
    }
    if (obj->destroyQueued_) return;  // queued twice in one frame: one destruction
    obj->destroyQueued_ = true;
    destroyQueue_.emplace_back(obj);
}

void Engine::FlushDestroys() {
    // Delayed destroys that are due join the queue.
    while (!delayedDestroys_.empty()) {
        auto it = delayedDestroys_.begin();
        // Entries are sorted by due time, so the first one that is not due ends the search.
        if (it->first > time_.time + Scheduler::TIME_EPSILON) break;
        Object* obj = it->second.object.Get();
        delayedDestroys_.erase(it);
        if (obj && !obj->destroyQueued_) {
            obj->destroyQueued_ = true;
            destroyQueue_.emplace_back(obj);
        }
    }
    // Destroying may queue more objects, which are taken in further rounds. The limit stops
    // callbacks that keep creating and destroying; what is left stays queued for the next flush.
    for (int guard = 0; guard < 64 && !destroyQueue_.empty(); ++guard) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& obj : batch) {
            obj->destroyQueued_ = false;
            // An earlier entry of the batch may already have destroyed this object, or be doing
            // so.
            if (obj->IsDestroyed() || obj->IsBeingDestroyed()) continue;
            obj->destroying_ = true;
            obj->DestroyNow();
            // If DestroyNow left the object alive, the mark is removed so that a later destroy is
            // not ignored.
            if (!obj->IsDestroyed()) obj->destroying_ = false;
        }
    }
}

// ---- Invoke -------------------------------------------------------------------------------

void Engine::AddInvoke(Behaviour* target, std::string_view method, double delay, double period) {
    // The frame number keeps the invoke from running in the frame that asked for it. The raw
    // pointer at the end is the key for the lookup maps and is still usable as a key once the
    // target is gone.
    InvokeEntry e{++nextInvokeId_, time_.frameCount, period, Ref<Behaviour>(target), std::string(method), target};
    AddWaiting(invokes_.emplace(time_.time + std::max(0.0, delay), std::move(e)));
    // Counts waiting and running invokes together, which lets CancelInvokes and HasInvoke return
    // at once for a target with none.
    invokeCounts_[target] += 1;
}

// waitingOf_ holds iterators into invokes_, so every insertion there must come through here and
// every erase must also remove the iterator.
void Engine::AddWaiting(InvokeIt it) { waitingOf_[it->second.key].push_back(it); }

void Engine::DropWaiting(InvokeIt it) {
    auto found = waitingOf_.find(it->second.key);
    if (found == waitingOf_.end()) return;
    std::vector<InvokeIt>& list = found->second;
    // Kept in the order of asking, as the walk over every invoke met them by time anyway.
    auto at = std::find(list.begin(), list.end(), it);
    if (at != list.end()) list.erase(at);
    if (list.empty()) waitingOf_.erase(found);
}

void Engine::ForgetInvoke(const Behaviour* target) {
    auto it = invokeCounts_.find(target);
    if (it != invokeCounts_.end() && --it->second <= 0) invokeCounts_.erase(it);
}

// Due invokes are first moved into a batch and then called, so the calls can freely add to or
// erase from invokes_. The batch is a member so that CancelInvokes and HasInvoke can see it.
void Engine::RunInvokes() {
    auto& due = runningInvokes_;
    due.clear();
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (it->first > time_.time + Scheduler::TIME_EPSILON) break;
        if (it->second.frame >= time_.frameCount) {
            ++it;
            continue;
        }  // asked for this frame
        // Must come before the erase, which would leave a dead iterator in waitingOf_.
        DropWaiting(it);
        due.emplace_back(it->first, std::move(it->second));
        it = invokes_.erase(it);
    }
    // Index loop: a call may cancel entries of this batch (also its own) through CancelInvokes.
    for (size_t i = 0; i < due.size(); ++i) {
        if (due[i].second.cancelled) continue;
        Behaviour* b = due[i].second.target.Get();
        if (!b) {
            // Otherwise an object later created at the same address would inherit the count.
            ForgetInvoke(due[i].second.key);
            continue;
        }
        std::string method = due[i].second.method;
        // A name the type does not have is passed over silently, and a repeating entry keeps its
        // schedule.
        if (const MethodInfo* m = b->GetType().FindMethod(method)) {
            try {
                m->invoke(*b, Value());
            } catch (const std::exception& ex) {
                Debug::LogException(ex, b);
            }
        }
        // Looked at after the call, which may have cancelled this entry or destroyed its target.
        InvokeEntry& e = due[i].second;
        if (e.period > 0 && e.target && !e.cancelled) {
            // Counted from the due time so that delays do not add up: due at 1.0 with period 0.5
            // and run at 1.1, it is next due at 1.5. Run at 1.7, that moment has passed, so it
            // becomes 2.2.
            double next = due[i].first + e.period;
            if (next <= time_.time) next = time_.time + e.period;  // never replay missed periods in a burst
            e.frame = 0;
            AddWaiting(invokes_.emplace(next, std::move(e)));
        } else if (!e.cancelled) {
            // A cancelled entry is left out because CancelInvokes has already lowered the count.
            ForgetInvoke(e.key);
        }
    }
    due.clear();
}

void Engine::CancelInvokes(const Behaviour* target, std::string_view method, bool all) {
    if (!invokeCounts_.count(target)) return;
    if (auto found = waitingOf_.find(target); found != waitingOf_.end()) {
        std::vector<InvokeIt>& list = found->second;
        std::erase_if(list, [&](InvokeIt it) {
            const InvokeEntry& e = it->second;
            // The map is keyed by address alone, so the Ref is also asked whether it means this
            // same object.
            if (!(e.target.SameObject(target) && (all || e.method == method))) return false;
            invokes_.erase(it);
            ForgetInvoke(target);
            return true;
        });
        if (list.empty()) waitingOf_.erase(found);
    }
    for (auto& [when, e] : runningInvokes_)
        if (!e.cancelled && e.key == target && e.target.SameObject(target) && (all || e.method == method)) {
            // Only marked, because RunInvokes may be in the middle of this batch; it skips marked
            // entries and does not repeat them.
            e.cancelled = true;
            ForgetInvoke(target);
        }
}

// A one-shot invoke stops counting as soon as RunInvokes takes it into its batch.
bool Engine::HasInvoke(const Behaviour* target, std::string_view method, bool all) const {
    if (!invokeCounts_.count(target)) return false;
    if (auto found = waitingOf_.find(target); found != waitingOf_.end())
        for (InvokeIt it : found->second)
            if (it->second.target.SameObject(target) && (all || it->second.method == method)) return true;
    // A repeating invoke counts while its own call runs.
    for (const auto& [when, e] : runningInvokes_)
        if (!e.cancelled && e.period > 0 && e.target.SameObject(target) && (all || e.method == method)) return true;
    return false;
}

// ---- tags ---------------------------------------------------------------------------------

void Engine::TagAdd(GameObject* go) {
    auto& list = tags_[go->tag_];
    go->tagSlot_ = static_cast<int>(list.size());
    list.push_back(go);
}

// Looks up the list by the current tag_, so it must run before the tag is changed.
void Engine::TagRemove(GameObject* go) {
    if (go->tagSlot_ < 0) return;
    auto it = tags_.find(go->tag_);
    if (it != tags_.end()) {
        auto& list = it->second;
        int i = go->tagSlot_;
        if (i < static_cast<int>(list.size()) && list[i] == go) {
            // The last object fills the gap, so removal needs no search but the order changes: [A,
            // B, C] without A becomes [C, B].
            list[i] = list.back();
            list[i]->tagSlot_ = i;
            list.pop_back();
        }
    }
    go->tagSlot_ = -1;
}

// Returns the live list, which TagAdd and TagRemove change; code that alters tags while walking it
// needs its own copy. An unknown tag gives an empty list.
const std::vector<GameObject*>& Engine::Tagged(std::string_view tag) const {
    static const std::vector<GameObject*> none;
    auto it = tags_.find(std::string(tag));
    return it == tags_.end() ? none : it->second;
}

// ---- scenes -------------------------------------------------------------------------------

Scene* Engine::NewScene(std::string_view name) {
    auto s = std::make_unique<Scene>();
    s->name_ = std::string(name);
    s->handle_ = nextSceneHandle_++;
    Scene* raw = s.get();
    scenes_.push_back(std::move(s));
    // The first scene becomes active, but it is not marked loaded here; that is left to the
    // caller.
    if (!active_) active_ = raw;
    return raw;
}

Scene* Engine::DefaultScene() {
    if (active_) return active_;
    Scene* s = NewScene("Untitled");
    s->loaded_ = true;
    return s;
}

// Made on first use and kept out of scenes_, so LoadedScenes does not report it.
Scene* Engine::templateScene() {
    if (!templates_) {
        templates_ = std::make_unique<Scene>();
        templates_->name_ = "Templates";
        templates_->handle_ = nextSceneHandle_++;
        templates_->templateStore_ = true;
    }
    return templates_.get();
}

// Also outside scenes_, so a Single load does not unload it.
Scene* Engine::persistentScene() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>();
        persistent_->name_ = "DontDestroyOnLoad";
        persistent_->handle_ = nextSceneHandle_++;
        persistent_->loaded_ = true;
        persistent_->persistent_ = true;
    }
    return persistent_.get();
}

std::vector<Scene*> Engine::LoadedScenes(bool includePersistent) const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->loaded_) out.push_back(s.get());
    if (includePersistent && persistent_) out.push_back(persistent_.get());
    return out;
}

void Engine::DestroyScene(Scene* scene) {
    // Cleared when done: Quit tears the scenes down but keeps them until the engine goes.
    struct UnloadingScope {
        Scene* scene;
        bool previous;
        ~UnloadingScope() { scene->unloading_ = previous; }
    } unloading{scene, scene->unloading_};
    scene->unloading_ = true;
    // A copy, because destroying a root changes the scene's own list. Objects are destroyed at
    // once here, without the queue.
    auto roots = scene->GetRootGameObjects();
    for (GameObject* go : roots)
        if (!go->IsDestroyed() && !go->IsBeingDestroyed()) {
            go->destroying_ = true;
            go->DestroyNow();
        }
    // Objects created by OnDestroy callbacks into this scene go too.
    for (int guard = 0; guard < 8 && scene->rootCount() > 0; ++guard) {
        auto more = scene->GetRootGameObjects();
        for (GameObject* go : more)
            if (!go->IsDestroyed() && !go->IsBeingDestroyed()) {
                go->destroying_ = true;
                go->DestroyNow();
            }
    }
}

void Engine::UnloadNow(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
    if (it == scenes_.end()) return;
    DestroyScene(scene);
    scene->loaded_ = false;
    // Keeps the scene alive until the function ends, since the sceneUnloaded listeners still
    // receive its pointer.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene) {
        active_ = nullptr;
        for (auto& s : scenes_)
            if (s->loaded_) {
                active_ = s.get();
                break;
            }
    }
    SceneManager::sceneUnloaded().Invoke(scene);
    graveyard_.clear();  // objects of the scene must not outlive it
}

bool Engine::LoadNow(SceneRequest& req) {
    SceneSource* source = ResolveSceneSource(req.name);
    if (!source) {
        Debug::LogError("Scene '" + req.name + "' couldn't be loaded: it is not in the build list");
        return false;
    }
    // Build first: a scene that fails to build leaves the running game untouched.
    auto scene = std::make_unique<Scene>();
    scene->name_ = req.name;
    scene->path_ = source->PathOf(req.name);
    scene->buildIndex_ = source->BuildIndexOf(req.name);
    scene->handle_ = nextSceneHandle_++;
    Scene* raw = scene.get();
    // Listed during the build but not yet marked loaded, so LoadedScenes leaves it out and
    // UnloadNow cannot choose it as the active scene.
    scenes_.push_back(std::move(scene));
    // Holds back Awake and OnEnable until the scene is complete and the old ones are gone.
    BeginConstruction();
    std::string error;
    bool ok = false;
    try {
        ok = source->Build(req.name, *raw, error);
    } catch (const std::exception& e) {
        error = e.what();
        ok = false;
    }
    if (!ok) {
        // Lowered directly, because EndConstruction would wake the objects of a half-built scene.
        constructionDepth_--;
        Debug::LogError("Scene '" + req.name + "' failed to load: " + error);
        UnloadNowSilently(raw);
        return false;
    }
    if (req.mode == LoadSceneMode::Single) {
        // Collected first, as UnloadNow erases from scenes_.
        std::vector<Scene*> old;
        for (auto& s : scenes_)
            if (s.get() != raw && s->loaded_) old.push_back(s.get());
        for (Scene* s : old) UnloadNow(s);
    }
    raw->loaded_ = true;
    if (req.mode == LoadSceneMode::Single || !active_) {
        // If the active scene was among those just unloaded, this is null and not a pointer to a
        // freed scene.
        Scene* prev = active_;
        active_ = raw;
        if (prev != raw) SceneManager::activeSceneChanged().Invoke(prev, raw);
    }
    // Awake and OnEnable run with the new scene already active and before sceneLoaded is
    // announced; Start waits for the next FlushStarts.
    EndConstruction(raw->GetAllGameObjects());
    SceneManager::sceneLoaded().Invoke(raw, req.mode);
    return true;
}

// For a scene whose build failed: it was never announced as loaded, so no unload notification is
// sent.
void Engine::UnloadNowSilently(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
    if (it == scenes_.end()) return;
    DestroyScene(scene);
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene) active_ = nullptr;
    graveyard_.clear();
}

// Loads within the call, without the request queue or an operation object. Returns false for an
// unknown name or a failed build.
bool Engine::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    SceneRequest req;
    req.name = std::string(name);
    req.mode = mode;
    bool ok = LoadNow(req);
    graveyard_.clear();
    return ok;
}

void Engine::ProcessSceneRequests() {
    if (sceneRequests_.empty()) return;
    // Taken out first, so requests added by callbacks go into a fresh list and not the one being
    // walked.
    auto requests = std::move(sceneRequests_);
    sceneRequests_.clear();
    std::vector<SceneRequest> waiting;
    for (auto& req : requests) {
        if (req.unload) {
            UnloadNow(req.scene);
            if (req.op) req.op->Complete();
            continue;
        }
        if (req.op && !req.op->allowSceneActivation) {
            req.op->progress = 0.9f;  // loaded as far as it goes until activation is allowed
            // Asked again each frame. It does not hold up the requests behind it, and it rejoins
            // the queue after any newer ones.
            waiting.push_back(std::move(req));
            continue;
        }
        // The result is not used: the operation completes even when the load failed, and the
        // failure is reported through the log.
        LoadNow(req);
        if (req.op) req.op->Complete();
    }
    // Requests made by the loaded/unloaded notifications run next frame.
    for (auto& w : waiting) sceneRequests_.push_back(std::move(w));
}

}  // namespace engine
