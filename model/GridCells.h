// Cells of a square grid over the page, shared by the page's snap and paint
// indexes: which cell a coordinate falls in, and one hash key per cell.
#pragma once

#include <cstdint>

namespace vx::grid {

// The cell of coordinate `v` in cells of `side` units. Rounds towards minus
// infinity, so that -1 and 1 fall in different cells.
constexpr int64_t CellOf(int64_t v, int64_t side) { return v >= 0 ? v / side : -((-v + side - 1) / side); }

// One key for cell (cx, cy).
constexpr uint64_t Key(int64_t cx, int64_t cy) {
    return (uint64_t(uint32_t(int32_t(cx))) << 32) | uint64_t(uint32_t(int32_t(cy)));
}

}  // namespace vx::grid
