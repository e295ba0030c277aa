/*
 * Holds the table of output formats and finds rows in it by name or by a file's extension. Both
 * searches ignore case and give back a pointer into the constant table, valid for the whole run,
 * or null when nothing fits. The list for --formats is made from the same rows.
 */
#include "cli/output_kinds.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "output/formats.h"

namespace {

// Row order counts: outputKindForFile() takes the first row with a matching extension, so "png"
// means the colour kind. Names and extensions must be in lower case, since the searched text is
// lowered before comparing.
constexpr std::array<OutputKind, 29> kinds = {{
    // name, workshop format, PNG kind, file extension, what it is (null: the workshop's label)
    {"png", 0, PngKind::colour, "png", "PNG, the screen's colours"},
    {"png-grey", 0, PngKind::grey, "png", "PNG, the screen in grey"},
    {"png-mono", 0, PngKind::mono, "png", "PNG, one bit: the monochrome screen"},
    {"bm", 1, PngKind::none, "bm", nullptr},
    {"bm-color", 2, PngKind::none, "bm", nullptr},
    {"bm-planes", 3, PngKind::none, "bm", nullptr},
    {"ex", 4, PngKind::none, "ex", nullptr},
    {"fx", 5, PngKind::none, "fx", nullptr},
    {"lq", 6, PngKind::none, "lq", nullptr},
    {"lqc", 7, PngKind::none, "lqc", nullptr},
    {"mx", 8, PngKind::none, "mx", nullptr},
    {"rx", 9, PngKind::none, "rx", nullptr},
    {"dkj", 10, PngKind::none, "dkj", nullptr},
    {"pcl", 11, PngKind::none, "pcl", nullptr},
    {"tkj", 12, PngKind::none, "tkj", nullptr},
    {"tja", 13, PngKind::none, "tja", nullptr},
    {"igp", 14, PngKind::none, "igp", nullptr},
    {"ipp", 15, PngKind::none, "ipp", nullptr},
    {"ipc", 16, PngKind::none, "ipc", nullptr},
    {"oki", 17, PngKind::none, "oki", nullptr},
    {"pcx", 18, PngKind::none, "pcx", nullptr},
    {"pgl", 19, PngKind::none, "pgl", nullptr},
    {"pgl4", 20, PngKind::none, "pgl", nullptr},
    {"ps", 21, PngKind::none, "ps", nullptr},
    {"cps", 22, PngKind::none, "cps", nullptr},
    {"str", 23, PngKind::none, "str", nullptr},
    {"tif-mono", 24, PngKind::none, "tif", nullptr},
    {"tif", 25, PngKind::none, "tif", nullptr},
    {"tif-grey", 26, PngKind::none, "tif", nullptr},
}};
static_assert(kinds.size() == 29);

// `kind` is a name in the table above. Without the "tif" row a .tif file would get tif-mono, the
// first kind with that extension.
struct ExtensionRow {
    const char* extension;
    const char* kind;
};
// Extensions that several kinds share, or that the table does not spell out.
constexpr std::array<ExtensionRow, 4> extension_choices = {{
    // extension, the kind it stands for
    {"tif", "tif"},
    {"tiff", "tif"},
    {"bm", "bm"},
    {"pgl", "pgl"},
}};
static_assert(extension_choices.size() == 4);

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

const OutputKind* outputKindNamed(const std::string& name) {
    const std::string wanted = lower(name);
    for (const OutputKind& k : kinds)
        if (wanted == k.name) return &k;
    return nullptr;
}

const OutputKind* outputKindForFile(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "out.d/file" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
    const std::string extension = lower(path.substr(dot + 1));
    // The choices go first, to overrule the table's order.
    for (const ExtensionRow& row : extension_choices)
        if (extension == row.extension) return outputKindNamed(row.kind);
    for (const OutputKind& k : kinds)
        if (extension == k.extension) return &k;
    return nullptr;
}

std::string outputKindList() {
    std::string list;
    for (const OutputKind& k : kinds) {
        // Names are padded to 11 columns and the line to 17: "png-mono", 3 spaces and ".png" make
        // 15, then 2 more. A name over 11 letters, or an extension over 5, would make the unsigned
        // subtraction wrap round.
        std::string line = std::string(k.name) + std::string(11 - std::string(k.name).size(), ' ') + "." + k.extension;
        line += std::string(17 - line.size(), ' ');
        // PNG rows carry their own text, so the workshop's labels are read only for formats 1 to
        // 26.
        line += k.what ? k.what : outputFormats[static_cast<std::size_t>(k.format)].label;
        list += line + "\n";
    }
    return list;
}
