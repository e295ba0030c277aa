// Running tessarix as a user would, on depth maps made here, and reading back what it
// wrote.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/png_image.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

// An 8-bit grey picture made from a function of the pixel.
inline std::string pgm(int w, int h, const std::function<int(int, int)>& grey) {
    std::string s = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s += static_cast<char>(grey(x, y));
    return s;
}

// An 8-bit palette PNG of colour numbers (a function of the pixel) with `colours`
// palette entries, encoded here with zlib alone.
inline std::string palettePng(int w, int h, int colours, const std::function<int(int, int)>& number) {
    auto be32 = [](std::string& s, uint32_t v) {
        for (int shift : {24, 16, 8, 0}) s += static_cast<char>(v >> shift & 0xFF);
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be32(out, static_cast<uint32_t>(data.size()));
        const std::string body = type + data;
        out += body;
        be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string ihdr;
    be32(ihdr, static_cast<uint32_t>(w));
    be32(ihdr, static_cast<uint32_t>(h));
    ihdr += std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette
    std::string plte;
    for (int i = 0; i < colours; ++i) plte += {static_cast<char>(i * 16), static_cast<char>(255 - i * 16), static_cast<char>(i * 7)};
    std::string rows;
    for (int y = 0; y < h; ++y) {
        rows += '\0';  // no filter
        for (int x = 0; x < w; ++x) rows += static_cast<char>(number(x, y));
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string idat(size, '\0');
    compress(reinterpret_cast<Bytef*>(idat.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
    idat.resize(size);
    std::string png = "\x89PNG\r\n\x1A\n";
    chunk(png, "IHDR", ihdr);
    chunk(png, "PLTE", plte);
    chunk(png, "IDAT", idat);
    chunk(png, "IEND", "");
    return png;
}

// ImageMagick itself, not a stand-in that may shadow it on PATH.
inline std::string imagemagick() {
    return access("/usr/bin/convert-im6.q16", X_OK) == 0 ? "/usr/bin/convert-im6.q16" : "/usr/bin/convert";
}

class Cli : public ::testing::Test {
protected:
    TempDir dir;

    ProgramRun tessarix(std::vector<std::string> args, const std::string& input = "") const {
        args.insert(args.begin(), QMX_TESSARIX);
        return run_program(args, {}, dir.path(), input);
    }
    std::string file(const std::string& name) const { return dir.file(name); }
    bool exists(const std::string& name) const { return access(file(name).c_str(), F_OK) == 0; }
    std::vector<std::string> folder(const std::string& name) const;

    // The colours of a PNG as small numbers (equal colour, equal number), row after row.
    static std::vector<uint8_t> colourNumbers(const PngImage& p) {
        std::map<uint32_t, uint8_t> seen;
        std::vector<uint8_t> out;
        for (uint32_t c : p.rgb) out.push_back(seen.emplace(c, static_cast<uint8_t>(seen.size())).first->second);
        return out;
    }
};

inline std::vector<std::string> Cli::folder(const std::string& name) const {
    std::vector<std::string> names;
    const ProgramRun ls = run_program({"/bin/ls", "-A", file(name)}, {}, dir.path());
    std::size_t start = 0;
    for (std::size_t nl; (nl = ls.out.find('\n', start)) != std::string::npos; start = nl + 1)
        names.push_back(ls.out.substr(start, nl - start));
    return names;
}
