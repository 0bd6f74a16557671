/*
 * Turns the plug-in's parameter definitions into named command-line options. The constructor pairs
 * each parameter of a kind listed in kKinds with a name made from its label. Set finds an option
 * by that name and hands its text to the kind's setter, which parses the text, checks its range
 * and writes the value into the copied definition. Help asks each kind to describe its range and
 * default, CheckBounds checks points once the frame size is known, and params() hands the edited
 * definitions back.
 */
#include "ParamOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "CliError.h"
#include "HelpTable.h"
#include "hostsdk/Constants.h"

namespace {

// What a 16.16 number holds, in whole units (degrees or pixels).
constexpr double kFixedMin = -32768;
// 32767 times 65536 is 2147418112, which still fits a signed 32-bit value.
constexpr double kFixedMax = 32767;

// The name field is a fixed array that may be filled to its end with no terminating zero, so
// strnlen stops at its size.
std::string Label(const PF_ParamDef& def) {
    return std::string(def.name, strnlen(def.name, sizeof def.name));
}

// "Zoom Center" -> "zoom-center".
std::string OptionName(const std::string& label) {
    // Letters and digits are kept in lower case, and any run of other characters becomes one dash,
    // with none at the start. For example, "Vask  intensity (%)" gives vask-intensity once the
    // dash left by " (" is removed below. A label with no letters or digits gives an empty name.
    std::string name;
    for (const char c : label) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!name.empty() && name.back() != '-') {
            name += '-';
        }
    }
    if (!name.empty() && name.back() == '-') name.pop_back();
    return name;
}

std::string Number(double value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 0.5 prints as 0.5 and 32767 as
    // 32767.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// 65536 is one whole unit, so 98304 gives 1.5.
double FromFixed(PF_Fixed value) { return value / 65536.0; }

std::optional<double> ParseNumber(const std::string& text) {
    // strtod would skip leading spaces and would read an empty string as 0 with nothing after it,
    // so both are refused here. The end check refuses trailing text such as "3px", and isfinite
    // refuses inf, nan and values too large for a double.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

double NumberOrThrow(const std::string& option, const std::string& text) {
    const std::optional<double> value = ParseNumber(text);
    if (!value) throw UsageError(option + " needs a number, not '" + text + "'");
    return *value;
}

PF_Fixed FixedOrThrow(const std::string& option, const std::string& text, double value) {
    if (value < kFixedMin || value > kFixedMax) {
        throw UsageError(option + " " + text + " is outside " + Number(kFixedMin) + ".." +
                         Number(kFixedMax));
    }
    // The range was checked in whole units before scaling. lround takes the nearest 1/65536, so
    // 1.5 gives 98304.
    return static_cast<PF_Fixed>(std::lround(value * 65536));
}

int HexDigit(char c) {
    const char* digits = "0123456789abcdef";
    // strchr also matches the terminating zero of digits, so a '\0' character is refused
    // explicitly. Upper-case A to F are folded to lower case first.
    const char* at = std::strchr(digits, std::tolower(static_cast<unsigned char>(c)));
    return c != '\0' && at ? static_cast<int>(at - digits) : -1;
}

std::string DescribeSlider(const PF_ParamDef& def) {
    const PF_FloatSliderDef& s = def.u.fs_d;
    return Number(s.valid_min) + ".." + Number(s.valid_max) + ", default " + Number(s.dephault);
}

void SetSlider(const std::string& option, const std::string& text, PF_ParamDef& def) {
    const double value = NumberOrThrow(option, text);
    PF_FloatSliderDef& s = def.u.fs_d;
    // Checked before assigning, so a rejected value leaves the parameter as it was.
    if (value < s.valid_min || value > s.valid_max) {
        throw UsageError(option + " " + text + " is outside " + Number(s.valid_min) + ".." +
                         Number(s.valid_max));
    }
    s.value = value;
}

std::string DescribeAngle(const PF_ParamDef& def) {
    return "degrees, default " + Number(FromFixed(def.u.ad.dephault));
}

void SetAngle(const std::string& option, const std::string& text, PF_ParamDef& def) {
    def.u.ad.value = FixedOrThrow(option, text, NumberOrThrow(option, text));
}

std::string DescribePoint(const PF_ParamDef& def) {
    const PF_PointDef& p = def.u.td;
    return std::string(p.restrict_bounds ? "pixels within the frame" : "pixels") + ", default " +
           Number(FromFixed(p.x_dephault)) + "," + Number(FromFixed(p.y_dephault));
}

void SetPoint(const std::string& option, const std::string& text, PF_ParamDef& def) {
    // Splits at the first comma, and each side must parse whole by ParseNumber. So "10, 20" fails
    // on the space, and "1,2,3" fails on the text after the 2.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        throw UsageError(option + " needs X,Y in pixels, not '" + text + "'");
    }
    def.u.td.x_value = FixedOrThrow(option, text, NumberOrThrow(option, text.substr(0, comma)));
    def.u.td.y_value = FixedOrThrow(option, text, NumberOrThrow(option, text.substr(comma + 1)));
}

std::string DescribeColor(const PF_ParamDef& def) {
    const PF_Pixel& c = def.u.cd.dephault;
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return std::string("default ") + text;
}

void SetColor(const std::string& option, const std::string& text, PF_ParamDef& def) {
    int digits[6] = {};
    // Exactly '#' and six hex digits. "#FF8000" gives red 255, green 128 and blue 0, while "#fff"
    // is refused by its length.
    bool valid = text.size() == 7 && text[0] == '#';
    for (int i = 0; valid && i < 6; ++i) {
        digits[i] = HexDigit(text[1 + i]);
        valid = digits[i] >= 0;
    }
    if (!valid) throw UsageError(option + " needs a colour as #rrggbb, not '" + text + "'");
    auto byte = [&](int i) { return static_cast<std::uint8_t>(digits[i] * 16 + digits[i + 1]); };
    // Alpha comes first and is set to 255, so the colour is opaque.
    def.u.cd.value = PF_Pixel{255, byte(0), byte(2), byte(4)};
}

}  // namespace

// Declared outside the unnamed namespace because the header names it for Option::kind. Each entry
// pairs a parameter type with the value form shown in help and the functions that describe and set
// it.
struct ParamKind {
    PF_ParamType type;
    const char* valueForm;
    std::string (*describe)(const PF_ParamDef&);
    void (*set)(const std::string& option, const std::string& text, PF_ParamDef& def);
};

namespace {

// Only these four types become options. KindOf returns null for any other type, such as a layer,
// and the constructor skips it.
constexpr ParamKind kKinds[] = {
    {PF_Param_FLOAT_SLIDER, "X", DescribeSlider, SetSlider},
    {PF_Param_ANGLE, "DEG", DescribeAngle, SetAngle},
    {PF_Param_POINT, "X,Y", DescribePoint, SetPoint},
    {PF_Param_COLOR, "#rrggbb", DescribeColor, SetColor},
};

const ParamKind* KindOf(PF_ParamType type) {
    for (const ParamKind& kind : kKinds) {
        if (kind.type == type) return &kind;
    }
    return nullptr;
}

}  // namespace

ParamOptions::ParamOptions(std::vector<PF_ParamDef> params) : params_(std::move(params)) {
    for (std::size_t k = 0; k < params_.size(); ++k) {
        if (const ParamKind* kind = KindOf(params_[k].param_type)) {
            // param keeps the index k, so params_[k] is the host's parameter k + 1. Find returns
            // the first option of a name, so a later parameter whose label gives the same name
            // cannot be set.
            options_.push_back({OptionName(Label(params_[k])), k, kind});
        }
    }
}

const ParamOptions::Option* ParamOptions::Find(const std::string& name) const {
    for (const Option& option : options_) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

bool ParamOptions::Has(const std::string& name) const { return Find(name) != nullptr; }

void ParamOptions::Set(const std::string& name, const std::string& text) {
    const Option* option = Find(name);
    if (!option) throw UsageError("unknown option --" + name + " (see --help)");
    // The option is passed with its dashes so that error messages quote it as typed.
    option->kind->set("--" + name, text, params_[option->param]);
}

void ParamOptions::CheckBounds(A_long width, A_long height) const {
    for (const Option& option : options_) {
        const PF_ParamDef& def = params_[option.param];
        // Only points flagged restrict_bounds are checked. Both edges count as inside, so in a
        // 1920 x 1080 frame 1920,1080 passes and 1920.5,0 fails.
        if (def.param_type != PF_Param_POINT || !def.u.td.restrict_bounds) continue;
        const double x = FromFixed(def.u.td.x_value);
        const double y = FromFixed(def.u.td.y_value);
        if (x < 0 || x > width || y < 0 || y > height) {
            throw UsageError("--" + option.name + " " + Number(x) + "," + Number(y) +
                             " lies outside the " + std::to_string(width) + " x " +
                             std::to_string(height) + " frame");
        }
    }
}

std::string ParamOptions::Help() const {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Option& option : options_) {
        const PF_ParamDef& def = params_[option.param];
        // Each row holds the option as typed with its value form, then the label with the kind's
        // range and default.
        rows.emplace_back("      --" + option.name + " " + option.kind->valueForm,
                          Label(def) + ": " + option.kind->describe(def));
    }
    return HelpTable(rows);
}

double ParamOptions::SliderValue(const std::string& name) const {
    const Option* option = Find(name);
    // An option of another kind is refused in the same way as an unknown name.
    if (!option || params_[option->param].param_type != PF_Param_FLOAT_SLIDER) {
        throw std::out_of_range("no slider --" + name);
    }
    return params_[option->param].u.fs_d.value;
}
