// A full-screen image effect: after the camera renders, the image goes to the screen through
// `mat` (a plain copy while `mat` is unset).
#pragma once

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

class MaskEffect : public engine::Behaviour, public engine::IImageEffect {
    ENGINE_OBJECT(MaskEffect, engine::Behaviour)
public:
    engine::Ref<engine::Material> mat;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("mat", mat);
    }

    // The material of the full-screen pass: none while `mat` is unset, in which case the image
    // reaches the screen unchanged.
    engine::Material* PassMaterial() const { return mat.Get(); }

    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
};
