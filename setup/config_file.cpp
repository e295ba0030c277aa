#include "setup/config_file.h"

#include <cstring>
#include <string>

#include "core/program.h"
#include "output/channel.h"
#include "output/formats.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "ui/messages.h"
#include "video/video_modes.h"

namespace {

constexpr char header_text[] = "Tessarix Workshop configuration file.\r\n\x1a";
static_assert(sizeof header_text <= sizeof Config::header);
constexpr char file_name[] = "QMX_DEMO.CFG";
constexpr uint16_t current_version = 116;
// Values a reader would go wrong with: it indexes a table or shifts by them. A file that
// carries more is refused. The video mode and the port are not here: a file written on
// another computer may name ones this computer lacks, and the fit to the hardware replaces
// them.
struct FieldLimit {
    uint16_t Config::* field;
    uint16_t highest;
};
// field, highest value
constexpr FieldLimit field_limits[] = {
    {&Config::outputFormat, output_format_count - 1},
    {&Config::handshake, 3},
    {&Config::interocular, 2},
};
static_assert(std::size(field_limits) == 3);

// On/off fields: every reader takes any value but 0 as on.
constexpr uint16_t Config::* flag_fields[] = {
    &Config::useMouse, &Config::scaleToFit, &Config::fusionDots, &Config::toPrinter, &Config::monochrome, &Config::sound,
};
static_assert(std::size(flag_fields) == 6);

bool values_in_range(const Config& c) {
    for (const FieldLimit& limit : field_limits)
        if (c.*limit.field > limit.highest) return false;
    if (c.toPrinter && outputFormats[c.outputFormat].diskOnly) return false;
    return c.colorMap.quantumShift <= 3;
}

// A flag stored as 2 or more is on; the dialogs show it as 1.
void normalise_flags(Config& c) {
    for (uint16_t Config::* flag : flag_fields) c.*flag = c.*flag ? 1 : 0;
    c.colorMap.relative = c.colorMap.relative ? 1 : 0;
}

std::string config_path() { return std::string(programDir) + file_name; }

void default_map_for_mode(ColorMap& map, int adapter) { setDefaultColorMap(map, adapter_default_colors(adapter)); }

// A configuration made on another computer may name a mode or a port this one lacks.
void fit_to_hardware(Config& c) {
    c.recordSize = config_bytes;
    int driver = 0, driverMode = 0;
    if (!mode_driver(c.videoMode, &driver, &driverMode)) {
        int adapter = adapter_code();
        c.videoMode = static_cast<uint16_t>(adapter_default_mode(adapter));
        default_map_for_mode(c.colorMap, adapter);
    }
    if (!portExists(c.port)) c.port = 0;
}

void refuse_warning() {
    dos::print("WARNING: Your configuration file ");
    dos::print(file_name);
    dos::print(" cannot be correctly read.\n");
    dos::print("Press any key to continue with the default configuration.\n");
    dos::print("(This message will go away if you delete the file)\n");
    bios::read_key();
}

// Reads the file into `image` (which holds the defaults beyond a shorter record) and
// tells whether it passes every acceptance test, in order.
bool read_acceptable(dos::File* f, uint8_t* image) {
    if (dos::fread(image, 1, config_fixed_part_bytes, f) != config_fixed_part_bytes) return false;
    if (std::memcmp(image, header_text, sizeof header_text) != 0) return false;
    const Config fixed = readConfigImage(image);
    if (fixed.version > current_version) return false;
    const uint16_t size = fixed.recordSize;
    if (size > config_bytes || size < config_fixed_part_bytes) return false;
    const std::size_t rest = size - config_fixed_part_bytes;
    if (rest && dos::fread(image + config_fixed_part_bytes, 1, rest, f) != rest) return false;
    const Config loaded = readConfigImage(image);
    return configChecksum(loaded) == loaded.checksum && values_in_range(loaded);
}

}  // namespace

void setConfigDefaults(Config& c) {
    c = Config{};
    std::memcpy(c.header, header_text, sizeof header_text);
    c.version = current_version;
    c.recordSize = config_bytes;
    const int adapter = adapter_code();
    default_map_for_mode(c.colorMap, adapter);
    c.useMouse = 1;
    // Before an adapter is found (it has no mode) mode 0 stands in.
    const int mode = adapter_default_mode(adapter);
    c.videoMode = static_cast<uint16_t>(mode < 0 ? 0 : mode);
    c.outputFormat = 11;
    c.scaleToFit = 1;
    c.fusionDots = 1;
    c.toPrinter = 1;
    c.port = 0;
    c.handshake = 3;
    c.interocular = 1;
    c.monochrome = 0;
    c.sound = 1;
    c.checksum = configChecksum(c);
}

int loadConfig(Config& c) {
    setConfigDefaults(c);
    dos::File* f = dos::fopen(config_path().c_str(), "rb");
    if (!f) return 0;
    uint8_t image[config_bytes];
    writeConfigImage(c, image);
    if (!read_acceptable(f, image)) {
        refuse_warning();
        dos::fclose(f);
        setConfigDefaults(c);
        return 0;
    }
    c = readConfigImage(image);
    normalise_flags(c);
    fit_to_hardware(c);
    dos::fclose(f);
    return 1;
}

int saveConfig() {
    dos::File* f = dos::fopen(config_path().c_str(), "wb");
    if (!f) {
        show_message(12);
        return 0;
    }
    // A saved file is always a whole record of this version.
    config.version = current_version;
    config.recordSize = config_bytes;
    config.checksum = configChecksum(config);
    uint8_t image[config_bytes];
    writeConfigImage(config, image);
    const bool written = dos::fwrite(image, config_bytes, 1, f) == 1;
    // A full disk may only show when the buffered bytes are flushed at the close.
    const bool closed = dos::fclose(f) == 0;
    if (!written || !closed) {
        show_message(12);
        return 0;
    }
    return 1;
}
