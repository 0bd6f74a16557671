#include <algorithm>
#include <memory>

#include "Engine.h"
#include "WorkingValues.h"

namespace {

void DeleteHistory() {
    for (TIppiImage*& image : Engine.FrameHistory) {
        delete image;
        image = nullptr;
    }
}

// Entries 0..count - 1 get buffers of the frame size (kept when they already
// have one) and all entries stand for black frames; the rest give their
// memory back.
bool RenewHistory(std::int32_t count, std::int32_t width, std::int32_t height) {
    for (std::int32_t k = 0; k < kHistorySize; ++k) {
        TIppiImage& image = *Engine.FrameHistory[k];
        Engine.historyBlack[k] = true;
        if (k >= count) {
            image.Free();
        } else if (!image.data || image.width != width || image.height != height) {
            if (!image.Allocate(width, height)) return false;
        }
    }
    return true;
}

}  // namespace

int InitEngine() {
    // Build the new history first, so a failed allocation changes nothing.
    std::array<std::unique_ptr<TIppiImage>, kHistorySize> fresh;
    for (auto& image : fresh) image = std::make_unique<TIppiImage>(kFormatRgb8);
    DeleteHistory();
    for (int k = 0; k < kHistorySize; ++k) Engine.FrameHistory[k] = fresh[k].release();
    Engine.historyBlack.fill(true);

    Engine.currentFrameIndex = 0;
    Engine.ready = false;
    return 0;
}

int SetEngineParameters(const FilterParameters& p) {
    Engine.ready = false;
    if (!Engine.FrameHistory[0] || p.width < 0 || p.height < 0 || !p.color) return -1;

    Engine.values = DeriveWorkingValues(p);
    // Entry 0 also keeps the composite, so it exists even without trail frames.
    if (!RenewHistory(std::max(Engine.values.trailCount, 0) + 1, p.width, p.height)) return -1;

    // The output and the window depend on the size alone, so they are
    // rebuilt only for a new size: at the same size they would come out the same.
    TIppiImage& out = Engine.OutputImage;
    if (!out.data || out.width != p.width || out.height != p.height) {
        if (!out.Allocate(p.width, p.height)) return -1;
    }
    if (Engine.window.Width() != p.width || Engine.window.Height() != p.height)
        Engine.window.Resize(p.width, p.height);
    Engine.blackRow.resize(3 * static_cast<std::size_t>(p.width) + 1);
    Engine.frameWidth = p.width;
    Engine.frameHeight = p.height;
    Engine.values.keyRed = p.color->red;
    Engine.values.keyGreen = p.color->green;
    Engine.values.keyBlue = p.color->blue;
    Engine.ready = true;
    return 0;
}

int FinalizeEngine() {
    DeleteHistory();
    Engine.ready = false;
    return 0;
}
