#pragma once
// State-variable filter in the topology-preserving form: stays stable while its cutoff sweeps.
#include "tools/sound/definition.h"

namespace tools::sound {

class StateVariableFilter {
public:
    StateVariableFilter(FilterType type, double q) : type_(type), k_(1.0 / q) {}

    void setCutoff(double hz, double sampleRate);
    double process(double input);

private:
    FilterType type_;
    double k_;
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

}  // namespace tools::sound
