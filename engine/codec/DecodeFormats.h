#pragma once

// The per-format halves of DecodeImage. Each takes data with its format's
// signature, fills `frame` only on Ok, and may throw std::bad_alloc.

#include <cstddef>
#include <cstdint>

#include "ImageDecode.h"

DecodeResult DecodePng(const std::uint8_t* data, std::size_t size, ArgbFrame& frame);
DecodeResult DecodeJpeg(const std::uint8_t* data, std::size_t size, ArgbFrame& frame);
