// A picture for images: a rect of a texture, its pivot and the borders that a sliced image keeps
// unstretched. Authored as a data asset (busdefense-asset/1, type "Sprite") that names its texture:
//   { "format": "busdefense-asset/1", "type": "Sprite", "texture": {"asset": "textures/button.png"},
//     "border": {"x": 8, "y": 8, "z": 8, "w": 8} }
#pragma once

#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector4.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/render/texture_2d.h"

namespace engine {

// A Rect that data files author as {"x", "y", "width", "height"}.
struct RectData : Rect {
    constexpr RectData() = default;
    constexpr RectData(const Rect& r) : Rect(r) {}
    constexpr RectData(float x_, float y_, float w_, float h_) : Rect(x_, y_, w_, h_) {}

    template <class V> void Reflect(V& v) {
        v("x", x);
        v("y", y);
        v("width", width);
        v("height", height);
    }
};

class Sprite : public Object {
    ENGINE_OBJECT(Sprite, Object)
public:
    Ref<Texture2D> texture;
    // Pixels of the texture; an empty rect stands for the whole texture.
    RectData rect;
    // Normalised within the rect.
    Vector2 pivot{0.5f, 0.5f};
    // Left, bottom, right, top, in pixels.
    Vector4 border;
    float pixelsPerUnit = 100.0f;

    template <class V> void Reflect(V& v) {
        v("texture", texture);
        v("rect", rect);
        v("pivot", pivot);
        v("border", border);
        v("pixelsPerUnit", pixelsPerUnit);
    }

    // The rect in pixels with the empty rect resolved.
    Rect textureRect() const;

    static ObjectPtr<Sprite> Create(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                    float pixelsPerUnit = 100.0f, Vector4 border = {});
};

}  // namespace engine
