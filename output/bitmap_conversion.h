// The frame the PCX and TIFF converters share around their own writing: the bitmap
// writer's temporary file in, the output file out, and the clean-up after either.
#pragma once

#include "platform/dos/dos.h"
#include "ui/messages.h"

// Opens both files and runs write(in, out), which gives 1 when the output is complete or
// 0 after showing why. The last bytes reach the disk only when the output is closed, so
// a failure there fails the conversion too (message 2). A failed output file is removed;
// the temporary file is removed in every case. 1 on success; messages 6 and 3 when the
// temporary file cannot be opened or the output created.
template <class Write>
int convertTemporaryBitmap(const char* outputName, const char* tempName, Write write) {
    int result = 0;
    dos::File* in = dos::fopen(tempName, "rb");
    if (!in) {
        show_message_with_pointer(6);
    } else if (dos::File* out = dos::fopen(outputName, "wb"); !out) {
        show_message_with_pointer(3);
    } else {
        result = write(in, out);
        if (dos::fclose(out) != 0 && result) {
            show_message_with_pointer(2);
            result = 0;
        }
        if (!result) dos::remove(outputName);
    }
    if (in) dos::fclose(in);
    dos::remove(tempName);
    return result;
}
