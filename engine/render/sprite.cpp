// Sprites: texture rects.
#include "engine/render/sprite.h"

#include "engine/core/component.h"

namespace engine {

// Fills new sprites field by field and works out their pixel area on each call, so an empty rect
// follows whatever texture is set at that moment.
ENGINE_DEFINE_TYPE(Sprite, "Sprite") {}

Rect Sprite::textureRect() const {
    // One zero side is enough to count as empty: a 32 by 0 rect gives the whole texture.
    if (rect.width != 0.0f && rect.height != 0.0f) return rect;
    Texture2D* t = texture.Get();
    return t ? Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())) : Rect();
}

ObjectPtr<Sprite> Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border) {
    auto s = MakeObject<Sprite>();
    s->texture = texture;
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    s->border = border;
    if (texture) s->name = texture->name;
    return s;
}

}  // namespace engine
