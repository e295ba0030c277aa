// PCX files made by the tests: a picture of colour numbers, encoded as a PCX file of
// the chosen layout, written here without the program's code, and the same file
// decoded by ImageMagick as the outside judge of what it holds.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace pcx_test {

using Bytes = std::vector<uint8_t>;

// Components an EGA shows exactly and a VGA's 6-bit colour registers give back as
// they were: 0, 85, 170 and 255.
inline std::array<uint8_t, 48> distinctPalette() {
    std::array<uint8_t, 48> p{};
    // A different colour for each number, none of them the standard one of its number.
    const uint8_t steps[4] = {0, 85, 170, 255};
    for (int i = 0; i < 16; ++i) {
        const int v = (i * 7 + 5) % 64;  // 16 of the 64 EGA colours, all different
        p[3 * i] = steps[v >> 4 & 3];
        p[3 * i + 1] = steps[v >> 2 & 3];
        p[3 * i + 2] = steps[v & 3];
    }
    return p;
}

struct Picture {
    int width = 0, height = 0;  // Xmax + 1, Ymax + 1
    int planes = 4;
    int bitsPerPixel = 1;       // per plane: 2 for the CGA four-colour layout
    int bytesPerLine = 80;      // per plane; bytes beyond the pixels get garbage
    uint8_t version = 5;
    uint16_t xmin = 0, ymin = 0;
    std::array<uint8_t, 48> palette = distinctPalette();
    Bytes index;                // width * height colour numbers
    bool runsAcrossPlanes = true;  // one stream a row, as many encoders write
};

inline int colours(const Picture& p) { return 1 << (p.planes * p.bitsPerPixel); }

// A picture of random colour numbers, with a few long runs so that the encoding has
// runs of every length.
inline Picture randomPicture(int width, int height, int planes, int bitsPerPixel, int bytesPerLine, unsigned seed) {
    Picture p;
    p.width = width;
    p.height = height;
    p.planes = planes;
    p.bitsPerPixel = bitsPerPixel;
    p.bytesPerLine = bytesPerLine;
    std::mt19937 random(seed);
    p.index.resize(static_cast<std::size_t>(width) * height);
    const int n = colours(p);
    for (int y = 0; y < height; ++y) {
        const bool band = y % 9 < 3;  // rows of wide stripes among rows of noise
        for (int x = 0; x < width; ++x)
            p.index[static_cast<std::size_t>(y) * width + x] =
                static_cast<uint8_t>(band ? (x / 37 + y) % n : random() % static_cast<unsigned>(n));
    }
    return p;
}

inline void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8 & 0xFF));
}

// One scan line of all planes, unencoded.
inline Bytes scanLine(const Picture& p, int y, std::mt19937& garbage) {
    Bytes line;
    for (int plane = 0; plane < p.planes; ++plane) {
        Bytes bytes(static_cast<std::size_t>(p.bytesPerLine), 0);
        const int pixelsPerByte = 8 / p.bitsPerPixel;
        const int used = (p.width + pixelsPerByte - 1) / pixelsPerByte;
        for (int x = 0; x < p.width && x / pixelsPerByte < p.bytesPerLine; ++x) {
            const int v = p.index[static_cast<std::size_t>(y) * p.width + x];
            const int bits = p.bitsPerPixel == 2 ? v & 3 : v >> plane & 1;
            const int shift = 8 - p.bitsPerPixel * (x % pixelsPerByte + 1);
            bytes[static_cast<std::size_t>(x / pixelsPerByte)] |= static_cast<uint8_t>(bits << shift);
        }
        for (int i = used; i < p.bytesPerLine; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(garbage());
        line.insert(line.end(), bytes.begin(), bytes.end());
    }
    return line;
}

// Runs of up to 63 equal bytes; a single byte of C0h or more is written as a run of one.
inline void encodeRuns(Bytes& out, const Bytes& bytes, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to;) {
        std::size_t run = 1;
        while (i + run < to && bytes[i + run] == bytes[i] && run < 63) ++run;
        if (run > 1 || bytes[i] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
        out.push_back(bytes[i]);
        i += run;
    }
}

inline Bytes header(const Picture& p) {
    Bytes h;
    h.push_back(0x0A);
    h.push_back(p.version);
    h.push_back(1);  // run-length encoding
    h.push_back(static_cast<uint8_t>(p.bitsPerPixel));
    put16(h, p.xmin);
    put16(h, p.ymin);
    put16(h, static_cast<unsigned>(p.xmin + p.width - 1));
    put16(h, static_cast<unsigned>(p.ymin + p.height - 1));
    put16(h, 75);
    put16(h, 75);
    h.insert(h.end(), p.palette.begin(), p.palette.end());
    h.push_back(0);
    h.push_back(static_cast<uint8_t>(p.planes));
    put16(h, static_cast<unsigned>(p.bytesPerLine));
    put16(h, 1);
    h.resize(128, 0);
    return h;
}

inline Bytes encode(const Picture& p, unsigned garbageSeed = 7) {
    std::mt19937 garbage(garbageSeed);
    Bytes file = header(p);
    for (int y = 0; y < p.height; ++y) {
        const Bytes line = scanLine(p, y, garbage);
        if (p.runsAcrossPlanes) {
            encodeRuns(file, line, 0, line.size());
        } else {
            for (int plane = 0; plane < p.planes; ++plane)
                encodeRuns(file, line, static_cast<std::size_t>(plane) * p.bytesPerLine,
                           static_cast<std::size_t>(plane + 1) * p.bytesPerLine);
        }
    }
    return file;
}

// A 640 x 350 picture of large areas: colour 0 around a raised block (colour 3), a
// sunken band (colour 14, level -2) and a high square (colour 6).
inline Picture levelPicture() {
    Picture p;
    p.width = 640;
    p.height = 350;
    p.index.assign(640 * 350, 0);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t c = 0;
            if (x >= 100 && x < 300 && y >= 40 && y < 200) c = 3;
            if (y >= 250 && y < 320) c = 14;
            if (x >= 400 && x < 560 && y >= 60 && y < 220) c = 6;
            p.index[static_cast<std::size_t>(y) * 640 + x] = c;
        }
    return p;
}

inline std::string asString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// ImageMagick itself (a stand-in `convert` may come first on PATH).
inline std::string imageMagick() {
    for (const char* candidate : {"/usr/bin/convert-im6.q16", "/usr/bin/convert", "/usr/bin/magick"}) {
        const std::string command = std::string(candidate) + " -version 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) continue;
        char line[200] = {};
        const bool found = std::fgets(line, sizeof line, pipe) && std::string(line).find("ImageMagick") != std::string::npos;
        pclose(pipe);
        if (found) return candidate;
    }
    return "";
}

// The file's pixels as ImageMagick reads them: 0xRRGGBB, row after row.
inline std::optional<std::vector<uint32_t>> decodeWithImageMagick(const std::string& path, int width, int height) {
    const std::string tool = imageMagick();
    if (tool.empty()) return std::nullopt;
    const std::string command = tool + " 'pcx:" + path + "' -depth 8 rgb:-";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    const std::size_t n = std::fread(rgb.data(), 1, rgb.size(), pipe);
    while (std::fgetc(pipe) != EOF) {
    }
    if (pclose(pipe) != 0 || n != rgb.size()) return std::nullopt;
    std::vector<uint32_t> out(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
    return out;
}

}  // namespace pcx_test
