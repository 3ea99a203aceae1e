// Walks a UI tree in the order automatic layout needs.
#include "engine/ui/layout_rebuilder.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Lays out a UI tree in four walks: horizontal inputs, horizontal placement, then the same two for
// the vertical axis. Calculate visits children before their parent and Control visits a parent
// before its children. Both drop a whole branch at an inactive object or one without a
// RectTransform. At each object they act on the components that are neither destroyed nor
// disabled.
bool Live(Component* c) {
    if (c->IsDestroyed()) return false;
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

template <class T> std::vector<T*> Active(GameObject* go) {
    std::vector<T*> out;
    for (const auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && Live(c.get())) out.push_back(t);
    return out;
}

void Calculate(Transform* t, bool horizontal) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || !go->GetComponent<RectTransform>()) return;
    // Walks a copy of the child list, so a callback that adds or removes children does not
    // invalidate this loop.
    for (Transform* child : std::vector<Transform*>(t->children())) Calculate(child, horizontal);
    for (ILayoutElement* e : Active<ILayoutElement>(go)) {
        if (horizontal) e->CalculateLayoutInputHorizontal();
        else e->CalculateLayoutInputVertical();
    }
}

void Control(Transform* t, bool horizontal) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || !go->GetComponent<RectTransform>()) return;
    std::vector<ILayoutController*> controllers = Active<ILayoutController>(go);
    // Pass 0 takes the self controllers and pass 1 the rest, so a group divides the size its own
    // rect has just been given.
    for (int pass = 0; pass < 2; ++pass)
        for (ILayoutController* c : controllers) {
            bool self = dynamic_cast<ILayoutSelfController*>(c) != nullptr;
            if (self != (pass == 0)) continue;
            if (horizontal) c->SetLayoutHorizontal();
            else c->SetLayoutVertical();
        }
    for (Transform* child : std::vector<Transform*>(t->children())) Control(child, horizontal);
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root || !root->transform()) return;
    Transform* t = root->transform();
    Calculate(t, true);
    Control(t, true);
    Calculate(t, false);
    Control(t, false);
}

}  // namespace engine
