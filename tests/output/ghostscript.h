// Ghostscript as the judge of the PostScript output: renders a job into a gray, an RGB
// or a CMYK picture, tells what lies on one sample of the image the job draws, and
// weighs an RGB page of colour numbers against the colours the screen showed.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"

struct Rendered {
    int width = 0, height = 0, channels = 0;  // 1: gray, 3: R, G, B, 4: C, M, Y, K
    std::vector<unsigned char> data;
    unsigned char at(int x, int y, int channel) const {
        return data[(static_cast<std::size_t>(y) * width + x) * channels + channel];
    }
};

// Reads the PGM (P5), PPM (P6) or PAM (P7) picture Ghostscript wrote.
inline std::optional<Rendered> read_netpbm(const std::string& bytes) {
    Rendered r;
    std::size_t at = 0;
    auto word = [&]() {
        while (at < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
            if (bytes[at] == '#')
                while (at < bytes.size() && bytes[at] != '\n') ++at;
            else
                ++at;
        }
        std::string w;
        while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) w += bytes[at++];
        return w;
    };
    const std::string magic = word();
    if (magic == "P5" || magic == "P6") {
        r.width = std::stoi(word());
        r.height = std::stoi(word());
        word();  // maximum value
        ++at;
        r.channels = magic == "P5" ? 1 : 3;
    } else if (magic == "P7") {
        for (std::string w = word(); w != "ENDHDR" && !w.empty(); w = word()) {
            if (w == "WIDTH") r.width = std::stoi(word());
            else if (w == "HEIGHT") r.height = std::stoi(word());
            else if (w == "DEPTH") r.channels = std::stoi(word());
            else if (w == "MAXVAL" || w == "TUPLTYPE") word();
        }
        ++at;
    } else {
        return std::nullopt;
    }
    const std::size_t size = static_cast<std::size_t>(r.width) * r.height * r.channels;
    if (bytes.size() < at + size) return std::nullopt;
    r.data.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
    return r;
}

// Where the image of a job lies on the rendered page: the image is `samples` samples
// across `widthPoints` points from x = 54 points, and `rows` rows down 640 points from
// y = 712 points. The page is rendered at a resolution that gives every sample and
// every row `scale` whole pixels, and a sample is read at its centre.
struct ImagePlacement {
    int samples = 0, rows = 0, widthPoints = 480, scale = 2;
    double xResolution() const { return 72.0 * samples * scale / widthPoints; }
    double yResolution() const { return 72.0 * rows * scale / 640; }
    int x(int sample) const { return static_cast<int>(54 * xResolution() / 72 + scale * sample + scale / 2.0); }
    int y(int row) const { return static_cast<int>((792 - 712) * yResolution() / 72 + scale * row + scale / 2.0); }
};

// Renders `job` (a PostScript file) on a US letter page with "pgmraw", "ppmraw" (the
// RGB rendering of png16m, as netpbm) or "pamcmyk32".
inline std::optional<Rendered> render_with_ghostscript(const std::string& job, const std::string& device,
                                                       const ImagePlacement& at, const std::string& out) {
    char resolution[64];
    std::snprintf(resolution, sizeof resolution, "-r%.6fx%.6f", at.xResolution(), at.yResolution());
    ProgramRun run = run_program({"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=" + device,
                                  resolution, "-dDEVICEWIDTHPOINTS=612", "-dDEVICEHEIGHTPOINTS=792", "-dFIXEDMEDIA",
                                  "-sOutputFile=" + out, job},
                                 {});
    if (run.exit_code != 0) {
        ADD_FAILURE() << "gs: " << run.out << run.err;
        return std::nullopt;
    }
    std::FILE* f = std::fopen(out.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return read_netpbm(bytes);
}

// An RGB page of colour numbers weighed against the screen: every sample of one colour
// number shows one colour, different numbers different colours; black (0) prints
// black and white (15) leaves the paper; and the samples lie nearer the screen's colours
// than the negative of the page does, which is what a page printed as a negative shows.
struct ColourPageJudgement {
    int inconsistent = 0;  // samples whose colour is not that of their number's first
    int sharedColours = 0;  // pairs of numbers shown in one colour
    bool blackIsBlack = true, whiteIsPaper = true;
    double distance = 0, negativeDistance = 0;  // mean |dR| + |dG| + |dB|, of 765
};
template <class NumberAt, class ScreenColour>
ColourPageJudgement judge_colour_page(const Rendered& page, const ImagePlacement& at, NumberAt numberAt,
                                      ScreenColour screenColour) {
    ColourPageJudgement j;
    uint32_t colourOf[16] = {};
    bool seen[16] = {};
    long total = 0, negativeTotal = 0, samples = 0;
    for (int r = 0; r < at.rows; ++r)
        for (int s = 0; s < at.samples; ++s) {
            const int v = numberAt(r, s);
            if (v < 0) continue;  // not a picture sample
            int rgb[3], screen[3];
            const uint32_t want = screenColour(v);
            for (int c = 0; c < 3; ++c) {
                rgb[c] = page.at(at.x(s), at.y(r), c);
                screen[c] = static_cast<int>(want >> (16 - 8 * c) & 0xFF);
                total += std::abs(rgb[c] - screen[c]);
                negativeTotal += std::abs(255 - rgb[c] - screen[c]);
            }
            ++samples;
            const uint32_t got = static_cast<uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
            if (!seen[v]) {
                seen[v] = true;
                colourOf[v] = got;
            } else if (colourOf[v] != got) {
                ++j.inconsistent;
            }
        }
    for (int a = 0; a < 16; ++a)
        for (int b = a + 1; b < 16; ++b) j.sharedColours += seen[a] && seen[b] && colourOf[a] == colourOf[b];
    if (seen[0]) j.blackIsBlack = colourOf[0] == 0x000000;
    if (seen[15]) j.whiteIsPaper = colourOf[15] == 0xFFFFFF;
    if (samples) {
        j.distance = static_cast<double>(total) / samples;
        j.negativeDistance = static_cast<double>(negativeTotal) / samples;
    }
    return j;
}

#define EXPECT_COLOURS_AS_SHOWN(judgement, what)                                                        \
    do {                                                                                                \
        const ColourPageJudgement& j_ = (judgement);                                                    \
        EXPECT_EQ(j_.inconsistent, 0) << (what);                                                        \
        EXPECT_EQ(j_.sharedColours, 0) << (what);                                                       \
        EXPECT_TRUE(j_.blackIsBlack) << (what);                                                         \
        EXPECT_TRUE(j_.whiteIsPaper) << (what);                                                         \
        EXPECT_LT(j_.distance, j_.negativeDistance) << (what) << ": the page is nearer a negative";     \
    } while (0)
