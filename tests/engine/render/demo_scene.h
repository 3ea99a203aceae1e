// The small scene the golden images and the drawing benchmark share: a lit cube and sphere on a
// plane under a sun and a point light, seen by a main camera, and an overlay canvas with a text,
// a sliced panel and a radially filled image.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

namespace render_test {

struct DemoScene {
    std::vector<engine::ObjectPtr<engine::Material>> materials;
    engine::ObjectPtr<engine::Texture2D> panelTexture;
    engine::ObjectPtr<engine::Sprite> panelSprite;
    engine::Font* font = nullptr;  // the asset fonts/DejaVuSans.ttf

    // Builds it in the running engine.
    void Build3D();
    void BuildUI();
    engine::Material* NewMaterial(engine::ShaderKind kind, engine::Color color);
};

// A 16x16 texture: a light border two pixels wide around a darker middle.
engine::ObjectPtr<engine::Texture2D> MakePanelTexture();

}  // namespace render_test
