// A picture as tessarix reads it, before it goes onto the workshop's screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/files.h"

// The samples of a picture, shared by its copies and never changed once made: a byte a
// sample where the values fit (most depth maps, every colour number), read in place
// from the file where its layout allows, and 16 bits otherwise.
class Samples {
public:
    // A fresh block of `count` samples for the caller to fill before the picture is
    // shared; its contents are undefined until then.
    uint8_t* makeBytes(std::size_t count);
    uint16_t* makeWords(std::size_t count);
    // Samples that lie in `file` from `at` on.
    void borrow(const FileBytes& file, std::size_t at, std::size_t count);
    // Samples from..from + count are not needed for a while: where they lie in a mapped
    // file, its pages leave memory (and come back from the file when read again).
    void release(std::size_t from, std::size_t count) const;

    bool wide() const { return words_ != nullptr; }
    std::size_t size() const { return count_; }
    const uint8_t* bytes() const { return bytes_; }   // when not wide
    const uint16_t* words() const { return words_; }  // when wide
    uint16_t operator[](std::size_t i) const { return words_ ? words_[i] : bytes_[i]; }

private:
    // The samples as bytes or as words (the other null); owner keeps them alive.
    void hold(std::shared_ptr<const void> owner, const uint8_t* bytes, const uint16_t* words, std::size_t count);

    std::shared_ptr<const void> owner_;
    const uint8_t* bytes_ = nullptr;
    const uint16_t* words_ = nullptr;
    std::size_t count_ = 0;
    bool mapped_ = false;
};

struct Picture {
    enum class Kind { grey, rgb, indexed };
    Kind kind = Kind::grey;
    int width = 0, height = 0;
    uint16_t maxValue = 255;        // of grey and rgb samples; colour numbers are 0..15
    Samples samples;                // grey and indexed: one a pixel; rgb: three
    int pcxMode = -1;               // a PCX picture: the video mode the import shows it in

    int channels() const { return kind == Kind::rgb ? 3 : 1; }
    std::size_t sampleCount() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels());
    }
    uint16_t at(int x, int y, int c = 0) const {
        return samples[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                           static_cast<std::size_t>(channels()) + static_cast<std::size_t>(c)];
    }
    // The lightness of a pixel in sample units (Rec. 601 weights for colour).
    uint32_t lightness(int x, int y) const;
};

// Pictures larger than this are refused before their pixels are read.
constexpr int max_picture_side = 16384;
constexpr uint64_t max_picture_pixels = uint64_t{1} << 28;  // 16384 x 16384

// How a picture is taken: by its kind (a palette of up to 16 colours and the
// workshop's PCX kinds are level pictures, everything else a depth map), or forced.
enum class Reading { byKind = -1, depthMap = 0, levelPicture = 1 };

// Reads a PNG, PGM/PPM, PCX, JPEG or TIFF picture from its bytes; gives back a fault
// line, or "" when `into` holds the picture.
std::string readPicture(const FileBytes& bytes, Picture& into, Reading reading = Reading::byKind);
std::string readPng(const FileBytes& bytes, Picture& into, Reading reading);
std::string readPnm(const FileBytes& bytes, Picture& into);
std::string readPcx(const FileBytes& bytes, Picture& into, Reading reading);
std::string readJpeg(const FileBytes& bytes, Picture& into);
std::string readTiff(const FileBytes& bytes, Picture& into);

// Colour numbers 0..15 out of a grey picture (--level-picture); "" or the fault.
std::string greyAsColourNumbers(Picture& p);

// The grey (Rec. 601 lightness) of a colour, 0..255.
inline uint8_t greyOf(uint32_t r, uint32_t g, uint32_t b) { return static_cast<uint8_t>((299u * r + 587u * g + 114u * b + 500u) / 1000u); }

// "" when the size may be read, else the fault.
std::string checkPictureSize(uint64_t width, uint64_t height);
