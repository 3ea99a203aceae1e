// Images: sprite sizes and alpha hit tests.
#include "engine/ui/image.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

// Computes the sizes images ask for and decides whether a pointer hits a visible enough pixel.
// Image works from its active sprite, where the override wins over the authored one, and converts
// sprite pixels to canvas units through pixelsPerUnit. RawImage sizes itself directly from texture
// pixels. The fill setter is registered by name with the type.
ENGINE_DEFINE_TYPE(Image, "Image") { type.Method("set_fillAmount", &Image::SetFillAmount); }
ENGINE_DEFINE_TYPE(RawImage, "RawImage") {}

Sprite* Image::overrideSprite() const {
    if (Sprite* s = overrideSprite_.Get()) return s;
    return sprite.Get();
}

bool Image::hasBorder() const {
    Sprite* s = activeSprite();
    return s && s->border.sqrMagnitude() > 0.0f;
}

float Image::pixelsPerUnit() const {
    float spritePpu = 100.0f;
    if (Sprite* s = activeSprite()) spritePpu = s->pixelsPerUnit;
    float reference = 100.0f;
    if (Canvas* c = canvas()) reference = c->referencePixelsPerUnit;
    // A sprite of 200 pixels per unit on a canvas with reference 100 gives 2, so 64 sprite pixels
    // take 32 canvas units. A reference of zero or less falls back to 1 to avoid the division.
    return reference > 0.0f ? spritePpu / reference : 1.0f;
}

void Image::SetNativeSize() {
    Sprite* s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    Vector2 size = s->textureRect().size() / pixelsPerUnit();
    // With both anchors at one point sizeDelta is the whole size; on stretched anchors it would be
    // added to the parent's span.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = size;
}

float Image::GetPreferredWidth() const {
    Sprite* s = activeSprite();
    if (!s) return 0.0f;
    // Sliced and tiled images can fill any size between their borders, so they ask only for the
    // two borders: 12 and 12 at ratio 1 give 24.
    if (type == Type::Sliced || type == Type::Tiled) return (s->border.x + s->border.z) / pixelsPerUnit();
    return s->textureRect().width / pixelsPerUnit();
}

float Image::GetPreferredHeight() const {
    Sprite* s = activeSprite();
    if (!s) return 0.0f;
    if (type == Type::Sliced || type == Type::Tiled) return (s->border.y + s->border.w) / pixelsPerUnit();
    return s->textureRect().height / pixelsPerUnit();
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const {
    if (alphaHitTestMinimumThreshold <= 0.0f) return true;
    if (alphaHitTestMinimumThreshold > 1.0f) return false;
    Sprite* s = activeSprite();
    Texture2D* tex = s ? s->texture.Get() : nullptr;
    // Without pixels to test, the whole rect takes the pointer.
    if (!tex || tex->width() == 0 || tex->height() == 0) return true;
    RectTransform* rt = rectTransform();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local)) return false;
    Rect r = rt->rect();
    Vector2 n = r.PointToNormalized(local);
    Rect tr = s->textureRect();
    // Maps the point into the sprite's part of the texture: a part starting at 64 and 32 wide, hit
    // at its middle in a texture 128 wide, gives 80 / 128 = 0.625, which is pixel 80.
    float u = (tr.x + tr.width * n.x) / static_cast<float>(tex->width());
    float v = (tr.y + tr.height * n.y) / static_cast<float>(tex->height());
    // A hit on the far edge would index one past the last pixel, hence the clamp.
    int px = Mathf::Clamp(Mathf::FloorToInt(u * tex->width()), 0, tex->width() - 1);
    int py = Mathf::Clamp(Mathf::FloorToInt(v * tex->height()), 0, tex->height() - 1);
    return tex->GetPixel(px, py).a >= alphaHitTestMinimumThreshold;
}

void RawImage::SetNativeSize() {
    Texture2D* tex = texture.Get();
    RectTransform* rt = rectTransform();
    if (!tex || !rt) return;
    rt->anchorMax = rt->anchorMin;
    // Only the part shown counts: a uvRect width of 0.5 on 256 pixels gives 128.
    rt->sizeDelta = {tex->width() * uvRect.width, tex->height() * uvRect.height};
}

}  // namespace engine
