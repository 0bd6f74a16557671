#pragma once

#include "hostsdk/InData.h"
#include "hostsdk/OutData.h"

// Writes `text` into out_data->return_msg through the host's sprintf. Text of
// at most 255 characters without '%' is the format itself; anything else is
// cut to 255 characters and passed as a "%s" argument, so the host's
// unbounded sprintf never writes past the message buffer.
void WriteReturnMessage(const PF_InData* in_data, PF_OutData* out_data, const char* text);
