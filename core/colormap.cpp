#include "core/colormap.h"

void setDefaultColorMap(ColorMap& map, int colors) {
    for (int i = 0; i < 16; ++i) map.level[i] = static_cast<int8_t>(i);
    map.quantumShift = colors < 5 ? 1 : 0;
    map.relative = 1;
}

void writeColorMap(const ColorMap& map, uint8_t* out) {
    for (int i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(map.level[i]);
    out[16] = static_cast<uint8_t>(map.quantumShift & 0xFF);
    out[17] = static_cast<uint8_t>(map.quantumShift >> 8);
    out[18] = static_cast<uint8_t>(map.relative & 0xFF);
    out[19] = static_cast<uint8_t>(map.relative >> 8);
}

ColorMap readColorMap(const uint8_t* in) {
    ColorMap map;
    for (int i = 0; i < 16; ++i) map.level[i] = static_cast<int8_t>(in[i]);
    map.quantumShift = static_cast<uint16_t>(in[16] | in[17] << 8);
    map.relative = static_cast<uint16_t>(in[18] | in[19] << 8);
    return map;
}
