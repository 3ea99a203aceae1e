// Places children in a grid of equal cells, filling rows or columns from a chosen corner, with
// the column or row count free, or fixed.
#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

// Holds the grid's settings and splits its layout into two passes through one shared method: the
// horizontal pass only sizes the children, and the vertical pass positions them on both axes, so
// it has to run second.
class GridLayoutGroup : public LayoutGroup {
    ENGINE_OBJECT(GridLayoutGroup, LayoutGroup)
public:
    // The values are used in arithmetic: the remainder by 2 selects the right side and the
    // quotient the lower side, so renumbering them would move the starting corner.
    enum class Corner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : int { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    // Unused in Flexible mode. Zero or a negative value counts as 1 through fixedCount(), which
    // keeps it usable as a divisor.
    int constraintCount = 2;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("startCorner", startCorner);
        v("startAxis", startAxis);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("constraint", constraint);
        v("constraintCount", constraintCount);
    }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);
    int count() const { return static_cast<int>(rectChildren_.size()); }
    int fixedCount() const { return constraintCount > 0 ? constraintCount : 1; }
};

}  // namespace engine
