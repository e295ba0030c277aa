// The Okidata driver. A graphics byte is one dot column of 7 pins, bit 0 the top pin;
// a print line carries 7 consecutive strip columns across the pins and the picture's
// rows along the line, bottom row first, like the Epson-family driver. Strip columns are
// shifted into the line buffer one pin at a time, so a line can begin in one strip and
// end in the next.
#include "output/okidata.h"

#include <cstdint>
#include <cstring>

#include "core/internal_error.h"
#include "output/output_driver.h"
#include "output/put.h"
#include "platform/heap/heap.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

constexpr int okidata_format = 17;
constexpr int pins_per_line = 7;
constexpr int page_pins = 792;    // 11 inches at 72 pins an inch
constexpr int line_dots = 576;    // 8 inches at 72 dots an inch (12-pitch graphics)
constexpr uint8_t escape = 0x03;  // ETX: the graphics mode's control byte

// Bytes of the graphics mode: 12 pitch (72 dots an inch) and into graphics; the end of
// a graphics line with its 7-pin feed; out of graphics and the form feed.
constexpr uint8_t start_bytes[] = {0x1C, escape};
constexpr uint8_t line_end_bytes[] = {escape, 0x0E};
constexpr uint8_t job_end_bytes[] = {escape, 0x02, 0x0C};

// InternalError lines of this module.
constexpr int line_foreign_format = 88;
constexpr int line_negative_margin = 96;

struct OkidataState : DriverHead {
    int stripCount = 0;
    int columnRepeat = 1;   // pins a strip column
    int rowRepeat = 1;      // dot columns a picture row
    int lineLength = 0;     // dot columns of the picture in a line
    int topMargin = 0;      // graphics line feeds before the picture
    int leftMargin = 0;     // blank dot columns at the start of every line
    int pinsCollected = 0;  // strip columns shifted into the line so far
    int dataLength = 0;     // the longest line: picture and fusion band
    uint8_t* buffer = nullptr;
    std::size_t bufferSize = 0;
};
OkidataState state;

template <std::size_t n>
void putBytes(const uint8_t (&bytes)[n]) {
    putBlock(bytes, 1, n, state.stream, &state.error);
}

// Shifts one pin into `count` dot columns from `position` on: pixel(i) is the byte of
// the i-th, and its bit 0 enters at the top of the byte. Returns the position after.
template <class Pixel>
int gather(int position, int count, Pixel pixel) {
    for (int i = 0; i < count; ++i) {
        const uint8_t bit = static_cast<uint8_t>((pixel(i) & 1) << 7);
        for (int r = 0; r < state.rowRepeat; ++r, ++position)
            state.buffer[position] = static_cast<uint8_t>(bit | (state.buffer[position] >> 1));
    }
    return position;
}

// Sends the collected line of `length` dot columns with its margin, the 03h bytes
// doubled, and starts a blank one: pins that the next line's early columns do not
// gather (a fusion band begun in the strip after them) print nothing.
void sendLine(int length) {
    OkidataState& s = state;
    if (s.pinsCollected == 0) return;
    uint8_t* const data = s.buffer;
    for (int i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(data[i] >> (8 - s.pinsCollected));
    // Built from the end of the buffer backwards, so that it never overtakes the data
    // still to be copied.
    uint8_t* out = s.buffer + s.bufferSize;
    for (int i = length - 1; i >= 0; --i) {
        const uint8_t byte = data[i];
        *--out = byte;
        if (byte == escape) *--out = escape;
    }
    out -= s.leftMargin;
    std::memset(out, 0, static_cast<std::size_t>(s.leftMargin));
    putBlock(out, 1, static_cast<std::size_t>(s.buffer + s.bufferSize - out), s.stream, &s.error);
    putBytes(line_end_bytes);
    s.pinsCollected = 0;
    std::memset(s.buffer, 0, s.bufferSize);
}

void writeOkidataStrip(uint8_t* strip) {
    OkidataState& s = state;
    const int width = stereoPass.stripWidth, height = screen_height();
    const bool fusionStrip = s.showFusionDots && (s.stripCount == stereoPass.fusionStrip ||
                                                  s.stripCount == stereoPass.fusionStrip + 1);
    for (int c = 0; c < width; ++c) {
        const uint8_t* bottom = strip + static_cast<std::ptrdiff_t>(height - 1) * width + c;
        const int d = c - stereoPass.fusionColumn;
        for (int r = 0; r < s.columnRepeat; ++r) {
            int position = gather(0, height, [&](int i) { return bottom[-static_cast<std::ptrdiff_t>(i) * width]; });
            if (fusionStrip) {
                if (d >= 0 && d < stereoPass.fusionWidth)
                    position = gather(position, stereoPass.fusionLength, [&](int i) { return stereoPass.fusionPattern[d][i]; });
                else
                    position = gather(position, stereoPass.fusionLength, [](int) -> uint8_t { return 0; });
            }
            if (++s.pinsCollected == pins_per_line) sendLine(position);
        }
    }
    ++s.stripCount;
    stereoPass.showStripProgress(stereoPass.stripIndex, 100);
}

void finishOkidata() {
    OkidataState& s = state;
    if (s.buffer) sendLine(s.lineLength);  // the last line, with fewer than 7 pins
    putBytes(job_end_bytes);
    heap::free(s.buffer);
    s.buffer = nullptr;
    // The stream's last buffer is written only now: a failure there is a failed output.
    if (s.stream && dos::fclose(s.stream) != 0) s.error = 1;
    s.stream = nullptr;
}


}  // namespace

int openOkidata(dos::File* stream, int format, int showFusionDots, int scaleToFit) {
    if (format != okidata_format) InternalError("oki93", line_foreign_format);
    OkidataState& s = state;
    s = OkidataState{};
    startDriver<state>(stream, format, showFusionDots, scaleToFit, writeOkidataStrip, finishOkidata);

    const int width = screen_width(), height = screen_height();
    s.columnRepeat = scaleToFit && width == 320 ? 2 : 1;
    s.rowRepeat = scaleToFit && height == 200 ? 2 : 1;
    s.lineLength = height * s.rowRepeat;
    s.topMargin = static_cast<int>(static_cast<unsigned>(page_pins - s.columnRepeat * width) / (2 * pins_per_line));
    if (s.lineLength > line_dots) InternalError("oki93", line_negative_margin);
    s.leftMargin = (line_dots - s.lineLength) / 2;

    s.dataLength = s.lineLength + stereoPass.fusionLength * s.rowRepeat;
    s.bufferSize = 2 * static_cast<std::size_t>(s.dataLength) + static_cast<std::size_t>(s.leftMargin);
    s.buffer = static_cast<uint8_t*>(heap::alloc(s.bufferSize));
    if (!s.buffer) {
        show_message_with_pointer(0);
        s.error = 1;
        if (stream) dos::fclose(stream);
        s.stream = nullptr;
        return 0;
    }
    std::memset(s.buffer, 0, s.bufferSize);

    putBytes(start_bytes);
    for (int i = 0; i < s.topMargin; ++i) putBytes(line_end_bytes);
    return 1;
}
