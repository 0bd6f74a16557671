#pragma once

#include <cstdint>
#include <vector>

// The sine window W(x, y) = sin(pi y / height) * sin(pi x / width), with pi as
// 3.1415926535, the product rounded once to float. It is 0 on the first row
// and column and 1 at the centre. Kept as one sine per column and one per
// row, so a new size costs width + height sines, not width * height.
class SineWindow {
public:
    // May throw std::bad_alloc.
    void Resize(std::int32_t width, std::int32_t height);

    float At(std::int32_t x, std::int32_t y) const {
        return static_cast<float>(rows_[y] * columns_[x]);
    }
    // The factors of At: the row's sine, and the sines of the columns.
    double Row(std::int32_t y) const { return rows_[y]; }
    const double* Columns() const { return columns_.data(); }
    std::int32_t Width() const { return static_cast<std::int32_t>(columns_.size()); }
    std::int32_t Height() const { return static_cast<std::int32_t>(rows_.size()); }

private:
    std::vector<double> columns_, rows_;
};
