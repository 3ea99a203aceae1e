// Visibility callbacks: once per frame (FramePhase::Render) the bounds of each object that has a
// visibility receiver are tested against the frusta of the enabled cameras (on the layers each
// camera draws), and the receiver is told when the answer changes. Receivers start invisible.
// Bounds come from providers: renderers register theirs; until then colliders answer.
#pragma once

#include <functional>

#include "engine/core/math/bounds.h"

namespace engine {

class Engine;
class GameObject;

// A behaviour opts in by also deriving from this; it registers itself with the engine that is
// current when it is made. Only behaviours that are active and enabled are tested and told; one
// that comes back catches up on the next test.
class IVisibilityReceiver {
public:
    IVisibilityReceiver();
    virtual ~IVisibilityReceiver();
    IVisibilityReceiver(const IVisibilityReceiver&) = delete;
    IVisibilityReceiver& operator=(const IVisibilityReceiver&) = delete;

    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    // As of the last callback.
    bool isVisible() const noexcept { return visible_; }

private:
    friend struct VisibilityAccess;
    const Engine* engine_ = nullptr;
    int index_ = -1;  // in the engine's receiver list
    bool visible_ = false;
};

class Visibility {
public:
    // Fills the world bounds of what the object shows and returns true, or returns false when it
    // has nothing to say about the object.
    using BoundsProvider = std::function<bool(const GameObject& object, Bounds& bounds)>;

    // Providers are asked from the highest priority down; the first that answers decides.
    // Colliders answer at COLLIDER_PRIORITY, so renderers register above it. For the running
    // engine; returns a key for RemoveBoundsProvider.
    static constexpr int COLLIDER_PRIORITY = 0;
    static int AddBoundsProvider(BoundsProvider provider, int priority);
    static void RemoveBoundsProvider(int key);

    // What the providers say for the object.
    static bool BoundsOf(const GameObject& object, Bounds& bounds);
    // Whether bounds on a layer are inside the frustum of an enabled camera that draws the layer.
    static bool IsSeenByAnyCamera(const Bounds& bounds, int layer);
};

}  // namespace engine
