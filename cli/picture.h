// A picture as tessarix reads it, before it goes onto the workshop's screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    enum class Kind { grey, rgb, indexed };
    Kind kind = Kind::grey;
    int width = 0, height = 0;
    uint16_t maxValue = 255;        // of grey and rgb samples; colour numbers are 0..15
    std::vector<uint16_t> samples;  // grey and indexed: one a pixel; rgb: three
    int pcxMode = -1;               // a PCX picture: the video mode the import shows it in

    int channels() const { return kind == Kind::rgb ? 3 : 1; }
    uint16_t at(int x, int y, int c = 0) const {
        return samples[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                           static_cast<std::size_t>(channels()) + static_cast<std::size_t>(c)];
    }
    // The lightness of a pixel in sample units (Rec. 601 weights for colour).
    uint32_t lightness(int x, int y) const;
};

// Pictures larger than this are refused before their pixels are read.
constexpr int max_picture_side = 16384;
constexpr uint64_t max_picture_pixels = uint64_t{1} << 26;

// Reads a PNG, PGM/PPM or PCX picture from its bytes; gives back a fault line, or ""
// when `into` holds the picture.
std::string readPicture(const std::vector<uint8_t>& bytes, Picture& into);
std::string readPng(const std::vector<uint8_t>& bytes, Picture& into);
std::string readPnm(const std::vector<uint8_t>& bytes, Picture& into);
std::string readPcx(const std::vector<uint8_t>& bytes, Picture& into);

// "" when the size may be read, else the fault.
std::string checkPictureSize(uint64_t width, uint64_t height);
