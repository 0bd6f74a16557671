/*
 * Builds one still that shows input beside output for a few frames of a clip. The constructor
 * picks the sample frame numbers, sizes the thumbnails and lays out an opaque paper-coloured sheet
 * big enough for the grid. Add takes a frame's input and output, finds the sample's place in the
 * grid and draws both. Place scales a frame down by averaging the block of source pixels behind
 * each thumbnail pixel. Frames that are not samples are ignored, so a caller may hand in every
 * frame.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kSamples = 6;
constexpr int kColumns = 3;
constexpr double kThumbWidth = 240;
constexpr double kThumbHeight = 160;
constexpr A_long kMargin = 12;  // around the sheet, between columns and between pairs
constexpr A_long kPairGap = 3;  // between an input and its output
constexpr PF_Pixel kPaper = {255, 28, 28, 32};

}  // namespace

ContactSheet::ContactSheet(int frameCount, A_long width, A_long height) {
    // With 64 frames, count is 6 and the samples are (i+1)*64/7 = 9, 18, 27, 36, 45, 54. With 3
    // frames they are 0, 1, 2: fewer frames than kSamples gives one sample per frame.
    const int count = std::min(kSamples, frameCount);
    // Away from the first frame, whose trail has nothing before it.
    for (int i = 0; i < count; ++i) samples_.push_back((i + 1) * frameCount / (count + 1));
    // The smaller ratio wins and 1.0 caps it, so frames are never enlarged. For 480 x 270: 240/480
    // = 0.5 and 160/270 ≈ 0.59, so the scale is 0.5 and the thumbnails are 240 x 135.
    const double scale = std::min({1.0, kThumbWidth / width, kThumbHeight / height});
    // The floor of 1 keeps a very thin frame from giving a thumbnail with no pixels.
    thumbWidth_ = std::max<A_long>(1, std::lround(width * scale));
    thumbHeight_ = std::max<A_long>(1, std::lround(height * scale));
    const A_long columns = std::min(kColumns, count);
    // Rows of pairs, rounded up: 6 samples give 2 rows, and 4 give 2 as well.
    const A_long pairs = (count + kColumns - 1) / kColumns;
    // For six 240 x 135 thumbnails: 12 + 3 * 252 = 768 wide and 12 + 2 * (270 + 3 + 12) = 582
    // high.
    sheet_ = kvhost::Frame(kMargin + columns * (thumbWidth_ + kMargin),
                           kMargin + pairs * (2 * thumbHeight_ + kPairGap + kMargin), 0, kPaper);
}

bool ContactSheet::Samples(int k) const {
    return std::find(samples_.begin(), samples_.end(), k) != samples_.end();
}

void ContactSheet::Add(int k, const kvhost::Frame& input, const kvhost::Frame& output) {
    const auto at = std::find(samples_.begin(), samples_.end(), k);
    if (at == samples_.end()) return;
    // The sample's index gives its place: column i % 3, row i / 3.
    const A_long i = static_cast<A_long>(at - samples_.begin());
    const A_long left = kMargin + (i % kColumns) * (thumbWidth_ + kMargin);
    const A_long top = kMargin + (i / kColumns) * (2 * thumbHeight_ + kPairGap + kMargin);
    Place(input, left, top);
    Place(output, left, top + thumbHeight_ + kPairGap);
}

// Each thumbnail pixel is the mean of the frame's pixels it covers.
void ContactSheet::Place(const kvhost::Frame& frame, A_long left, A_long top) {
    // The source span [from, to) behind thumbnail pixel t. The 64-bit product keeps t * full from
    // overflowing. The +1 floor keeps every span at least one pixel wide. With a width of 480 and
    // a thumbnail width of 240, tx = 5 covers x = 10 to 12.
    const auto span = [](A_long t, A_long thumb, A_long full, A_long& from, A_long& to) {
        from = static_cast<A_long>(std::int64_t{t} * full / thumb);
        to = std::max(from + 1, static_cast<A_long>(std::int64_t{t + 1} * full / thumb));
    };
    for (A_long ty = 0; ty < thumbHeight_; ++ty) {
        A_long y0, y1;
        span(ty, thumbHeight_, frame.height(), y0, y1);
        for (A_long tx = 0; tx < thumbWidth_; ++tx) {
            A_long x0, x1;
            span(tx, thumbWidth_, frame.width(), x0, x1);
            unsigned sum[3] = {};
            for (A_long y = y0; y < y1; ++y) {
                for (A_long x = x0; x < x1; ++x) {
                    const PF_Pixel& p = frame.At(x, y);
                    sum[0] += p.red;
                    sum[1] += p.green;
                    sum[2] += p.blue;
                }
            }
            // Because every span is at least one pixel, n is never zero.
            const unsigned n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
            const auto mean = [&](unsigned s) {
                // Adding n / 2 before dividing rounds to the nearest value: a sum of 5 over 2
                // pixels gives 3.
                return static_cast<std::uint8_t>((s + n / 2) / n);
            };
            sheet_.At(left + tx, top + ty) =
                PF_Pixel{255, mean(sum[0]), mean(sum[1]), mean(sum[2])};
        }
    }
}
