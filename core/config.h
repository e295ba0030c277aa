// The one settings record, also the exact image of QMX_DEMO.CFG (90 bytes, little-endian).
// Loading and saving the file (with the checks against this computer) is the set-up's.
#pragma once

#include <cstdint>

#include "core/colormap.h"

struct Config {
    char header[42] = {};
    uint16_t version = 0;
    uint16_t recordSize = 0;
    uint16_t checksum = 0;
    ColorMap colorMap;
    uint16_t useMouse = 0;
    uint16_t videoMode = 0;
    uint16_t outputFormat = 0;
    uint16_t scaleToFit = 0;
    uint16_t fusionDots = 0;
    uint16_t toPrinter = 0;
    uint16_t port = 0;
    uint16_t handshake = 0;
    uint16_t interocular = 0;
    uint16_t monochrome = 0;
    uint16_t sound = 0;
};
constexpr int config_bytes = 90;
constexpr int config_fixed_part_bytes = 48;  // header, version, recordSize, checksum

extern Config config;  // the record in force for the whole run

// The output settings that a screen which converts (the drawing editor, the PCX import)
// copies when it starts, so that its windows change its copy, never the record in force.
struct OutputCopy {
    uint16_t outputFormat = 0, toPrinter = 0, scaleToFit = 0;
    uint16_t interocular = 0, monochrome = 0, fusionDots = 0;
};
OutputCopy outputCopyOf(const Config& c);

// The sum of the record's bytes up to recordSize, the checksum field counted as zero.
uint16_t configChecksum(const Config& c);

// The record's file image, field by field.
void writeConfigImage(const Config& c, uint8_t* out /* config_bytes */);
Config readConfigImage(const uint8_t* in /* config_bytes */);
