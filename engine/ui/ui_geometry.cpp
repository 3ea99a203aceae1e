// UI geometry: walks each canvas's hierarchy in drawing order and turns its graphics into
// textured, coloured triangles, with stencil steps around masks.
#include "engine/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_state.h"

namespace engine::render_detail {

namespace {

// Tiled images stop at this many tiles a side rather than drawing millions of quads.
constexpr int MAX_TILES = 64;

// A vertex before transformation: position in the graphic's local plane, and its texture
// coordinates.
struct Corner {
    float x, y, u, v;
};

uint8_t Byte(float c) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c) * 255.0f)); }

// Appends triangles to one canvas's draw, transforming them to world space and giving them one
// colour. It keeps references to the draw and the matrix, so it must not outlive either, and the
// vector holding the draw must not grow while it is in use.
class Emitter {
public:
    Emitter(UiCanvasDraw& out, const Matrix4x4& m, const UiBatch& state, Color color)
        : out_(out), m_(m), state_(state), r_(Byte(color.r)), g_(Byte(color.g)), b_(Byte(color.b)), a_(Byte(color.a)) {}

    void SetTexture(const Texture2D* texture, const GlyphPage* glyphs) {
        texture_ = texture;
        glyphs_ = glyphs;
    }

    void Triangle(const Corner& a, const Corner& b, const Corner& c) {
        Begin();
        Push(a);
        Push(b);
        Push(c);
        out_.batches.back().count += 3;
    }
    // Corners bottom-left, top-left, top-right, bottom-right.
    void Quad(const Corner& bl, const Corner& tl, const Corner& tr, const Corner& br) {
        // Two triangles sharing the diagonal from bottom-left to top-right, six vertices in all,
        // as there is no index list.
        Triangle(bl, tl, tr);
        Triangle(bl, tr, br);
    }
    void Rect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        // Empty or inverted rects draw nothing, so callers can pass zero-width borders or a rect
        // eaten up by padding without checking.
        if (x1 <= x0 || y1 <= y0) return;
        Quad({x0, y0, u0, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1}, {x1, y0, u1, v0});
    }

private:
    // Extends the last batch when its texture, glyph page and stencil state all match and its
    // vertices end exactly where the next ones go; otherwise opens a new one. Only the last batch
    // is considered, because joining an earlier one would change the drawing order.
    void Begin() {
        auto& batches = out_.batches;
        if (!batches.empty()) {
            UiBatch& last = batches.back();
            bool same = last.texture == texture_ && last.glyphs == glyphs_ && last.stencilRef == state_.stencilRef &&
                        last.stencilTest == state_.stencilTest && last.step == state_.step &&
                        last.colorWrite == state_.colorWrite && last.first + last.count == out_.vertices.size();
            if (same) return;
        }
        UiBatch b = state_;
        b.texture = texture_;
        b.glyphs = glyphs_;
        b.first = static_cast<uint32_t>(out_.vertices.size());
        // Counts vertices, not triangles; Triangle adds three after pushing.
        b.count = 0;
        batches.push_back(b);
    }
    void Push(const Corner& c) {
        Vector3 p = m_.MultiplyPoint3x4({c.x, c.y, 0.0f});
        out_.vertices.push_back({p.x, p.y, p.z, c.u, c.v, r_, g_, b_, a_});
    }

    UiCanvasDraw& out_;
    const Matrix4x4& m_;
    UiBatch state_;
    const Texture2D* texture_ = nullptr;
    const GlyphPage* glyphs_ = nullptr;
    uint8_t r_, g_, b_, a_;
};

// The sprite's texture rect as texture coordinates (the whole texture without a sprite).
struct SpriteUV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float texW = 1, texH = 1;  // pixels
    float w = 1, h = 1;  // the sprite's pixels
};

SpriteUV UVOf(const Sprite* sprite) {
    SpriteUV s;
    // The default is the whole texture at a nominal size of 1 by 1, also used when the texture or
    // its rect is empty, so later divisions by these sizes are never by zero.
    if (!sprite) return s;
    const Texture2D* t = sprite->texture.Get();
    ::engine::Rect r = sprite->textureRect();
    if (!t || t->width() <= 0 || t->height() <= 0 || r.width <= 0 || r.height <= 0) return s;
    s.texW = static_cast<float>(t->width());
    s.texH = static_cast<float>(t->height());
    s.u0 = r.x / s.texW;
    s.v0 = r.y / s.texH;
    s.u1 = (r.x + r.width) / s.texW;
    s.v1 = (r.y + r.height) / s.texH;
    s.w = r.width;
    s.h = r.height;
    return s;
}

void SimpleImage(Emitter& e, const Image& img, ::engine::Rect r, const SpriteUV& uv) {
    if (img.preserveAspect && uv.w > 0 && uv.h > 0 && r.width > 0 && r.height > 0) {
        float aspect = uv.w / uv.h;
        Vector2 pivot = img.rectTransform() ? img.rectTransform()->pivot : Vector2(0.5f, 0.5f);
        // The rect is wider than the sprite, so its width shrinks. A square sprite in a 200 by 100
        // rect gets width 100, and with pivot 0.5 x moves by 50, which leaves the pivot point
        // where it was.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    e.Rect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.u0, uv.v0, uv.u1, uv.v1);
}

// Cuts the rect into a 3 by 3 grid: corners keep their size, edges stretch one way and the centre
// both ways. The border holds left, bottom, right and top in x, y, z, w, in sprite pixels.
void SlicedImage(Emitter& e, const Image& img, ::engine::Rect r, const SpriteUV& uv, Vector4 border) {
    float ppu = img.pixelsPerUnit() * (img.pixelsPerUnitMultiplier > 0 ? img.pixelsPerUnitMultiplier : 1.0f);
    if (ppu <= 0) ppu = 1;
    float l = border.x / ppu, b = border.y / ppu, rt = border.z / ppu, t = border.w / ppu;
    // Borders that do not fit shrink together.
    if (l + rt > r.width && l + rt > 0) {
        // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves a
        // middle column of zero width that Rect skips.
        float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rt, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    // Texture cuts use the unscaled border, so shrunken corners show the whole corner art
    // squeezed, not cropped.
    float us[4] = {uv.u0, uv.u0 + border.x / uv.texW, uv.u1 - border.z / uv.texW, uv.u1};
    float vs[4] = {uv.v0, uv.v0 + border.y / uv.texH, uv.v1 - border.w / uv.texH, uv.v1};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Without fillCenter only the frame of eight pieces is drawn.
            if (x == 1 && y == 1 && !img.fillCenter) continue;
            e.Rect(xs[x], ys[y], xs[x + 1], ys[y + 1], us[x], vs[y], us[x + 1], vs[y + 1]);
        }
}

void TiledImage(Emitter& e, const Image& img, ::engine::Rect r, const SpriteUV& uv) {
    float ppu = img.pixelsPerUnit() * (img.pixelsPerUnitMultiplier > 0 ? img.pixelsPerUnitMultiplier : 1.0f);
    if (ppu <= 0) ppu = 1;
    float tw = uv.w / ppu, th = uv.h / ppu;
    if (tw <= 0 || th <= 0) return;
    // Tiles too small for the cap grow so that the rect is still covered.
    tw = std::max(tw, r.width / MAX_TILES);
    th = std::max(th, r.height / MAX_TILES);
    // Tiling starts at the bottom-left. The small margin keeps accumulated rounding error from
    // adding a sliver of a tile at the far edge.
    for (float y = r.yMin(); y < r.yMax() - 1e-4f; y += th) {
        float y1 = std::min(y + th, r.yMax());
        float fv = (y1 - y) / th;
        for (float x = r.xMin(); x < r.xMax() - 1e-4f; x += tw) {
            float x1 = std::min(x + tw, r.xMax());
            float fu = (x1 - x) / tw;
            // Tiles at the far edges are cropped, not squeezed: with tiles of 100 in a width of
            // 250 the third is 50 wide and shows the left half of the sprite.
            e.Rect(x, y, x1, y1, uv.u0, uv.v0, uv.u0 + (uv.u1 - uv.u0) * fu, uv.v0 + (uv.v1 - uv.v0) * fv);
        }
    }
}

void FilledImage(Emitter& e, const Image& img, ::engine::Rect r, const SpriteUV& uv) {
    std::vector<float> tri =
        FillPolygon(static_cast<int>(img.fillMethod), img.fillOrigin, img.fillAmount(), img.fillClockwise);
    // Maps a point of the unit square to the same relative point of both the rect and the sprite,
    // so a partial fill uncovers the image without distorting it.
    auto corner = [&](float nx, float ny) {
        return Corner{r.x + nx * r.width, r.y + ny * r.height, uv.u0 + (uv.u1 - uv.u0) * nx,
                      uv.v0 + (uv.v1 - uv.v0) * ny};
    };
    // Six floats make one triangle of three x, y pairs.
    for (size_t i = 0; i + 5 < tri.size(); i += 6)
        e.Triangle(corner(tri[i], tri[i + 1]), corner(tri[i + 2], tri[i + 3]), corner(tri[i + 4], tri[i + 5]));
}

// Decodes one UTF-8 sequence; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded afresh as the start of the next
        // character. The lead byte has already been passed, so the caller's loop always advances.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

// Draws the lines chosen by Text::Layout, one textured rect per glyph. Glyphs are rasterised at
// their size on screen and scaled back to local units, so text stays sharp when the canvas is
// scaled.
void TextGlyphs(Emitter& e, const Text& text, ::engine::Rect r, float pixelScale) {
    TextLayout layout = text.Layout();
    if (layout.lines.empty()) return;
    const Font* font = text.font.Get();
    RasterFont* raster = GlyphCache::For(font);
    if (!raster) return;
    int size = layout.fontSize > 0 ? layout.fontSize : text.fontSize;
    if (size <= 0) return;
    // Size 14 at a pixel scale of 2 is rasterised at 28 pixels, and toLocal becomes 0.5. The clamp
    // bounds the raster size; larger text is enlarged from 256.
    int px = Mathf::Clamp(Mathf::RoundToInt(static_cast<float>(size) * pixelScale), 1, 256);
    float toLocal = static_cast<float>(size) / static_cast<float>(px);
    float snap = pixelScale > 0 ? pixelScale : 1.0f;
    // Rounds a local position to a whole pixel step: at scale 2, 10.3 becomes 10.5.
    auto snapped = [snap](float v) { return std::round(v * snap) / snap; };
    float ascent = font ? font->Ascent(static_cast<float>(size)) : raster->Ascent(px) * toLocal;
    int anchor = static_cast<int>(text.alignment);
    // Relies on the fixed TextAnchor values, numbered row by row from the top: LowerCenter is 7,
    // giving column 1 and row 2. Reordering the enum would break this.
    int column = anchor % 3, row = anchor / 3;
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + layout.height * 0.5f : r.yMin() + layout.height;
    float bottom = top;
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLine& line = layout.lines[li];
        // Advances the same way as the layout does, so the drawn block has the height used for top
        // above.
        bottom -= li == 0 ? line.height : line.height * text.lineSpacing;
        // The baseline lies one ascent below the top of the line's own box, so extra line spacing
        // ends up above the line.
        float baseline = snapped(bottom + line.height - ascent);
        std::vector<uint32_t> cps;
        for (size_t i = 0; i < line.text.size();) cps.push_back(NextCodepoint(line.text, i));
        std::vector<float> advances(cps.size());
        float width = 0;
        for (size_t k = 0; k < cps.size(); ++k) {
            // Characters the font lacks take their advance from the raster font, converted from
            // pixels to local units.
            advances[k] = font && font->HasCharacter(cps[k])
                              ? font->GetAdvance(cps[k], static_cast<float>(size), k + 1 < cps.size() ? cps[k + 1] : 0)
                              : raster->Glyph(cps[k], px).advance * toLocal;
            width += advances[k];
        }
        // Trailing spaces take no room, as in the layout.
        for (size_t k = cps.size(); k > 0 && cps[k - 1] == ' '; --k) width -= advances[k - 1];
        // Each line is aligned on its own by its width, which is why all advances are summed
        // before any glyph is placed.
        float x = column == 0 ? r.xMin() : column == 1 ? r.center().x - width * 0.5f : r.xMax() - width;
        x = snapped(x);
        for (size_t k = 0; k < cps.size(); ++k) {
            const GlyphInfo& g = raster->Glyph(cps[k], px);
            // Glyphs without a page, having nothing to draw, still move x forward below.
            if (g.page) {
                // Glyphs may sit on different pages, so the page is set for each; neighbours on
                // the same page still share a batch.
                e.SetTexture(nullptr, g.page);
                e.Rect(x + g.x0 * toLocal, baseline + g.y0 * toLocal, x + g.x1 * toLocal, baseline + g.y1 * toLocal,
                       g.u0, g.v0, g.u1, g.v1);
            }
            x += advances[k];
        }
    }
}

// Pixels per world unit for a canvas's graphics (before the graphic's own scale).
float WorldToPixels(const Canvas& root) {
    RenderMode mode = root.effectiveRenderMode();
    if (mode == RenderMode::ScreenSpaceOverlay) return 1.0f;
    Camera* cam = mode == RenderMode::ScreenSpaceCamera ? root.worldCamera.Get() : Camera::main();
    if (!cam || !cam->transform()) return 1.0f;
    float height = cam->pixelRect().height;
    // An orthographic camera shows twice its size in height: 1080 pixels at size 5 give 108 pixels
    // per unit.
    if (cam->orthographic) return cam->orthographicSize > 0 ? height / (2.0f * cam->orthographicSize) : 1.0f;
    float distance = mode == RenderMode::ScreenSpaceCamera
                         ? root.planeDistance
                         : (root.transform()->position() - cam->transform()->position()).magnitude();
    // At a given distance a perspective camera shows 2 * distance * tan(fov / 2) units in height.
    // With 1000 pixels, distance 10 and 90 degrees that is 20 units, so 50 pixels per unit. The
    // clamp keeps the tangent positive and finite.
    float tanHalf = Mathf::Tan(Mathf::Clamp(cam->fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    return distance > 1e-3f ? height / (2.0f * distance * tanHalf) : 1.0f;
}

Matrix4x4 LocalMatrix(const Transform* t) {
    return Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
}

Matrix4x4 WorldMatrix(const Transform* t) {
    // Climbs to the topmost parent, then multiplies back down, parent on the left. Needed only
    // where a canvas starts; Visit extends the matrix one child at a time from there.
    return t->parent() ? WorldMatrix(t->parent()) * LocalMatrix(t) : LocalMatrix(t);
}

// Walks transforms depth first and fills one UiCanvasDraw per separately sorted canvas. Draws are
// passed by index and not by reference, because a nested canvas adds to out in mid-walk and may
// move its elements.
struct Builder {
    std::vector<UiCanvasDraw>& out;

    // Render mode and camera come from the root canvas, sorting and layer from the canvas itself,
    // which is the root or a nested canvas that overrides sorting.
    void Canvas_(Canvas* canvas, Canvas* root) {
        out.emplace_back();
        size_t index = out.size() - 1;
        {
            // This reference is confined to its block, since the Visit below can grow out and
            // leave it dangling.
            UiCanvasDraw& d = out[index];
            d.canvas = canvas;
            d.mode = root->effectiveRenderMode();
            d.camera = d.mode == RenderMode::ScreenSpaceCamera ? root->worldCamera.Get() : nullptr;
            d.sortingOrder = canvas->effectiveSortingOrder();
            d.renderOrder = canvas->renderOrder();
            d.layer = canvas->gameObject()->layer;
        }
        float toPixels = WorldToPixels(*root);
        Transform* t = canvas->transform();
        // Starts at stencil level 0, so masks above a nested canvas do not clip it.
        Visit(t, WorldMatrix(t), 0, index, toPixels, true);
    }

    // Emits an object's own graphics first and then its children, so children draw over their
    // parent. The level is the number of masks around the object; children are visited at the
    // level plus one for each mask it adds, and the stencil is put back before returning.
    void Visit(Transform* t, const Matrix4x4& m, int level, size_t index, float toPixels, bool isCanvasRoot) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        // The canvas being started is exempt from this test; otherwise a canvas that overrides
        // sorting would find itself and recurse without end.
        if (!isCanvasRoot) {
            if (Canvas* nested = go->GetComponent<Canvas>();
                nested && nested->isActiveAndEnabled() && nested->overrideSorting) {
                // The nested canvas gets its own draw so that it can be sorted on its own, and
                // returning keeps its subtree out of this one.
                Canvas_(nested, nested->rootCanvas());
                return;
            }
        }
        // The length of the matrix's y axis is the vertical scale, independent of rotation.
        float pixelScale = Vector3(m.m01, m.m11, m.m21).magnitude() * toPixels;
        Mask* mask = nullptr;
        for (Mask* mk : go->GetComponents<Mask>())
            if (mk->MaskEnabled()) mask = mk;
        Graphic* maskGraphic = mask ? mask->graphic() : nullptr;
        RectMask2D* rectMask = nullptr;
        for (RectMask2D* rm : go->GetComponents<RectMask2D>())
            if (rm->isActiveAndEnabled()) rectMask = rm;

        for (Graphic* g : go->GetComponents<Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            UiBatch state = Plain(*g, level);
            // The mask's graphic raises the stencil where it is drawn, even when it is not shown
            // itself: colorWrite then leaves the picture alone while the stencil still changes.
            if (g == maskGraphic) {
                state.stencilTest = true;
                state.step = StencilStep::Increment;
                state.colorWrite = mask->showMaskGraphic;
            }
            AppendGraphic(*g, m, pixelScale, out[index], state);
        }
        int inner = level;
        // This condition must match the one that undoes the mask below, or the stencil would not
        // return to its former level.
        if (maskGraphic && maskGraphic->isActiveAndEnabled()) ++inner;
        auto* rt = go->GetComponent<RectTransform>();
        if (rectMask && rt) {
            // With both kinds of mask at level 0, the graphic steps at reference 0, this rect at
            // 1, and children test against 2. The undo runs the rect at 2 and then the graphic at
            // 1.
            RectClip(*rt, rectMask->padding, m, inner, StencilStep::Increment, index);
            ++inner;
        }
        for (Transform* child : t->children()) Visit(child, m * LocalMatrix(child), inner, index, toPixels, false);
        // Undo in reverse so the stencil is as it was for what comes after this subtree.
        if (rectMask && rt) RectClip(*rt, rectMask->padding, m, inner, StencilStep::Decrement, index);
        if (maskGraphic && maskGraphic->isActiveAndEnabled()) {
            UiBatch undo;
            undo.stencilTest = true;
            undo.stencilRef = level + 1;
            undo.step = StencilStep::Decrement;
            undo.colorWrite = false;
            // The same geometry is drawn again, so exactly the area that was raised is lowered.
            AppendGraphic(*maskGraphic, m, pixelScale, out[index], undo);
        }
    }

    static UiBatch Plain(const Graphic& g, int level) {
        UiBatch s;
        s.stencilRef = level;
        auto* maskable = dynamic_cast<const MaskableGraphic*>(&g);
        // Outside any mask there is nothing to test. Inside one, a graphic escapes only by being a
        // MaskableGraphic with maskable switched off.
        s.stencilTest = level > 0 && (!maskable || maskable->maskable);
        return s;
    }

    // Draws the rect, inset by the padding (left, bottom, right, top), into the stencil only. The
    // raising and lowering calls must get the same rect, padding and matrix to cancel out.
    void RectClip(const RectTransform& rt, Vector4 padding, const Matrix4x4& m, int ref, StencilStep step,
                  size_t index) {
        ::engine::Rect r = rt.rect();
        UiBatch s;
        s.stencilTest = true;
        s.stencilRef = step == StencilStep::Increment ? ref : ref;
        s.step = step;
        s.colorWrite = false;
        Emitter e(out[index], m, s, Color::white);
        e.Rect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z, r.yMax() - padding.w, 0, 0, 1, 1);
    }
};

}  // namespace

// Returns the filled part of a unit square as triangles of x, y pairs, with the origin at the
// bottom-left. Methods 0 and 1 are straight wipes, 2 and 3 are radial over 90 and 180 degrees, and
// other values are radial over a full turn. An amount of zero or less gives an empty list.
std::vector<float> FillPolygon(int method, int origin, float amount, bool clockwise) {
    std::vector<float> out;
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.0f) return out;
    // Keeps the origin within the four entries of the tables below, whatever number was stored.
    origin &= 3;
    auto push = [&out](std::initializer_list<float> values) {
        for (float v : values) out.push_back(v);
    };
    auto rect = [&push](float x0, float y0, float x1, float y1) {
        push({x0, y0, x0, y1, x1, y1, x0, y0, x1, y1, x1, y0});
    };
    if (method == 0) {  // horizontal: 0 from the left, 1 from the right
        if (origin % 2 == 0) rect(0, 0, amount, 1);
        else rect(1 - amount, 0, 1, 1);
        return out;
    }
    if (method == 1) {  // vertical: 0 from the bottom, 1 from the top
        if (origin % 2 == 0) rect(0, 0, 1, amount);
        else rect(0, 1 - amount, 1, 1);
        return out;
    }
    // Radial fills: a centre, and the counter-clockwise range of angles the full image spans.
    struct Setup {
        float cx, cy, start, total;
    };
    static const Setup RADIAL90[4] = {{0, 0, 0, 90}, {0, 1, -90, 90}, {1, 1, 180, 90}, {1, 0, 90, 90}};
    static const Setup RADIAL180[4] = {{0.5f, 0, 0, 180}, {0, 0.5f, -90, 180}, {0.5f, 1, 180, 180}, {1, 0.5f, 90, 180}};
    static const Setup RADIAL360[4] = {
        {0.5f, 0.5f, -90, 360}, {0.5f, 0.5f, 0, 360}, {0.5f, 0.5f, 90, 360}, {0.5f, 0.5f, 180, 360}};
    const Setup& s = method == 2 ? RADIAL90[origin] : method == 3 ? RADIAL180[origin] : RADIAL360[origin];
    // Clockwise fills keep the end of the range instead of its start. For a 90 degree fill from
    // origin 0 at amount 0.25, the sweep is 67.5 to 90 clockwise and 0 to 22.5 otherwise.
    float a0 = clockwise ? s.start + s.total * (1.0f - amount) : s.start;
    float a1 = a0 + s.total * amount;
    // Finds where a ray from the centre leaves the square: the nearest of the edges it heads
    // towards. From centre (0, 0), 45 degrees gives t = 1.414 and the point (1, 1).
    auto boundary = [&s](float degrees) {
        float dx = Mathf::Cos(degrees * Mathf::Deg2Rad), dy = Mathf::Sin(degrees * Mathf::Deg2Rad);
        // Cosine and sine of right angles come out as tiny values, not exact zeros. With the
        // centre on an edge, such a value of the wrong sign would give t = 0 and collapse the
        // point onto the centre.
        constexpr float EPS = 1e-6f;
        float t = 1e9f;
        if (dx > EPS) t = std::min(t, (1 - s.cx) / dx);
        if (dx < -EPS) t = std::min(t, -s.cx / dx);
        if (dy > EPS) t = std::min(t, (1 - s.cy) / dy);
        if (dy < -EPS) t = std::min(t, -s.cy / dy);
        return Vector2(Mathf::Clamp01(s.cx + dx * t), Mathf::Clamp01(s.cy + dy * t));
    };
    std::vector<std::pair<float, Vector2>> points;
    points.emplace_back(a0, boundary(a0));
    // The outline must bend at each corner of the square inside the sweep; without these points
    // the fan would cut the corners off.
    const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vector2 c : corners) {
        Vector2 d(c.x - s.cx, c.y - s.cy);
        // A corner that is the centre itself has no angle.
        if (d.magnitude() < 1e-5f) continue;
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        while (a < a0) a += 360.0f;
        while (a >= a0 + 360.0f) a -= 360.0f;
        // Angles are first brought into the turn starting at a0, so they compare directly. Corners
        // lying on either end are left out, as the boundary points already cover them.
        if (a > a0 + 1e-4f && a < a1 - 1e-4f) points.emplace_back(a, c);
    }
    points.emplace_back(a1, boundary(a1));
    // The ends are already in place, so only the corners between them are sorted. A full 360 fill
    // from origin 0 runs from -90 to 270 and finds its corners at 225, -45, 45 and 135, which must
    // become -45, 45, 135, 225.
    std::sort(points.begin() + 1, points.end() - 1, [](const auto& p, const auto& q) { return p.first < q.first; });
    // A fan around the centre: each neighbouring pair of points makes one triangle, so the six
    // points of a full turn give five.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector2 p = points[i].second, q = points[i + 1].second;
        push({s.cx, s.cy, p.x, p.y, q.x, q.y});
    }
    return out;
}

// Picks the drawing routine by the graphic's actual type. The given state decides whether the
// result is visible, a mask step or its undo, so Visit uses this for all three. pixelScale matters
// to text alone, and a graphic without a RectTransform draws nothing.
void AppendGraphic(const Graphic& graphic, const Matrix4x4& toWorld, float pixelScale, UiCanvasDraw& out,
                   const UiBatch& state) {
    const RectTransform* rt = graphic.rectTransform();
    if (!rt) return;
    ::engine::Rect r = rt->rect();
    Emitter e(out, toWorld, state, graphic.drawColor());
    if (auto* image = dynamic_cast<const Image*>(&graphic)) {
        const Sprite* sprite = image->activeSprite();
        SpriteUV uv = UVOf(sprite);
        // Without a sprite the image is drawn untextured, in its plain colour.
        e.SetTexture(sprite ? sprite->texture.Get() : nullptr, nullptr);
        switch (image->type) {
            case Image::Type::Simple: SimpleImage(e, *image, r, uv); break;
            case Image::Type::Sliced:
                // Slicing needs a border and tiling needs a sprite; without them the image is
                // drawn as a simple one.
                if (sprite && image->hasBorder()) SlicedImage(e, *image, r, uv, sprite->border);
                else SimpleImage(e, *image, r, uv);
                break;
            case Image::Type::Tiled:
                if (sprite) TiledImage(e, *image, r, uv);
                else SimpleImage(e, *image, r, uv);
                break;
            case Image::Type::Filled: FilledImage(e, *image, r, uv); break;
        }
    } else if (auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
        e.SetTexture(raw->texture.Get(), nullptr);
        const ::engine::Rect& u = raw->uvRect;
        e.Rect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), u.xMin(), u.yMin(), u.xMax(), u.yMax());
    } else if (auto* text = dynamic_cast<const Text*>(&graphic)) {
        TextGlyphs(e, *text, r, pixelScale);
    } else {
        // A graphic this renderer does not know draws as a plain rectangle of its colour.
        e.Rect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1);
    }
}

// Starts a walk at each enabled root canvas; nested canvases are reached from there. Sorting waits
// until all walks are done, since the builder addresses draws by their index.
std::vector<UiCanvasDraw> BuildUiGeometry() {
    std::vector<UiCanvasDraw> out;
    ui_detail::UIState* state = ui_detail::UIState::Find();
    if (!state) return out;
    Builder builder{out};
    for (Canvas* c : ui_detail::UIState::Live(state->canvases))
        if (c->isActiveAndEnabled() && c->isRootCanvas()) builder.Canvas_(c, c);
    // Lower orders come first and so are drawn beneath. The sort is stable: on a tie a nested
    // canvas keeps its place after the canvas that contains it, and stays on top.
    std::stable_sort(out.begin(), out.end(), [](const UiCanvasDraw& a, const UiCanvasDraw& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.renderOrder < b.renderOrder;
    });
    return out;
}

namespace {

// What the renderer draws of the UI this frame: nothing until the UI state exists.
std::vector<UiDrawCanvas> DrawsOfThisFrame() {
    if (!ui_detail::UIState::Find()) return {};
    // Pending canvas updates run before the geometry is built, so that the rects read there are
    // this frame's.
    Canvas::ForceUpdateCanvases();
    std::vector<UiCanvasDraw> built = BuildUiGeometry();
    std::vector<UiDrawCanvas> draws;
    draws.reserve(built.size());
    // Moves out just the base part that the renderer takes; the rest of each draw goes away with
    // built.
    for (UiCanvasDraw& d : built) draws.push_back(std::move(static_cast<UiDrawCanvas&>(d)));
    return draws;
}

// Registers the draw source during static initialisation. The constant exists for this side
// effect: the comma expression makes the call and then yields true.
const bool g_drawSourceSet = (SetUiDrawSource(&DrawsOfThisFrame), true);

}  // namespace

}  // namespace engine::render_detail
