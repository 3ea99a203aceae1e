// The per-engine registry of visibility receivers and bounds providers, and the frame step that
// tests receivers' bounds against the camera frusta and reports changes.
#include "engine/render/visibility.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/physics_queries.h"

namespace engine {

namespace render_detail {

// Holds an engine's visibility receivers and bounds providers, and in the Render phase works out
// which receivers' objects a camera sees. Receivers add and remove themselves in their constructor
// and destructor, each remembering its own index in the list. Step compares all of them with one
// snapshot of the cameras, then applies the changes and calls back. The static queries share the
// same provider order and frustum test, without touching any receiver's state.
struct VisibilityState {
    explicit VisibilityState(Engine& engine) {
        engine.AddPhaseHook(FramePhase::Render, [this] { Step(); });
        providers.push_back({0, Visibility::COLLIDER_PRIORITY, &ColliderBoundsOf});
    }
    // Receivers that outlive the engine no longer look for it.
    ~VisibilityState();

    struct Provider {
        int key;
        int priority;
        Visibility::BoundsProvider fn;
    };

    std::vector<IVisibilityReceiver*> receivers;  // entries leave in the receiver's destructor
    std::vector<Provider> providers;  // by priority, highest first
    int nextKey = 1;

    bool BoundsOf(const GameObject& go, Bounds& out) const {
        for (const Provider& p : providers)
            if (p.fn && p.fn(go, out)) return true;
        return false;
    }

    void Step();
};

// A snapshot of the cameras taken at construction; later camera moves do not reach it, so make one
// for each round of tests. Cameras with an empty pixel rect are left out.
struct Culler {
    std::vector<std::pair<Frustum, int>> views;  // frustum, culling mask

    Culler() {
        for (Camera* cam : Camera::allCameras()) {
            Rect px = cam->pixelRect();
            if (px.width <= 0.0f || px.height <= 0.0f) continue;
            views.emplace_back(cam->frustum(), cam->cullingMask);
        }
    }

    bool Sees(const Bounds& bounds, int layer) const {
        // Layer 5 gives the bit 32. A layer outside 0 to 31 gives no bit and is never seen.
        int bit = (layer >= 0 && layer < 32) ? (1 << layer) : 0;
        for (const auto& [frustum, mask] : views)
            if ((mask & bit) && frustum.Intersects(bounds)) return true;
        return false;
    }
};

}  // namespace render_detail

using render_detail::VisibilityState;

// The receiver's one friend, through which the state reaches its private fields.
struct VisibilityAccess {
    static bool& Visible(IVisibilityReceiver& r) { return r.visible_; }
    static int& Index(IVisibilityReceiver& r) { return r.index_; }
    static const Engine*& Owner(IVisibilityReceiver& r) { return r.engine_; }
};

// Defined down here because it needs VisibilityAccess. With the owner cleared, a receiver's
// destructor skips its search for the state.
render_detail::VisibilityState::~VisibilityState() {
    for (IVisibilityReceiver* r : receivers) VisibilityAccess::Owner(*r) = nullptr;
}

// ---- receivers ---------------------------------------------------------------------------

IVisibilityReceiver::IVisibilityReceiver() {
    Engine* engine = Engine::Current();
    VisibilityState* state = (engine ? engine->Local<VisibilityState>() : nullptr);
    // Without a current engine the receiver stays unregistered, with index -1, and is never
    // tested.
    if (!state) return;
    engine_ = engine;
    index_ = static_cast<int>(state->receivers.size());
    state->receivers.push_back(this);
}

IVisibilityReceiver::~IVisibilityReceiver() {
    VisibilityState* state = (engine_ ? engine_->FindLocal<VisibilityState>() : nullptr);
    if (!state || index_ < 0) return;
    auto& list = state->receivers;
    auto i = static_cast<size_t>(index_);
    if (i >= list.size() || list[i] != this) return;
    // The last entry fills the gap, so removal takes constant time but does not keep the order.
    // Removing A from A, B, C leaves C, B, and C's index becomes 0. If this is the last entry, it
    // is written over itself and then popped.
    list[i] = list.back();
    VisibilityAccess::Index(*list[i]) = index_;
    list.pop_back();
}

void VisibilityState::Step() {
    render_detail::Culler culler;
    // Decide for everyone first, then tell: callbacks may move, create or destroy anything.
    std::vector<std::pair<Ref<Behaviour>, bool>> changes;
    // By index: a provider might make a new receiver, which appends (and is tested this frame).
    for (size_t i = 0; i < receivers.size(); ++i) {
        IVisibilityReceiver* r = receivers[i];
        auto* b = dynamic_cast<Behaviour*>(r);
        // Skipped receivers keep their last answer and get no callback, so disabling an object
        // does not report it as invisible.
        if (!b || b->IsDestroyed() || !b->isActiveAndEnabled() || !b->gameObject()) continue;
        const GameObject& go = *b->gameObject();
        Bounds bounds;
        // An object that no provider answers for counts as invisible.
        bool visible = BoundsOf(go, bounds) && culler.Sees(bounds, go.layer);
        if (visible != r->isVisible()) changes.emplace_back(Ref<Behaviour>(b), visible);
    }
    for (const auto& [ref, visible] : changes) {
        // An earlier callback may have destroyed or disabled this receiver, or changed its state,
        // so everything is checked again. A null b fails the cast, and r is tested before b is
        // used.
        Behaviour* b = ref.Get();
        auto* r = dynamic_cast<IVisibilityReceiver*>(b);
        if (!r || !b->isActiveAndEnabled() || r->isVisible() == visible) continue;
        // Set before the callback, so isVisible() already agrees inside it. A callback that throws
        // is logged, is not repeated for the same change, and does not keep the others from being
        // told.
        VisibilityAccess::Visible(*r) = visible;
        try {
            if (visible) r->OnBecameVisible();
            else r->OnBecameInvisible();
        } catch (const std::exception& e) {
            Debug::LogException(e, b);
        }
    }
}

// ---- providers and queries ---------------------------------------------------------------

int Visibility::AddBoundsProvider(BoundsProvider provider, int priority) {
    VisibilityState* state = CurrentLocal<VisibilityState>();
    if (!state) return 0;
    int key = state->nextKey++;
    auto& list = state->providers;
    // Inserts before the first lower priority, so equal ones are asked in order of registration: a
    // new 5 among 10, 5, 0 goes behind the existing 5.
    auto at = std::find_if(list.begin(), list.end(), [priority](const auto& p) { return p.priority < priority; });
    list.insert(at, {key, priority, std::move(provider)});
    return key;
}

void Visibility::RemoveBoundsProvider(int key) {
    if (key <= 0) return;  // 0 is the colliders' own entry, which stays
    if (VisibilityState* state = FindCurrentLocal<VisibilityState>())
        std::erase_if(state->providers, [key](const auto& p) { return p.key == key; });
}

bool Visibility::BoundsOf(const GameObject& object, Bounds& bounds) {
    if (VisibilityState* state = FindCurrentLocal<VisibilityState>()) return state->BoundsOf(object, bounds);
    return render_detail::ColliderBoundsOf(object, bounds);
}

bool Visibility::IsSeenByAnyCamera(const Bounds& bounds, int layer) {
    // Gathers the cameras anew on each call, so the answer is current but many calls repeat that
    // work.
    return render_detail::Culler().Sees(bounds, layer);
}

}  // namespace engine
