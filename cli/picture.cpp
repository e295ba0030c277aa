/*
 * Keeps the sample storage that copies of a picture share, and chooses the reader for a file from
 * its first bytes. Samples live in a fresh block or inside the file's own memory; in both cases
 * one owner keeps them alive, and whichever of the two pointers is set tells whether they are 8 or
 * 16 bits wide.
 */
#include "cli/picture.h"

#include <cstring>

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

// Copies nothing: sharing the file's owner keeps its memory alive for as long as the samples are
// in use. The caller must have checked that at + count lies within the file.
void Samples::borrow(const FileBytes& file, std::size_t at, std::size_t count) {
    hold(file.owner, file.data() + at, nullptr, count);
}

void Samples::hold(std::shared_ptr<const void> owner, const uint8_t* bytes, const uint16_t* words, std::size_t count) {
    owner_ = std::move(owner);
    bytes_ = bytes;
    words_ = words;
    count_ = count;
}

uint32_t Picture::lightness(int x, int y) const {
    if (kind != Kind::rgb) return at(x, y);
    // The weights add up to 1000, so white keeps the maximum value, and 500 rounds to nearest.
    // Even 65535 * 1000 + 500 fits in 32 bits.
    return (299u * at(x, y, 0) + 587u * at(x, y, 1) + 114u * at(x, y, 2) + 500u) / 1000u;
}

std::string checkPictureSize(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0) return "the picture has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    // The sides are tested before the product, so the multiplication is reached with at most 16384
    // * 16384 and cannot overflow.
    if (width > max_picture_side || height > max_picture_side || width * height > max_picture_pixels)
        return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels; at most " + std::to_string(max_picture_side) + " on a side and " +
               std::to_string(max_picture_pixels / 1000000) + " million pixels can be read";
    return "";
}

std::string readPicture(const FileBytes& bytes, Picture& into) {
    static constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.empty()) return "the file is empty";
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), png_signature, 8) == 0) return readPng(bytes, into);
    // strchr also finds the string's terminator, so a zero second byte has to be ruled out
    // separately.
    if (bytes.size() >= 2 && bytes[0] == 'P' && std::strchr("2356", bytes[1]) && bytes[1] != 0) return readPnm(bytes, into);
    if (bytes[0] == 0x0A) return readPcx(bytes, into);
    return "not a PNG, PGM, PPM or PCX picture";
}
