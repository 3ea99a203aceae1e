// MaskEffect: the camera's image through the pass material.
#include "game/mask_effect.h"

#include "engine/render/graphics.h"

ENGINE_DEFINE_TYPE(MaskEffect, "MaskEffect") {}

void MaskEffect::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    engine::Graphics::Blit(source, destination, PassMaterial());
}
