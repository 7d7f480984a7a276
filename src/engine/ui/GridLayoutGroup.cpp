/*
 * Measures and places equal cells in passes per axis. The horizontal measure gathers the children
 * that the later steps use, and the horizontal layout only fixes their anchors and size. Positions
 * on both axes are set in the vertical layout, because the number of cells that fit can depend on
 * both final dimensions. The vertical measure of a flexible grid reads the width, so the width
 * must be settled first.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    const int n = static_cast<int>(children_.size());
    if (axis == 0) {
        CollectChildren();
        const int count = static_cast<int>(children_.size());
        int minCols = 1, prefCols = 1;
        if (constraint_ == Constraint::FixedColumnCount) {
            minCols = prefCols = constraintCount_;
        } else if (constraint_ == Constraint::FixedRowCount) {
            // Rounds up to hold every child: 7 children in 3 rows need 3 columns. The small
            // subtraction keeps float error from turning an exact quotient into an extra column.
            minCols = prefCols =
                static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
        } else {
            minCols = 1;
            // Prefers a roughly square grid: 10 children give a root of about 3.16, so 4 columns;
            // the minimum stays at one.
            prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        float pad = padding_.horizontal();
        // Each cell is counted with a gap after it, then the last gap is taken off: 3 columns of
        // 100 with spacing 10 make 330 - 10 = 320, plus padding.
        SetTotals(0, pad + (cellSize_.x + spacing_.x) * static_cast<float>(minCols) - spacing_.x,
                  pad + (cellSize_.x + spacing_.x) * static_cast<float>(prefCols) - spacing_.x, -1);
        return;
    }
    int minRows;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(constraintCount_) - 0.001f));
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        float width = Size(0);
        // Adding one spacing to the width offsets the last cell's missing gap: 320 wide with cells
        // of 100 and spacing 10 gives 330 / 110 = 3 columns, where 320 / 110 would give 2.
        int cellsX =
            std::max(1, static_cast<int>(std::floor((width - padding_.horizontal() + spacing_.x + 0.001f) /
                                                    (cellSize_.x + spacing_.x))));
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(cellsX)));
    }
    float space = padding_.vertical() + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    SetTotals(1, space, space, -1);
}

void GridLayoutGroup::SetLayout(int axis) {
    if (axis == 0) {
        for (RectTransform* c : children_) {
            // Both anchors at the same point make the size delta the child's actual size.
            c->SetAnchors({0, 1}, {0, 1});
            c->SetSizeDelta(cellSize_);
        }
        return;
    }
    const int count = static_cast<int>(children_.size());
    if (count == 0) return;
    float width = Size(0), height = Size(1);
    int cellsX = 1, cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount_;
        if (count > cellsX) cellsY = count / cellsX + (count % cellsX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        if (count > cellsY) cellsX = count / cellsY + (count % cellsY > 0 ? 1 : 0);
    } else {
        // A step of zero or less cannot be divided by, so the count becomes unbounded here and is
        // clamped to the number of children below.
        cellsX =
            cellSize_.x + spacing_.x <= 0
                ? INT_MAX
                : std::max(1,
                           static_cast<int>(std::floor((width - padding_.horizontal() + spacing_.x + 0.001f) /
                                                       (cellSize_.x + spacing_.x))));
        cellsY =
            cellSize_.y + spacing_.y <= 0
                ? INT_MAX
                : std::max(1,
                           static_cast<int>(std::floor((height - padding_.vertical() + spacing_.y + 0.001f) /
                                                       (cellSize_.y + spacing_.y))));
    }
    // Relies on the order of the Corner values: odd ones are right, the last two lower. LowerRight
    // is 3, giving 1 and 1.
    int cornerX = static_cast<int>(corner_) % 2, cornerY = static_cast<int>(corner_) / 2;
    int perMain, actualX, actualY;
    if (axis_ == Axis::Horizontal) {
        perMain = cellsX;
        // Counts only the cells in use, so alignment moves the occupied block: 2 children where 5
        // columns fit give a block 2 wide.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, static_cast<int>(std::ceil(count / static_cast<float>(perMain))));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, static_cast<int>(std::ceil(count / static_cast<float>(perMain))));
    }
    Vec2 required{static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                  static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
    Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (axis_ == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Mirrors the index for a right or lower start: with 3 columns, column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(*children_[static_cast<size_t>(i)], 0,
                          start.x + (cellSize_.x + spacing_.x) * static_cast<float>(px), cellSize_.x);
        SetChildAlongAxis(*children_[static_cast<size_t>(i)], 1,
                          start.y + (cellSize_.y + spacing_.y) * static_cast<float>(py), cellSize_.y);
    }
}

}  // namespace engine::ui
