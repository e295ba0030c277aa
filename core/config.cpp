/*
 * Holds the settings record in force and converts records to and from their 90-byte file image.
 * Writer and reader share one table of offsets, so the layout of the struct in memory, padding
 * included, never reaches the file. The checksum is taken over that same image, which makes it
 * independent of the compiler too.
 */
#include "core/config.h"

#include <cstring>
#include <iterator>

#include "platform/little_endian.h"

Config config;

namespace {

// Offsets of the fields in the file image.
constexpr int at_version = 42, at_record_size = 44, at_checksum = 46, at_color_map = 48, at_use_mouse = 68,
              at_video_mode = 70, at_output_format = 72, at_scale_to_fit = 74, at_fusion_dots = 76,
              at_to_printer = 78, at_port = 80, at_handshake = 82, at_interocular = 84, at_monochrome = 86,
              at_sound = 88;
// These checks tie the offsets to the published sizes: the colour map starts at 48 and takes 20
// bytes, so the next field must lie at 68.
static_assert(at_sound + 2 == config_bytes);
static_assert(at_color_map + color_map_bytes == at_use_mouse);
static_assert(at_color_map == config_fixed_part_bytes);

}  // namespace

void writeConfigImage(const Config& c, uint8_t* out) {
    std::memcpy(out, c.header, sizeof c.header);
    put_le16(out + at_version, c.version);
    put_le16(out + at_record_size, c.recordSize);
    put_le16(out + at_checksum, c.checksum);
    writeColorMap(c.colorMap, out + at_color_map);
    put_le16(out + at_use_mouse, c.useMouse);
    put_le16(out + at_video_mode, c.videoMode);
    put_le16(out + at_output_format, c.outputFormat);
    put_le16(out + at_scale_to_fit, c.scaleToFit);
    put_le16(out + at_fusion_dots, c.fusionDots);
    put_le16(out + at_to_printer, c.toPrinter);
    put_le16(out + at_port, c.port);
    put_le16(out + at_handshake, c.handshake);
    put_le16(out + at_interocular, c.interocular);
    put_le16(out + at_monochrome, c.monochrome);
    put_le16(out + at_sound, c.sound);
}

Config readConfigImage(const uint8_t* in) {
    Config c;
    std::memcpy(c.header, in, sizeof c.header);
    c.version = get_le16(in + at_version);
    c.recordSize = get_le16(in + at_record_size);
    c.checksum = get_le16(in + at_checksum);
    c.colorMap = readColorMap(in + at_color_map);
    c.useMouse = get_le16(in + at_use_mouse);
    c.videoMode = get_le16(in + at_video_mode);
    c.outputFormat = get_le16(in + at_output_format);
    c.scaleToFit = get_le16(in + at_scale_to_fit);
    c.fusionDots = get_le16(in + at_fusion_dots);
    c.toPrinter = get_le16(in + at_to_printer);
    c.port = get_le16(in + at_port);
    c.handshake = get_le16(in + at_handshake);
    c.interocular = get_le16(in + at_interocular);
    c.monochrome = get_le16(in + at_monochrome);
    c.sound = get_le16(in + at_sound);
    return c;
}

// Builds a fresh image and sums its bytes. The stored checksum does not affect the result, so the
// same call serves before the field is filled in and when it is compared.
uint16_t configChecksum(const Config& c) {
    uint8_t image[config_bytes];
    writeConfigImage(c, image);
    image[at_checksum] = image[at_checksum + 1] = 0;
    // recordSize may come from a file and hold up to 65535; the limit keeps the loop inside the
    // image. A recordSize of 0 gives the sum 0.
    const int covered = c.recordSize < config_bytes ? c.recordSize : config_bytes;
    uint16_t sum = 0;
    for (int i = 0; i < covered; ++i) sum = static_cast<uint16_t>(sum + image[i]);
    return sum;
}

OutputCopy outputCopyOf(const Config& c) {
    // The values go in by position, in OutputCopy's order and not Config's; all are uint16_t, so a
    // swapped pair would still compile.
    return {c.outputFormat, c.toPrinter, c.scaleToFit, c.interocular, c.monochrome, c.fusionDots};
}
