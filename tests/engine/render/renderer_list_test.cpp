// The engine's list of enabled renderers: disabling one is constant time (its slot is stored),
// yet the list keeps the order of enabling through disables, re-enables, destroys and the
// squeezing out of empty slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;

namespace {

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (Renderer* r : Renderer::allRenderers()) out.push_back(r->gameObject()->name);
    return out;
}

TEST(RendererList, KeepsTheOrderOfEnablingThroughDisablesAndDestroys) {
    Engine engine;
    constexpr int COUNT = 300;  // enough empty slots to be squeezed out more than once
    std::vector<MeshRenderer*> renderers;
    std::vector<std::string> expected;
    for (int i = 0; i < COUNT; ++i) {
        GameObject* go = GameObject::Create("r" + std::to_string(i));
        renderers.push_back(go->AddComponent<MeshRenderer>());
    }
    // Every third one stays; the others go off, or are destroyed.
    for (int i = 0; i < COUNT; ++i) {
        if (i % 3 == 0) expected.push_back("r" + std::to_string(i));
        else if (i % 3 == 1) renderers[i]->SetEnabled(false);
        else Object::DestroyImmediate(renderers[i]->gameObject());
    }
    EXPECT_EQ(Names(), expected);
    // Back on: at the end, in the order they came back.
    for (int i = COUNT - 2; i >= 0; i -= 3) {
        renderers[i]->SetEnabled(true);
        expected.push_back("r" + std::to_string(i));
    }
    EXPECT_EQ(Names(), expected);
    // Off and on again goes to the end too.
    renderers[0]->SetEnabled(false);
    renderers[0]->SetEnabled(true);
    expected.erase(expected.begin());
    expected.push_back("r0");
    EXPECT_EQ(Names(), expected);
}

}  // namespace
