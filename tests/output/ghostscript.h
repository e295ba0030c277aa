// Ghostscript as the judge of the PostScript output: renders a job into a gray or a
// CMYK picture, and tells which ink lies on one sample of the image the job draws.
#pragma once

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"

struct Rendered {
    int width = 0, height = 0, channels = 0;  // 1: gray, 4: C, M, Y, K
    std::vector<unsigned char> data;
    unsigned char at(int x, int y, int channel) const {
        return data[(static_cast<std::size_t>(y) * width + x) * channels + channel];
    }
};

// Reads the PGM (P5) or PAM (P7) picture Ghostscript wrote.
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
    if (magic == "P5") {
        r.width = std::stoi(word());
        r.height = std::stoi(word());
        word();  // maximum value
        ++at;
        r.channels = 1;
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

// Renders `job` (a PostScript file) on a US letter page with "pgmraw" or "pamcmyk32".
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
