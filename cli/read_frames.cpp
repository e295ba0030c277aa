/*
 * Turns an animated PNG or a GIF into a list of whole pictures. An animated PNG is cut into
 * chunks, and each frame is rebuilt as a still PNG in memory and handed to the ordinary PNG
 * reader. A GIF is decoded by giflib, and its frames are painted one after another on a single RGB
 * canvas that is copied after each. Both paths report trouble as a fault line, and an empty string
 * means success.
 */
#include "cli/read_frames.h"

#include <gif_lib.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "cli/files.h"

namespace {

constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, std::size_t n) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(n >> shift));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    // Computed over the type and data just appended, which is why start lies after the length.
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(n + 4));
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(crc >> shift));
}

// A view into the file's bytes, valid only as long as they are.
struct Chunk {
    std::string type;
    const uint8_t* data;
    std::size_t size;
};

// Each frame of an animated PNG as a PNG of its own (the header chunks, the frame's
// data as IDAT), read by the PNG reader.
std::string readApng(const FileBytes& bytes, std::vector<Picture>& frames, Reading reading) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t n = be32(bytes.data() + at);
        // The loop condition leaves at least 12 bytes for length, type and checksum, so the
        // subtraction cannot wrap, as a sum with a huge n might.
        if (n > bytes.size() - at - 12) return "the animated PNG is cut short";
        chunks.push_back({std::string(reinterpret_cast<const char*>(bytes.data() + at + 4), 4), bytes.data() + at + 8, n});
        at += 12 + n;
        if (chunks.back().type == "IEND") break;
    }
    // The 13 bytes are checked before the width and height are read out of them.
    if (chunks.empty() || chunks[0].type != "IHDR" || chunks[0].size != 13) return "the animated PNG has no header";
    const uint32_t width = be32(chunks[0].data), height = be32(chunks[0].data + 4);
    std::vector<uint8_t> head(png_signature, png_signature + 8);
    putChunk(head, "IHDR", chunks[0].data, 13);
    // These chunks bear on how the samples are read, so every frame's PNG gets them, in file
    // order. The animation chunks stay out, which makes each result a plain still.
    for (const Chunk& c : chunks)
        if (c.type == "PLTE" || c.type == "tRNS" || c.type == "gAMA" || c.type == "sBIT") putChunk(head, c.type.c_str(), c.data, c.size);
    std::vector<uint8_t> data;
    bool inFrame = false;
    // Closes the frame collected so far. It runs at every fcTL and once after the last chunk,
    // since nothing in the file marks a frame's end; before the first fcTL it does nothing.
    auto finish = [&]() -> std::string {
        if (!inFrame) return "";
        std::vector<uint8_t> png = head;
        putChunk(png, "IDAT", data.data(), data.size());
        putChunk(png, "IEND", nullptr, 0);
        Picture p;
        if (std::string fault = readPng(FileBytes::copyOf(std::move(png)), p, reading); !fault.empty())
            return "frame " + std::to_string(frames.size() + 1) + ": " + fault;
        frames.push_back(std::move(p));
        data.clear();
        return "";
    };
    for (const Chunk& c : chunks) {
        if (c.type == "fcTL") {
            if (std::string fault = finish(); !fault.empty()) return fault;
            if (c.size < 26) return "the animated PNG has a short frame header";
            // After the sequence number come width, height, x offset and y offset. The previous
            // frame is already in the list, so size + 1 is this frame's number.
            if (be32(c.data + 4) != width || be32(c.data + 8) != height || be32(c.data + 12) || be32(c.data + 16))
                return "frame " + std::to_string(frames.size() + 1) + " covers only part of the picture; only whole frames are read";
            inFrame = true;
        } else if (c.type == "IDAT" && inFrame) {
            data.insert(data.end(), c.data, c.data + c.size);
        } else if (c.type == "fdAT" && inFrame && c.size >= 4) {
            // The first four bytes are the sequence number; the rest continues the frame's
            // compressed stream. Chunks are joined in file order.
            data.insert(data.end(), c.data + 4, c.data + c.size);
        }
    }
    if (std::string fault = finish(); !fault.empty()) return fault;
    if (frames.empty()) return "the animated PNG has no frames";
    return "";
}

struct GifSource {
    const FileBytes* bytes;
    std::size_t at = 0;
};

// The read callback for giflib. Near the end of the file it gives fewer bytes than asked, which
// giflib takes as a failed read, and the position never passes the end.
int fromMemory(GifFileType* gif, GifByteType* out, int n) {
    auto* src = static_cast<GifSource*>(gif->UserData);
    const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(n), src->bytes->size() - src->at);
    std::memcpy(out, src->bytes->data() + src->at, k);
    src->at += k;
    return static_cast<int>(k);
}

// A GIF's frames drawn one over the other on its screen, as colour pictures.
std::string readGif(const FileBytes& bytes, std::vector<Picture>& frames) {
    GifSource source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, fromMemory, &error);
    if (!gif) return std::string("not a GIF that can be read: ") + GifErrorString(error);
    // Closes the GIF on every way out. Being declared after source, it is destroyed first, while
    // the source still exists.
    struct Close {
        GifFileType* g;
        ~Close() {
            int e = 0;
            DGifCloseFile(g, &e);
        }
    } close{gif};
    if (DGifSlurp(gif) == GIF_ERROR) return std::string("the GIF cannot be read: ") + GifErrorString(gif->Error);
    const int w = gif->SWidth, h = gif->SHeight;
    if (std::string fault = checkPictureSize(static_cast<uint64_t>(w), static_cast<uint64_t>(h)); !fault.empty()) return fault;
    // Starts black, and stays so wherever no frame paints.
    std::vector<uint8_t> screen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        const GifImageDesc& d = frame.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map) return "frame " + std::to_string(i + 1) + " of the GIF has no colours";
        GraphicsControlBlock control{};
        // Stays in force for a frame without a control block; as it is -1, no colour number equals
        // it.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int sx = d.Left + x, sy = d.Top + y;
                const int c = frame.RasterBits[static_cast<std::size_t>(y) * static_cast<std::size_t>(d.Width) + static_cast<std::size_t>(x)];
                // Skipped pixels keep what earlier frames painted there. Colour numbers beyond the
                // map must not be looked up.
                if (sx >= w || sy >= h || c == control.TransparentColor || c >= map->ColorCount) continue;
                uint8_t* px = screen.data() + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)) * 3;
                px[0] = map->Colors[c].Red;
                px[1] = map->Colors[c].Green;
                px[2] = map->Colors[c].Blue;
            }
        Picture p;
        p.kind = Picture::Kind::rgb;
        p.width = w;
        p.height = h;
        p.maxValue = 255;
        // A copy, because the next frame paints on over the same canvas.
        std::copy(screen.begin(), screen.end(), p.samples.makeBytes(screen.size()));
        frames.push_back(std::move(p));
    }
    if (frames.empty()) return "the GIF has no frames";
    return "";
}

}  // namespace

bool isAnimatedPicture(const FileBytes& bytes) {
    if (bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0) return true;
    if (bytes.size() < 8 || std::memcmp(bytes.data(), png_signature, 8) != 0) return false;
    // acTL has to come before the first IDAT, so the search ends there and a still PNG is not
    // walked to its end.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t n = be32(bytes.data() + at);
        if (std::memcmp(bytes.data() + at + 4, "acTL", 4) == 0) return true;
        if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0 || n > bytes.size() - at - 12) return false;
        at += 12 + n;
    }
    return false;
}

// Whatever is not a GIF is taken for a PNG with no look at its signature, so the file should have
// passed isAnimatedPicture. After a fault, frames may hold those read before it.
std::string readFrames(const FileBytes& bytes, std::vector<Picture>& frames, Reading reading) {
    frames.clear();
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "GIF8", 4) == 0) return readGif(bytes, frames);
    return readApng(bytes, frames, reading);
}
