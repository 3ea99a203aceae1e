// PadPrices: tints the pads (the renderers under each Node) from the money and the price.
#include "game/feel/pad_price.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "framework/variables/variables_manager.h"
#include "game/node.h"

ENGINE_DEFINE_TYPE(PadPrices, "PadPrices") {}

namespace {

float Global(const std::string& name) {
    engine::Value v = Orvane::Variables::VariablesManager::GetGlobal(name);
    return v.Is(engine::Value::Kind::Float) || v.Is(engine::Value::Kind::Int) ? v.AsFloat() : 0.0f;
}

}  // namespace

bool PadPrices::Affordable() const { return Global(moneyVariable) >= Global(priceVariable); }

engine::Color PadPrices::PadColor(const Node& node, engine::Color own) const {
    if (node.turret) return own;
    return Affordable() ? affordable : unaffordable;
}

void PadPrices::LateUpdate() {
    for (Node* node : engine::FindObjectsOfType<Node>()) {
        for (engine::MeshRenderer* pad : node->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
            // The shared material keeps the authored colour; the tint goes on the pad's own copy.
            const engine::Material* shared = pad->sharedMaterial.Get();
            const engine::Color own = shared ? shared->color : engine::Color::white;
            const engine::Color wanted = PadColor(*node, own);
            if (pad->drawnMaterial()->color != wanted) pad->material()->SetMainColor(wanted);
        }
    }
}
