#include "Interpolator.h"

// The vectors then go in reverse order of declaration.
TInterpolator::~TInterpolator() { delete[] ownedArray; }
