#pragma once

#include "engine/ui/LayoutGroup.h"

// Children in cells of one size, filled row by row (startAxis Horizontal) or column by
// column, from a chosen corner. The number of columns (or rows) is fixed by the constraint,
// or as many as fit the group's width.
namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize() const { return cellSize_; }
    void SetCellSize(Vec2 s) { cellSize_ = s; }
    Vec2 spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) { spacing_ = s; }
    Corner startCorner() const { return corner_; }
    void SetStartCorner(Corner c) { corner_ = c; }
    Axis startAxis() const { return axis_; }
    void SetStartAxis(Axis a) { axis_ = a; }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

  private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{0, 0};
    Corner corner_ = Corner::UpperLeft;
    Axis axis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine::ui
