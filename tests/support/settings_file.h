// Settings files for runs of the program: a record made in the test, sealed with its
// checksum and written field by field as the program's own writer does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "core/config.h"
#include "setup/config_file.h"
#include "tests/support/temp_dir.h"

// A record with only the file's header, version and size set.
inline Config bare_settings() {
    Config c;
    const char header[] = "Tessarix Workshop configuration file.\r\n\x1a";
    std::copy(std::begin(header), std::end(header), c.header);
    c.version = 116;
    c.recordSize = config_bytes;
    return c;
}

// The program's defaults in another video mode of the adapter, with `colours` levels.
inline Config settings_for_mode(int videoMode, int colours) {
    Config c;
    setConfigDefaults(c);
    c.videoMode = static_cast<uint16_t>(videoMode);
    setDefaultColorMap(c.colorMap, colours);
    return c;
}

// The bytes of the file for `c`, with its checksum.
inline std::string settings_file_image(Config c) {
    c.checksum = configChecksum(c);
    uint8_t image[config_bytes];
    writeConfigImage(c, image);
    return std::string(reinterpret_cast<const char*>(image), config_bytes);
}

// `c` as the folder's settings file QMX_DEMO.CFG.
inline void write_settings_file(const TempDir& dir, const Config& c) { dir.write("QMX_DEMO.CFG", settings_file_image(c)); }
