/*
 * Declares the effect's parameters by turning each kParamTable row into a fresh PF_ParamDef and
 * adding it to the host. Rows go in table order, so the host's array indices match ParamIndex,
 * which TableFollowsIndices checks.
 */
#include <cstring>

#include "Commands.h"
#include "ParamTable.h"

namespace {

constexpr A_short kSliderPrecision = 1;  // decimal places shown
// Every float slider is given this tolerance alongside its precision.
constexpr float kCurveTolerance = 0.05f;

// Fills `def` from nothing but `row`: no field of an earlier parameter may
// stay behind in the record the host is shown.
void Describe(const ParamRow& row, const PF_InData* in_data, PF_ParamDef& def) {
    std::memset(&def, 0, sizeof def);
    def.param_type = row.type;
    in_data->utils->ansi.strcpy(def.name, row.label);
    switch (row.type) {
        case PF_Param_LAYER:
            def.u.ld.dephault = row.layerDefault;
            break;
        case PF_Param_FLOAT_SLIDER:
            def.u.fs_d.valid_min = row.validMin;
            def.u.fs_d.valid_max = row.validMax;
            def.u.fs_d.slider_min = row.sliderMin;
            def.u.fs_d.slider_max = row.sliderMax;
            // value is stored as a double, while dephault keeps the row's float.
            def.u.fs_d.value = static_cast<double>(row.sliderDefault);
            def.u.fs_d.dephault = row.sliderDefault;
            def.u.fs_d.precision = kSliderPrecision;
            def.u.fs_d.curve_tolerance = kCurveTolerance;
            break;
        case PF_Param_POINT:
            def.u.td.restrict_bounds = 1;
            def.u.td.x_value = def.u.td.x_dephault = row.pointDefaultX;
            def.u.td.y_value = def.u.td.y_dephault = row.pointDefaultY;
            break;
        case PF_Param_ANGLE:
            def.u.ad.value = def.u.ad.dephault = row.angleDefault;
            break;
        case PF_Param_COLOR:
            def.u.cd.value = def.u.cd.dephault = row.colorDefault;
            break;
        default:
            break;
    }
    // The id is written after the switch, so it is set for every type, including those the switch
    // ignores.
    def.uu.id = row.id;
}

}  // namespace

PF_Err ParamsSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* /*params*/[],
                   PF_LayerDef* /*output*/) {
    // One record serves every row, which is why Describe clears it on each pass.
    PF_ParamDef def;
    for (const ParamRow& row : kParamTable) {
        Describe(row, in_data, def);
        // The first nonzero result stops the loop; the parameters already added stay added.
        if (const PF_Err err = in_data->inter.add_param(in_data->effect_ref, -1, &def)) {
            return err;
        }
    }
    // 15: the host's input layer plus the 14 rows added.
    out_data->num_params = kParamCount;
    return PF_Err_NONE;
}
