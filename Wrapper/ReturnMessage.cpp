/*
 * Copies text into the host's return message, passing it as the format only when that cannot
 * overrun the buffer.
 */
#include "ReturnMessage.h"

#include <cstring>

void WriteReturnMessage(const PF_InData* in_data, PF_OutData* out_data, const char* text) {
    // Measure at most one character past what fits: the text may be long.
    std::size_t length = 0;
    bool plain = true;
    // Text of 300 characters stops at length 256 and is then clipped to 255.
    while (length <= PF_MAX_RETURN_MSG_LEN && text[length] != '\0') {
        // A '%' would be read as a conversion if the text were used as the format.
        plain = plain && text[length] != '%';
        ++length;
    }
    const auto sprintfProc = in_data->utils->ansi.sprintf;
    if (plain && length <= PF_MAX_RETURN_MSG_LEN) {
        sprintfProc(out_data->return_msg, text);
        return;
    }
    char clipped[PF_MAX_RETURN_MSG_LEN + 1];
    // Texts that fit but contain '%' keep their full length.
    const std::size_t kept = length <= PF_MAX_RETURN_MSG_LEN ? length : PF_MAX_RETURN_MSG_LEN;
    std::memcpy(clipped, text, kept);
    clipped[kept] = '\0';
    sprintfProc(out_data->return_msg, "%s", clipped);
}
