/*
 * Keeps a picture's samples, checks its size and chooses the reader for a file from its first
 * bytes. Samples points at bytes or words, either in a block it made or inside a file's bytes, and
 * hold() sets its fields together. readPicture passes the file to the reader that matches, and for
 * a level picture then sends the result through greyAsColourNumbers. The functions that can fail
 * answer with a fault text, and "" means success.
 */
#include "cli/picture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

// The block is not cleared, so the caller has to fill all of it. The pointer handed back is for
// writing only and owns nothing; the samples keep the block alive.
uint8_t* Samples::makeBytes(std::size_t count) {
    std::shared_ptr<uint8_t[]> block(new uint8_t[count]);
    uint8_t* p = block.get();
    hold(std::move(block), p, nullptr, count);
    return p;
}

uint16_t* Samples::makeWords(std::size_t count) {
    std::shared_ptr<uint16_t[]> block(new uint16_t[count]);
    uint16_t* p = block.get();
    hold(std::move(block), nullptr, p, count);
    return p;
}

void Samples::borrow(const FileBytes& file, std::size_t at, std::size_t count) {
    hold(file.owner, file.data() + at, nullptr, count);
    // Has to follow hold(), which clears the flag.
    mapped_ = file.mapped;
}

void Samples::release(std::size_t from, std::size_t count) const {
#ifndef __EMSCRIPTEN__
    // Dropped pages of a file mapping are read from the file again, but on Linux a heap block
    // would come back as zeros, so only mapped samples go on.
    if (!mapped_ || count == 0 || from >= count_) return;
    count = std::min(count, count_ - from);
    // Whole pages round the samples: a neighbour's page that goes too only comes back.
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // With pages of 4096 bytes, samples at addresses 5000 to 5099 give start 4096 and end 8192.
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(bytes_ + from) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(bytes_ + from + count) + page - 1) / page * page;
    static_cast<void>(madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED));
#else
    static_cast<void>(from);
    static_cast<void>(count);
#endif
}

void Samples::hold(std::shared_ptr<const void> owner, const uint8_t* bytes, const uint16_t* words, std::size_t count) {
    owner_ = std::move(owner);
    bytes_ = bytes;
    words_ = words;
    count_ = count;
    mapped_ = false;
}

uint32_t Picture::lightness(int x, int y) const {
    if (kind != Kind::rgb) return at(x, y);
    // The weights add up to 1000, and 500 rounds to the nearest: red 255 alone gives (76245 + 500)
    // / 1000 = 76.
    return (299u * at(x, y, 0) + 587u * at(x, y, 1) + 114u * at(x, y, 2) + 500u) / 1000u;
}

std::string checkPictureSize(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0) return "the picture has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    // The sides are tested first, so the product is only taken of sides within the limit.
    if (width > max_picture_side || height > max_picture_side || width * height > max_picture_pixels)
        return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels; at most " + std::to_string(max_picture_side) + " on a side and " +
               std::to_string(max_picture_pixels / 1000000) + " million pixels can be read";
    return "";
}

std::string greyAsColourNumbers(Picture& p) {
    if (p.kind == Picture::Kind::indexed) return "";
    if (p.kind != Picture::Kind::grey)
        return "--level-picture needs a picture of colour numbers (a palette, a grey picture or a PCX picture), not a colour one";
    uint16_t highest = 0;
    for (std::size_t i = 0; i < p.samples.size(); ++i) highest = std::max(highest, p.samples[i]);
    // The whole picture is scanned before anything is changed, so a refused one stays as it was.
    if (highest > 15)
        return "as a level picture it uses colour number " + std::to_string(highest) + "; colour numbers stop at 15";
    Picture out;
    out.kind = Picture::Kind::indexed;
    out.width = p.width;
    out.height = p.height;
    uint8_t* n = out.samples.makeBytes(p.sampleCount());
    for (std::size_t i = 0; i < p.samples.size(); ++i) n[i] = static_cast<uint8_t>(p.samples[i]);
    p = std::move(out);
    return "";
}

std::string readPicture(const FileBytes& bytes, Picture& into, Reading reading) {
    static constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.empty()) return "the file is empty";
    std::string fault = "not a PNG, PGM, PPM, PCX, JPEG or TIFF picture";
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), png_signature, 8) == 0) fault = readPng(bytes, into, reading);
    else if (bytes.size() >= 2 && bytes[0] == 'P' && std::strchr("2356", bytes[1]) && bytes[1] != 0) fault = readPnm(bytes, into);
    else if (bytes[0] == 0x0A) fault = readPcx(bytes, into, reading);
    else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) fault = readJpeg(bytes, into);
    else if (bytes.size() >= 4 && ((bytes[0] == 'I' && bytes[1] == 'I' && (bytes[2] == 42 || bytes[2] == 43) && bytes[3] == 0) ||
                                   (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43))))
        fault = readTiff(bytes, into);
    if (fault.empty() && reading == Reading::levelPicture) fault = greyAsColourNumbers(into);
    return fault;
}
