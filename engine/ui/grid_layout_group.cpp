// Grid layout.
#include "engine/ui/grid_layout_group.h"

#include <climits>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

// Arranges children in equal cells, filling rows or columns from a chosen corner. The two
// Calculate methods report the size the grid wants, using the column or row constraint, or the
// available width when neither is fixed. SetCellsAlongAxis then only sizes the cells on the
// horizontal pass and places them on both axes on the vertical pass, so the passes must run in
// that order.
ENGINE_DEFINE_TYPE(GridLayoutGroup, "GridLayoutGroup") {}

namespace {

// Rounds up, so a partly filled row still counts: 7 children in rows of 3 give (7 + 2) / 3 = 3.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

// How many cells of `cell` with `gap` between them fit in `length`; unlimited when cells take
// no room.
int CellsThatFit(float length, float cell, float gap) {
    if (cell + gap <= 0.0f) return INT_MAX;
    // The last cell needs no gap after it, so one gap is added to the length: 320 with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps float rounding from losing a
    // cell that fits exactly, and at least one cell is reported even when none fits.
    return Mathf::Max(1, Mathf::FloorToInt((length + gap + 0.001f) / (cell + gap)));
}

}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = fixedCount();
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count(), fixedCount());
    } else {
        minColumns = 1;
        // Prefers a roughly square grid: 10 children give a root of 3.16, hence 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count()))));
    }
    float pad = static_cast<float>(padding.horizontal());
    // Each column brings one spacing and the surplus one is taken off: padding 20 and 3 columns of
    // 100 with spacing 10 ask for 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count(), fixedCount());
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = fixedCount();
    } else {
        // Reads the current width of the rect, so the horizontal pass must have set it before; a
        // stale width gives the wrong row count.
        float width = rectTransform()->rect().width - static_cast<float>(padding.horizontal());
        minRows = CeilDiv(count(), CellsThatFit(width, cellSize.x, spacing.x));
    }
    float minSpace = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    if (axis == 0) {
        // Sizes first; positions need both axes and are set on the vertical pass.
        for (RectTransform* child : rectChildren_) {
            // Both anchors sit on the parent's top left corner, so sizeDelta is the full cell size
            // and does not stretch with the parent.
            child->anchorMin = Vector2::up;
            child->anchorMax = Vector2::up;
            child->sizeDelta = cellSize;
        }
        return;
    }
    int n = count();
    if (n == 0) return;
    Vector2 size = rectTransform()->rect().size();
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = fixedCount();
        if (n > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = fixedCount();
        if (n > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = CellsThatFit(size.x - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
        cellsY = CellsThatFit(size.y - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
    }
    // The low bit of the corner mirrors columns and the next one mirrors rows; value 3 mirrors
    // both.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Limits the grid to cells in use, so that alignment works on the real block: 2 children
        // with room for 5 columns make a block 2 wide.
        actualX = Mathf::Clamp(cellsX, 1, n);
        actualY = Mathf::Clamp(cellsY, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = Mathf::Clamp(cellsY, 1, n);
        actualX = Mathf::Clamp(cellsX, 1, CeilDiv(n, perMainAxis));
    }
    Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        // Mirrors within the used columns: with 3 of them, column 0 becomes 2 and column 1 stays.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform* child = rectChildren_[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x, 1.0f);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y, 1.0f);
    }
}

}  // namespace engine
