// Node: builds a copy of the build manager's turret at the node, or says why it cannot.
#include "game/node.h"

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/serialization/instantiate.h"
#include "game/build_manager.h"
#include "game/feel/range_ring.h"

// Each press takes one of two paths: an occupied node selects the turret it holds, and an empty
// one instantiates the build manager's prefab and keeps the copy in turret, which marks the node
// as occupied from then on.
ENGINE_DEFINE_TYPE(Node, "Node") { type.Method("OnMouseDown", &Node::OnMouseDown); }

void Node::OnMouseDown() {
    if (turret) {
        engine::Debug::Log(OCCUPIED_MESSAGE, this);
        RangeRing::SelectInScene(turret.Get());
        return;
    }
    BuildManager* manager = BuildManager::instance.Get();
    engine::GameObject* prefab = manager ? manager->GetTurretToBuild() : nullptr;
    if (!prefab) {
        engine::Debug::LogError("Node '" + gameObject()->name + "' cannot build: " +
                                    (manager ? "the BuildManager has no turret to build" : "there is no BuildManager"),
                                this);
        return;
    }
    engine::Transform* at = transform();
    // positionOffset is added along the world axes, so the node's rotation turns the turret but
    // not the offset.
    turret = engine::Instantiate(prefab, at->position() + positionOffset, at->rotation());
    RangeRing::SelectInScene(turret.Get());
}
