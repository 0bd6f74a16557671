#pragma once

#include <vector>

// Three growable arrays and one owned array, released on destruction.
// Nothing in the engine builds or reads one yet; what the arrays hold is
// up to the code that will. `ownedArray` is null or comes from new[].
class TInterpolator {
public:
    TInterpolator() = default;
    virtual ~TInterpolator();
    // The owned array must have one owner.
    TInterpolator(const TInterpolator&) = delete;
    TInterpolator& operator=(const TInterpolator&) = delete;

    std::vector<double> firstArray;
    std::vector<double> secondArray;
    std::vector<double> thirdArray;
    double* ownedArray = nullptr;
};
