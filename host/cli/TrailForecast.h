#pragma once

// Which frames the coming renders will ask for, learnt from what the last
// render asked: a trail keeps its shape from one frame to the next, so the
// frames the last render asked for, moved on by one frame for each render
// ahead, are the frames to have ready. Before the first render nothing is
// known but that a render asks for its own frame.

#include <vector>

class TrailForecast {
public:
    explicit TrailForecast(int frameCount) : frameCount_(frameCount) {}

    // The render now running asked for frame k.
    void Asked(int k) { asked_.push_back(k); }

    // Ends the record of the render before render k and tells which frames to
    // hold for renders k .. k + ahead: those of render k in the order it is
    // expected to ask for them, then those the renders after it add, then the
    // rest of what the last render asked for. Each frame once, all within
    // the clip.
    std::vector<int> Plan(int k, int ahead);

private:
    int frameCount_;
    std::vector<int> asked_;  // by the running render, in order
    std::vector<int> offsets_{0};  // from the last recorded render's frame
    std::vector<int> last_;  // frames the last recorded render asked for
    int lastRender_ = -1;
};
