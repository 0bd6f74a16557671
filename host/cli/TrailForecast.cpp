/*
 * Turns the frames the last render asked for into offsets from its own frame, then applies those
 * offsets to each coming render.
 */
#include "TrailForecast.h"

#include <algorithm>
#include <unordered_set>

std::vector<int> TrailForecast::Plan(int k, int ahead) {
    // A render that asked nothing keeps the earlier offsets. For example, if render 5 asked for 5,
    // 4 and 3, the offsets are 0, -1 and -2, and Plan(6, 1) gives 6, 5, 4, 7, 3.
    if (lastRender_ >= 0 && !asked_.empty()) {
        offsets_.clear();
        for (const int f : asked_) {
            const int offset = f - lastRender_;
            if (std::find(offsets_.begin(), offsets_.end(), offset) == offsets_.end()) {
                offsets_.push_back(offset);
            }
        }
        last_ = asked_;
    }
    asked_.clear();
    lastRender_ = k;

    std::vector<int> plan;
    std::unordered_set<int> planned;
    const auto add = [&](int f) {
        if (f >= 0 && f < frameCount_ && planned.insert(f).second) plan.push_back(f);
    };
    for (int j = 0; j <= ahead; ++j) {
        for (const int offset : offsets_) add(k + j + offset);
    }
    for (const int f : last_) add(f);
    return plan;
}
