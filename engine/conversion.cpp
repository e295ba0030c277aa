// The conversion proper: capture, the strips through the ring of strip buffers, and
// the finish operation.
#include <algorithm>
#include <cstring>
#include <new>

#include "core/internal_error.h"
#include "engine/dither.h"
#include "engine/generator.h"
#include "engine/levels.h"
#include "engine/packing.h"
#include "engine/stereo.h"
#include "platform/heap/heap.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

// The capture that the dither recognition works on, as the notice's work has no arguments.
struct DitherJob {
    int x0, y0, x1, y1;
    uint8_t* buffer;
};
// Filled by captureRegion just before the notice runs the work, so it serves one capture at a
// time.
DitherJob ditherJob{};

int recognizeCapturedDither() {
    recognizeDither(ditherJob.x0, ditherJob.y0, ditherJob.x1, ditherJob.y1, ditherJob.buffer);
    return 1;
}

// Messages of the pass appear over the picture with the pointer visible.
void passMessage(int number) {
    int saved = 0;
    show_message_with_pointer(number, &saved);
}

// The fusion-dot pattern: column references, then the columns themselves.
uint8_t** buildFusionPattern(const StereoPass& pass) {
    // The column pointers and the columns share one block, so a single heap::free of the returned
    // pointer releases both.
    const std::size_t refs = sizeof(uint8_t*) * pass.fusionWidth;
    const std::size_t columns = static_cast<std::size_t>(pass.fusionWidth) * pass.fusionLength;
    void* block = heap::alloc(refs + columns);
    if (!block) return nullptr;
    auto* base = static_cast<uint8_t*>(block);
    std::memset(base, 0, refs + columns);
    auto** slots = static_cast<uint8_t**>(block);
    for (unsigned c = 0; c < pass.fusionWidth; ++c) {
        uint8_t* column = base + refs + static_cast<std::size_t>(c) * pass.fusionLength;
        new (&slots[c]) uint8_t*(column);
        // The upper part of each column stays 0 and the rest becomes 255. With an odd length the
        // 255 part is the longer: of 5 bytes, the first 2 are 0 and the last 3 are 255.
        std::memset(column + pass.fusionLength / 2, 255, pass.fusionLength - pass.fusionLength / 2);
    }
    return slots;
}

}  // namespace

StripSources stripSources;

// Records the region in stereoPass, where convertStrips reads it, and captures its pixels. x1 and
// y1 lie just outside the region. The caller owns the returned buffer; null means that there was
// no memory and the message has been shown.
uint8_t* captureRegion(int x0, int y0, int x1, int y1) {
    const int w = x1 - x0, h = y1 - y0;
    if (w < 1) InternalError("stereo", 348);
    if (h < 1) InternalError("stereo", 349);
    if (w % 8) InternalError("stereo", 350);
    stereoPass.regionX = static_cast<uint16_t>(x0);
    stereoPass.regionY = static_cast<uint16_t>(y0);
    stereoPass.regionWidth = static_cast<uint16_t>(w);
    stereoPass.regionHeight = static_cast<uint16_t>(h);

    // Two pixels share a byte, and a width divisible by 8 makes the halving exact: 640 x 350 takes
    // 112000 bytes.
    auto* buffer = static_cast<uint8_t*>(heap::alloc(static_cast<uint32_t>(w) * static_cast<uint32_t>(h) / 2));
    if (!buffer) {
        passMessage(0);
        return nullptr;
    }
    captureScreen(x0, y0, x1, y1, buffer);
    if (num_colors() == 3) {
        // Two-colour modes draw colour 2 as a checkerboard: find it again.
        ditherJob = {x0, y0, x1, y1, buffer};
        int saved = 0;
        show_notice(1, recognizeCapturedDither, nullptr, nullptr, nullptr, nullptr, &saved);
    }
    return buffer;
}

// Works through the region from left to right, one strip at a time, and hands each packed strip to
// writeStrip. Returns 0 only when memory is short. Levels out of range do not stop the pass: they
// set levelError, and the result is still 1.
int convertStrips(const ColorMap& map, int& levelError) {
    StereoPass& pass = stereoPass;
    const unsigned s = pass.stripWidth, w = pass.regionWidth, h = pass.regionHeight;
    // The zero test comes first, as the remainder would otherwise divide by zero.
    if (s == 0 || w % s) InternalError("stereo", 238);
    const unsigned strips = w / s;
    if (strips > max_strips) InternalError("stereo", 239);
    levelError = 0;
    uint16_t relativeWarning = 0;
    const std::size_t stripBytes = static_cast<std::size_t>(s) * h;

    // Taken before the strip buffers, which may use up what the heap has left.
    pass.fusionPattern = buildFusionPattern(pass);
    // As many strip buffers as the heap gives, up to one a strip; kept in allocation
    // order as well, since they are given back in reverse.
    uint8_t* allocated[max_strips] = {};
    unsigned count = 0;
    while (count < strips) {
        auto* b = static_cast<uint8_t*>(heap::alloc(stripBytes));
        if (!b) break;
        allocated[count] = pass.stripBuffers[count] = b;
        ++count;
    }
    pass.stripBufferCount = static_cast<uint16_t>(count);
    auto release = [&] {
        // The list in allocation order is needed here because the loop below rotates
        // pass.stripBuffers.
        for (unsigned i = count; i-- > 0;) heap::free(allocated[i]);
        heap::free(pass.fusionPattern);
        pass.fusionPattern = nullptr;
        std::fill(std::begin(pass.stripBuffers), std::end(pass.stripBuffers), nullptr);
        pass.stripBufferCount = 0;
    };
    // Three is the least that works: the strip being made and the two to its left, which
    // generateStrip reads.
    if (count < 3 || !pass.fusionPattern) {
        release();
        passMessage(0);
        return 0;
    }

    uint8_t** ring = pass.stripBuffers;
    pass.stripIndex = 0;
    if (stripSources.firstStrip)
        stripSources.firstStrip(ring[count - 1], s, h);
    else
        fillRandomStrip(ring[count - 1], s, h);
    // Strip 1 already needs a strip two to its left, which does not exist in the picture, so a
    // copy of strip 0 takes that place.
    std::memcpy(ring[count - 2], ring[count - 1], stripBytes);  // strip -1 is strip 0
    packStrip(ring[count - 1], 0, s);
    if (!pass.writeStrip) InternalError("stereo", 274);
    pass.writeStrip(ring[count - 1]);

    const int colors = num_colors();
    for (unsigned k = 1; k < strips; ++k) {
        // Moves the oldest buffer to the end for reuse: A B C becomes B C A, so A receives the new
        // strip while B and C are the two before it.
        std::rotate(ring, ring + 1, ring + count);
        pass.stripIndex = static_cast<uint16_t>(k);
        uint8_t* current = ring[count - 1];
        // The levels come either from the installed source or from the captured colours, which are
        // turned into levels in place.
        if (stripSources.levels) {
            stripSources.levels(current, k, s, h);
        } else {
            unpackStrip(current, k, s);
            colorsToLevels(current, s, h, map, colors);
            if (map.relative) checkRelativeLevels(current, s, h, map, colors, relativeWarning);
        }
        // The buffer goes in as levels and comes out as dots. Or-ing the results keeps a -1 from
        // one strip through the later ones.
        levelError |= generateStrip(ring[count - 3], ring[count - 2], current, s, h, map);
        packStrip(current, k, s);
        if (!pass.writeStrip) InternalError("stereo", 293);
        pass.writeStrip(current);
    }

    release();
    // Shown at most once a pass, after the last strip, and it does not make the conversion fail.
    if (relativeWarning) passMessage(29);
    return 1;
}

// Returns the captured pixels, now owned by the caller, or null when memory ran out or a level was
// out of range.
uint8_t* runConversion(int x0, int y0, int x1, int y1, const ColorMap& map) {
    uint8_t* buffer = captureRegion(x0, y0, x1, y1);
    if (buffer) {
        int levelError = 0;
        if (!convertStrips(map, levelError)) {
            heap::free(buffer);
            buffer = nullptr;
        }
        if (levelError && buffer) {
            passMessage(20);
            heap::free(buffer);
            buffer = nullptr;
        }
    }
    // The finish operation runs after a failed conversion as well as after a good one.
    if (!stereoPass.finish) InternalError("stereo", 403);
    stereoPass.finish();
    return buffer;
}
