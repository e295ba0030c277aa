/*
 * Sets up the default colour map and converts the map to and from its 20-byte image, where writer
 * and reader must agree on each offset.
 */
#include "core/colormap.h"

#include "platform/little_endian.h"

void setDefaultColorMap(ColorMap& map, int colors) {
    for (int i = 0; i < 16; ++i) map.level[i] = static_cast<int8_t>(i);
    map.quantumShift = colors < 5 ? 1 : 0;
    map.relative = 1;
}

void writeColorMap(const ColorMap& map, uint8_t* out) {
    // Levels may be negative, so they travel as raw bytes: level -1 is stored as 0xFF and cast
    // back to -1 on reading.
    for (int i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(map.level[i]);
    put_le16(out + 16, map.quantumShift);
    put_le16(out + 18, map.relative);
}

ColorMap readColorMap(const uint8_t* in) {
    ColorMap map;
    for (int i = 0; i < 16; ++i) map.level[i] = static_cast<int8_t>(in[i]);
    map.quantumShift = get_le16(in + 16);
    map.relative = get_le16(in + 18);
    return map;
}
