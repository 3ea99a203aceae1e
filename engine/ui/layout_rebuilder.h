// The layout pass over one UI tree: sizes are asked children first and set parents first,
// horizontally, then vertically (heights may depend on the widths just set, as wrapped text's do).
#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void Rebuild(RectTransform* root);
};

}  // namespace engine
