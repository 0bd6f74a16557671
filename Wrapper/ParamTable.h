#pragma once

// The effect's parameters: where each sits in the host's parameter array, its
// id, type, label, ranges and default, all in one table. Render reads values
// by these indices; the ids are what the host stores in projects, so neither
// may change. Index 0 is the input layer, which the host supplies itself.

#include "hostsdk/Constants.h"
#include "hostsdk/Pixel.h"

enum ParamIndex : A_long {
    kParamInput = 0,
    kParamSourceLayer,
    kParamVaskIntensity,
    kParamTraceLength,
    kParamZoomIntensity,
    kParamZoomCenter,
    kParamRandomizeZoom,
    kParamOscillate,
    kParamFrequency,
    kParamPhase,
    kParamDesaturate,
    kParamWindIntensity,
    kParamWindDirection,
    kParamColor,
    kParamAreaColor,
    kParamCount  // what num_params reports: the input layer and the 14 added
};

struct ParamRow {
    ParamIndex index;
    A_long id;
    PF_ParamType type;
    const char* label;
    // Only the fields of the parameter's type are read.
    float validMin, validMax, sliderMin, sliderMax, sliderDefault;
    A_long layerDefault;
    PF_Fixed angleDefault;  // degrees
    PF_Fixed pointDefaultX, pointDefaultY;  // pixels
    PF_Pixel colorDefault;
};

constexpr ParamRow LayerParam(ParamIndex index, A_long id, const char* label, A_long layer) {
    return {index, id, PF_Param_LAYER, label, 0, 0, 0, 0, 0, layer, 0, 0, 0, {}};
}

// Every slider of the effect offers its whole valid range.
constexpr ParamRow SliderParam(ParamIndex index, A_long id, const char* label, float min,
                                float max, float dephault) {
    return {index, id, PF_Param_FLOAT_SLIDER, label, min, max, min, max, dephault, 0, 0, 0, 0, {}};
}

constexpr ParamRow PointParam(ParamIndex index, A_long id, const char* label, PF_Fixed x,
                               PF_Fixed y) {
    return {index, id, PF_Param_POINT, label, 0, 0, 0, 0, 0, 0, 0, x, y, {}};
}

constexpr ParamRow AngleParam(ParamIndex index, A_long id, const char* label, PF_Fixed degrees) {
    return {index, id, PF_Param_ANGLE, label, 0, 0, 0, 0, 0, 0, degrees, 0, 0, {}};
}

constexpr ParamRow ColorParam(ParamIndex index, A_long id, const char* label, PF_Pixel color) {
    return {index, id, PF_Param_COLOR, label, 0, 0, 0, 0, 0, 0, 0, 0, 0, color};
}

constexpr PF_Fixed kFixedOne = 65536;

// In the order they are added. "Phase" came later than its neighbours and
// kept id 12; the three after it kept 9 to 11.
inline constexpr ParamRow kParamTable[] = {
    LayerParam(kParamSourceLayer, 1, "Source layer", PF_LayerDefault_MYSELF),
    SliderParam(kParamVaskIntensity, 2, "Vask intensity", 0, 1, 0.3f),
    SliderParam(kParamTraceLength, 3, "Trace length", -10, 10, -1),
    SliderParam(kParamZoomIntensity, 4, "Zoom Intensity", 0, 1, 0),
    PointParam(kParamZoomCenter, 5, "Zoom Center", 0, 0),
    SliderParam(kParamRandomizeZoom, 6, "Randomize Zoom", 0, 1, 0),
    SliderParam(kParamOscillate, 7, "Oscillate", 0, 50, 0),
    SliderParam(kParamFrequency, 8, "Frequency", 0, 1, 0.5f),
    SliderParam(kParamPhase, 12, "Phase", -1, 1, 0),
    SliderParam(kParamDesaturate, 9, "Desaturate", 0, 1, 0),
    SliderParam(kParamWindIntensity, 10, "Wind intensity", 0, 1, 0),
    AngleParam(kParamWindDirection, 11, "Wind Direction", 30 * kFixedOne),
    ColorParam(kParamColor, 13, "Color", PF_Pixel{255, 255, 255, 255}),
    SliderParam(kParamAreaColor, 14, "Area Color", 0, 1, 0),
};

constexpr bool TableFollowsIndices() {
    A_long expected = kParamSourceLayer;
    for (const ParamRow& row : kParamTable) {
        if (row.index != expected++) {
            return false;
        }
    }
    return expected == kParamCount;
}
static_assert(TableFollowsIndices(), "one row per parameter, in index order");
