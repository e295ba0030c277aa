// Animated GIF files through giflib: one palette for every frame, each frame the whole
// picture, looping for ever.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/byte_sink.h"

class GifWriter {
public:
    explicit GifWriter(ByteSink sink) : sink_(std::move(sink)) {}
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // The screen and its palette (0xRRGGBB, at most 256); "" or the fault.
    std::string begin(int width, int height, const std::vector<uint32_t>& palette);
    // One frame of colour numbers, row after row, shown for `delayCs` hundredths of a second.
    std::string frame(const uint8_t* pixels, int delayCs);
    std::string end();

private:
    ByteSink sink_;  // a copy: a sink made in the call may not outlive it
    void* gif_ = nullptr;  // GifFileType
    int width_ = 0, height_ = 0;
};
