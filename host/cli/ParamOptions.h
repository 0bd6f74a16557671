#pragma once

// Command-line options for the effect's parameters, made from the definitions
// the module added at params set-up: names, defaults and ranges come from the
// plug-in itself. Each option is named after its parameter's label
// ("Vask intensity" -> vask-intensity, written --vask-intensity). A float
// slider takes a number within its valid range; an angle takes degrees and a
// point "X,Y" in pixels, both held in the host's 16.16 form; a colour takes
// #rrggbb and is opaque. Layer parameters get no option: they show the clip
// being rendered.

#include <cstddef>
#include <string>
#include <vector>

#include "hostsdk/ParamDef.h"

struct ParamKind;  // how one type of parameter reads its value

class ParamOptions {
public:
    // `params`: the added definitions, in order (the host's parameters 1, 2, ...).
    explicit ParamOptions(std::vector<PF_ParamDef> params);

    // Whether `name` (without the dashes) is one of these options.
    bool Has(const std::string& name) const;
    // Sets the parameter of option `name` from its command-line text. Throws
    // a usage error for text it cannot take, e.g. a number out of range.
    void Set(const std::string& name, const std::string& text);
    // Points marked to stay within the layer must lie in a frame of this size,
    // edges included; throws a usage error otherwise.
    void CheckBounds(A_long width, A_long height) const;

    // One line per option: its name, the form of its value, range and default.
    std::string Help() const;

    // The value of the float slider of option `name`; throws
    // std::out_of_range when there is none.
    double SliderValue(const std::string& name) const;

    // The definitions with the values set: entry k is the host's parameter k + 1.
    const std::vector<PF_ParamDef>& params() const { return params_; }

private:
    struct Option {
        std::string name;
        std::size_t param;
        const ParamKind* kind;
    };

    const Option* Find(const std::string& name) const;

    std::vector<PF_ParamDef> params_;
    std::vector<Option> options_;
};
