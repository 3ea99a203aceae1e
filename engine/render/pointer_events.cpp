// The per-engine pointer state (what is hovered, what was pressed) and the frame step that
// turns the pointer and a raycast into mouse events.
#include "engine/render/pointer_events.h"

#include <exception>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/physics_queries.h"

namespace engine {

namespace render_detail {

struct PointerState {
    explicit PointerState(Engine& engine) {
        engine.AddPhaseHook(FramePhase::Pointer, [this] { Step(); });
    }

    PointerEvents::Blocker blocker;
    PointerTarget hover;
    PointerTarget press;  // set from a down until its up, even after the object is gone

    void Step();
};

namespace {

using Callback = void (IMouseReceiver::*)();

struct PointerSample {
    bool present = false;
    Vector2 position;
    bool down = false;  // went down this frame
    bool held = false;
    bool up = false;  // went up this frame
};

PointerSample SamplePointer() {
    PointerSample s;
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        s.present = true;
        s.position = t.position;
        s.down = t.phase == TouchPhase::Began;
        s.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        s.held = !s.up;
        return s;
    }
    // Without a mouse a lifted finger leaves nothing behind to hover with.
    s.present = Input::mousePresent;
    Vector3 m = Input::mousePosition();
    s.position = {m.x, m.y};
    s.down = Input::GetMouseButtonDown(0);
    s.held = Input::GetMouseButton(0);
    s.up = Input::GetMouseButtonUp(0);
    return s;
}

void CollectReceivers(const Ref<GameObject>& ref, std::vector<Ref<Behaviour>>& out) {
    GameObject* go = ref.Get();
    if (!go || !go->activeInHierarchy()) return;
    for (const auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && !b->IsDestroyed() && b->isActiveAndEnabled() && dynamic_cast<IMouseReceiver*>(b)) out.emplace_back(b);
    }
}

// Receivers are gathered first and re-checked one by one, so a callback may destroy, disable
// or add anything without the loop touching freed or moved components.
void Send(const PointerTarget& target, Callback callback) {
    if (!target.IsSet()) return;
    std::vector<Ref<Behaviour>> receivers;
    CollectReceivers(target.object, receivers);
    if (target.body.IsSet() && !(target.body == target.object)) CollectReceivers(target.body, receivers);
    for (const Ref<Behaviour>& ref : receivers) {
        Behaviour* b = ref.Get();
        if (!b || !b->isActiveAndEnabled()) continue;
        auto* receiver = dynamic_cast<IMouseReceiver*>(b);
        try {
            (receiver->*callback)();
        } catch (const std::exception& e) {
            Debug::LogException(e, b);
        }
    }
}

PointerTarget Pick(const PointerSample& s, const PointerEvents::Blocker& blocker) {
    PointerTarget hit;
    if (!s.present) return hit;
    if (blocker && blocker(s.position)) return hit;
    Camera* cam = Camera::main();
    if (!cam) return hit;
    if (!cam->pixelRect().Contains(s.position)) return hit;
    Ray ray = cam->ScreenPointToRay(Vector3(s.position));
    float reach = cam->farClipPlane - cam->nearClipPlane;
    int mask = cam->cullingMask & ~(1 << PointerEvents::IGNORE_RAYCAST_LAYER);
    if (reach <= 0.0f || mask == 0) return hit;
    RaycastPointerTarget(ray, reach, mask, hit);
    return hit;
}

}  // namespace

void PointerState::Step() {
    PointerSample s = SamplePointer();
    PointerTarget hit = Pick(s, blocker);

    if (press.IsSet()) {
        // A release missed as an edge (input reset, back end gone) still ends the press.
        if (s.up || !s.held) {
            PointerTarget released = press;
            press.Reset();
            Send(released, &IMouseReceiver::OnMouseUp);
            if (hit == released) Send(released, &IMouseReceiver::OnMouseUpAsButton);
        } else {
            Send(press, &IMouseReceiver::OnMouseDrag);
        }
    } else if (s.down && hit.IsSet()) {
        press = hit;
        Send(press, &IMouseReceiver::OnMouseDown);
    }

    if (hit == hover) {
        Send(hit, &IMouseReceiver::OnMouseOver);
    } else {
        PointerTarget left = hover;
        hover = hit;
        Send(left, &IMouseReceiver::OnMouseExit);
        Send(hit, &IMouseReceiver::OnMouseEnter);
        Send(hit, &IMouseReceiver::OnMouseOver);
    }
}

void EnsurePointerEvents(Engine* engine) {
    if (engine) engine->Local<PointerState>();
}

}  // namespace render_detail

using render_detail::PointerState;

void PointerEvents::SetBlocker(Blocker blocker) {
    if (PointerState* state = CurrentLocal<PointerState>()) state->blocker = std::move(blocker);
}

GameObject* PointerEvents::hoveredObject() {
    PointerState* state = FindCurrentLocal<PointerState>();
    return state ? state->hover.object.Get() : nullptr;
}

GameObject* PointerEvents::pressedObject() {
    PointerState* state = FindCurrentLocal<PointerState>();
    return state ? state->press.object.Get() : nullptr;
}

}  // namespace engine
