#pragma once

// The clip rendered when no input is given: coloured shapes moving over a
// dark gradient, at 30 frames a second, so that the effect's trails show at
// once. Every frame is opaque and a function of its number and the size only,
// so frames can be drawn in any order, on any thread.

#include "kvhost/Frame.h"

kvhost::Frame DemoFrame(int k, A_long width, A_long height);
