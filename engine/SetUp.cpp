/*
 * Manages the engine's life: InitEngine makes the history images, SetEngineParameters sizes
 * everything and sets ready only when every step succeeds, and FinalizeEngine frees the history.
 */
#include <memory>

#include "Engine.h"
#include "WorkingValues.h"

namespace {

void DeleteHistory() {
    for (TIppiImage*& image : Engine.FrameHistory) {
        delete image;
        // Null pointers make a later SetEngineParameters refuse until InitEngine runs again.
        image = nullptr;
    }
}

}  // namespace

int InitEngine() {
    // Build the new history first, so a failed allocation changes nothing.
    std::array<std::unique_ptr<TIppiImage>, kHistorySize> fresh;
    for (auto& image : fresh) image = std::make_unique<TIppiImage>(kFormatRgb8);
    DeleteHistory();
    for (int k = 0; k < kHistorySize; ++k) Engine.FrameHistory[k] = fresh[k].release();

    Engine.currentFrameIndex = 0;
    Engine.tableWidth = 0;
    Engine.tableHeight = 0;
    Engine.WindowTable.format = kFormatGray32f;
    Engine.ready = false;
    return 0;
}

int SetEngineParameters(const FilterParameters& p) {
    // Cleared first, so any early return leaves frames refused.
    Engine.ready = false;
    if (!Engine.FrameHistory[0] || p.width < 0 || p.height < 0 || !p.color) return -1;

    Engine.values = DeriveWorkingValues(p);
    for (TIppiImage* image : Engine.FrameHistory)
        if (!image->Allocate(p.width, p.height)) return -1;

    // A new size, or currentFrameIndex 0, rebuilds the output image and refills the window table;
    // otherwise both are kept.
    const bool rebuild = p.width != Engine.tableWidth || p.height != Engine.tableHeight ||
                         Engine.currentFrameIndex == 0;
    if (rebuild && !Engine.OutputImage.Allocate(p.width, p.height)) return -1;
    Engine.frameWidth = p.width;
    Engine.frameHeight = p.height;
    if (rebuild) {
        if (!Engine.WindowTable.Allocate(p.width, p.height)) return -1;
        FillWindowTable(Engine.WindowTable);
    }

    // Set after DeriveWorkingValues, whose assignment replaces all of values.
    Engine.values.keyRed = p.color->red;
    Engine.values.keyGreen = p.color->green;
    Engine.values.keyBlue = p.color->blue;
    Engine.tableWidth = p.width;
    Engine.tableHeight = p.height;
    Engine.ready = true;
    return 0;
}

int FinalizeEngine() {
    DeleteHistory();
    Engine.ready = false;
    return 0;
}
