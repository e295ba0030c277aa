/*
 * Turns the bytes of a driver image into a Driver, or rejects the image as a whole. parse first
 * proves that the counts, the stated size and the seal agree, and only then walks the name, the
 * adapter codes and the mode rows with one advancing pointer. read_row decodes a single row and
 * checks it in isolation; parse checks rows against the adapters and against each other. The later
 * steps do no bounds checks of their own, so the size test has to stay ahead of them.
 */
#include "video/gfx/driver_format.h"

#include <algorithm>
#include <cstring>

#include "platform/little_endian.h"

namespace gfx::driver_format {

namespace {

bool colours_suit(Hardware hw, int colors) {
    switch (hw) {
    case Hardware::cga4: return colors == 4;
    case Hardware::cga2:
    case Hardware::hercules: return colors == 2;
    case Hardware::ega: return colors == 2 || colors == 4 || colors == 16;
    case Hardware::vga: return colors == 16;
    }
    return false;
}

std::optional<ModeRow> read_row(const uint8_t* p) {
    ModeRow r;
    r.adapter = p[0];
    r.mode = p[1];
    r.width = get_le16(p + 2);
    r.height = get_le16(p + 4);
    r.colors = get_le16(p + 6);
    // Checked before the cast, so the enum only ever holds one of its named values.
    if (p[8] < 1 || p[8] > 5) return std::nullopt;
    r.hardware = static_cast<Hardware>(p[8]);
    // Sign extension turns the byte 0xFF into -1, the value that Hercules rows, and no others,
    // must have.
    r.bios_mode = static_cast<int8_t>(p[9]);
    bool sane = r.mode <= 15 && r.width >= 1 && r.width <= 720 && r.height >= 1 && r.height <= 480 &&
                colours_suit(r.hardware, r.colors) && ((r.hardware == Hardware::hercules) == (r.bios_mode == -1)) &&
                r.bios_mode >= -1;
    if (!sane) return std::nullopt;
    return r;
}

}  // namespace

std::optional<Driver> parse(const uint8_t* image, std::size_t available) {
    if (image == nullptr || available < header_size + 4) return std::nullopt;
    if (std::memcmp(image, magic, sizeof magic) != 0 || get_le16(image + 4) != version) return std::nullopt;
    const std::size_t adapters = image[14], rows = image[15];
    if (adapters < 1 || adapters > max_adapters || rows < 1 || rows > max_rows) return std::nullopt;
    const std::size_t size = get_le32(image + 16);
    // The stated size must equal the one the counts give: 2 adapters and 10 rows make 20 + 2 + 100
    // + 4 = 126. Bytes beyond it in the buffer are allowed and ignored.
    if (size != header_size + adapters + rows * row_size + 4 || size > available) return std::nullopt;
    if (!image_bytes::sealed(image, size)) return std::nullopt;

    Driver d;
    const char* name = reinterpret_cast<const char*>(image + 6);
    // A name that fills all eight bytes has no terminator, hence the bounded length.
    d.name.assign(name, strnlen(name, name_size));
    if (d.name.empty()) return std::nullopt;
    // After the first NUL only NULs may follow, so each name has a single encoding.
    for (std::size_t i = d.name.size(); i < name_size; ++i)
        if (name[i] != 0) return std::nullopt;
    // Spaces are refused too. Bytes from 0x80 up fail one of the two tests whether char is signed
    // or not.
    for (char c : d.name)
        if (c < 0x21 || c > 0x7E) return std::nullopt;

    const uint8_t* p = image + header_size;
    for (std::size_t i = 0; i < adapters; ++i, ++p) {
        int a = *p;
        if (a < 1 || a > 10 || std::find(d.adapters.begin(), d.adapters.end(), a) != d.adapters.end()) return std::nullopt;
        d.adapters.push_back(a);
    }
    for (std::size_t i = 0; i < rows; ++i, p += row_size) {
        auto r = read_row(p);
        if (!r || std::find(d.adapters.begin(), d.adapters.end(), r->adapter) == d.adapters.end()) return std::nullopt;
        for (const ModeRow& other : d.rows)
            if (other.adapter == r->adapter && other.mode == r->mode) return std::nullopt;
        d.rows.push_back(*r);
    }
    // Every row's adapter is known to be listed by now; this is the converse, that no listed
    // adapter lacks a row.
    for (int a : d.adapters)
        if (std::none_of(d.rows.begin(), d.rows.end(), [a](const ModeRow& r) { return r.adapter == a; }))
            return std::nullopt;
    return d;
}

}  // namespace gfx::driver_format
