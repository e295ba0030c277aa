// The colour-to-level map: which elevation level each colour number stands for.
#pragma once

#include <cstdint>

struct ColorMap {
    int8_t level[16] = {};      // level of colour number i (stored modulo the colour count)
    uint16_t quantumShift = 0;  // one level moves a dot by 2^quantumShift pixels
    uint16_t relative = 0;      // 1 = relative levels, 0 = absolute levels
};
constexpr int color_map_bytes = 20;  // its image inside the configuration record

// Level i for colour i, quantum shift 1 below 5 colours, relative levels on.
void setDefaultColorMap(ColorMap& map, int colors);

// Little-endian image of the record (20 bytes), field by field.
void writeColorMap(const ColorMap& map, uint8_t* out);
ColorMap readColorMap(const uint8_t* in);
