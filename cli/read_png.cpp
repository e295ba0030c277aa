// PNG pictures through libpng, from memory: grey, grey and alpha, palette and colour, at
// every bit depth. Transparency darkens towards the background (alpha 0 is far away).
// The file is fed to libpng's progressive reader a block at a time and no further than
// the picture's last row: whatever follows (data past the end of the compressed
// stream, chunks after it) is never read.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "cli/picture.h"

namespace {

struct Decoder {
    Reading reading = Reading::byKind;
    std::string fault;
    Picture p;
    png_uint_32 w = 0, h = 0;
    int channels = 0, bits = 0, passes = 1, lastPass = 0;
    std::size_t rowBytes = 0;
    bool palette = false, alpha = false, inPlace = false;
    std::vector<uint8_t> rows;  // interlaced: the picture as libpng gives it
    uint8_t* bytesOut = nullptr;
    uint16_t* wordsOut = nullptr;
    bool finished = false;      // every row has been given
    uint8_t paletteGrey[256] = {};  // the grey of each palette colour, darkened by its alpha
};

void onError(png_structp png, png_const_charp message) {
    auto* d = static_cast<Decoder*>(png_get_error_ptr(png));
    if (d->fault.empty()) d->fault = std::string("damaged PNG: ") + message;
    png_longjmp(png, 1);
}

// Swallows warnings, which libpng would otherwise print to stderr.
void onWarning(png_structp, png_const_charp) {}

void fail(png_structp png, Decoder& d, const std::string& fault) {
    d.fault = fault;
    png_error(png, "refused");
}

void onInfo(png_structp png, png_infop info) {
    auto& d = *static_cast<Decoder*>(png_get_progressive_ptr(png));
    // Image data that goes on after the picture's stream brings libpng back here.
    if (d.w) return;
    d.w = png_get_image_width(png, info);
    d.h = png_get_image_height(png, info);
    if (std::string fault = checkPictureSize(d.w, d.h); !fault.empty()) fail(png, d, fault);
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_set_packing(png);
    } else {
        if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    }
    d.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    d.channels = png_get_channels(png, info);
    d.bits = png_get_bit_depth(png, info);
    d.rowBytes = png_get_rowbytes(png, info);
    Picture& p = d.p;
    p.width = static_cast<int>(d.w);
    p.height = static_cast<int>(d.h);
    d.palette = type == PNG_COLOR_TYPE_PALETTE;
    if (d.palette) {
        png_colorp colours = nullptr;
        int entries = 0;
        png_get_PLTE(png, info, &colours, &entries);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
        for (int i = 0; i < entries && i < 256; ++i) {
            const uint32_t a = i < alphaCount ? alphas[i] : 255;
            d.paletteGrey[i] = static_cast<uint8_t>((greyOf(colours[i].red, colours[i].green, colours[i].blue) * a + 127) / 255);
        }
    }
    const bool colour = !d.palette && d.channels >= 3;
    d.alpha = !d.palette && (d.channels == 2 || d.channels == 4);
    p.kind = d.palette ? Picture::Kind::indexed : colour ? Picture::Kind::rgb : Picture::Kind::grey;
    p.maxValue = d.palette ? 255 : d.bits == 16 ? 65535 : 255;
    // Bytes without alpha are the samples as libpng gives them.
    d.inPlace = d.bits == 8 && !d.alpha;
    if (d.bits == 16) d.wordsOut = p.samples.makeWords(p.sampleCount());
    else d.bytesOut = p.samples.makeBytes(p.sampleCount());
    if (d.passes > 1) {
        d.rows.assign(d.rowBytes * d.h, 0);
        for (int pass = 0; pass < 7; ++pass)
            if (PNG_PASS_COLS(d.w, pass) > 0 && PNG_PASS_ROWS(d.h, pass) > 0) d.lastPass = pass;
    }
}

// A row as libpng gives it into the picture's samples.
void takeRow(Decoder& d, png_uint_32 y, const uint8_t* row) {
    const std::size_t out = static_cast<std::size_t>(d.p.channels());
    const std::size_t start = static_cast<std::size_t>(y) * d.w * out;
    if (d.inPlace) {
        std::memcpy(d.bytesOut + start, row, d.w * out);
        return;
    }
    const uint32_t max = d.p.maxValue;
    std::size_t i = start;
    for (png_uint_32 x = 0; x < d.w; ++x) {
        auto sample = [&](int c) -> uint32_t {
            const std::size_t k = static_cast<std::size_t>(x) * static_cast<std::size_t>(d.channels) + static_cast<std::size_t>(c);
            return d.bits == 16 ? static_cast<uint32_t>(row[2 * k] << 8 | row[2 * k + 1]) : row[k];
        };
        const uint32_t a = d.alpha ? sample(d.channels - 1) : max;
        for (std::size_t c = 0; c < out; ++c) {
            const uint32_t v = (sample(static_cast<int>(c)) * a + max / 2) / max;
            if (d.wordsOut) d.wordsOut[i++] = static_cast<uint16_t>(v);
            else d.bytesOut[i++] = static_cast<uint8_t>(v);
        }
    }
}

void onRow(png_structp png, png_bytep row, png_uint_32 y, int pass) {
    auto& d = *static_cast<Decoder*>(png_get_progressive_ptr(png));
    if (y >= d.h) return;
    if (d.passes > 1) {
        // Interlaced: each pass refines the rows of the whole picture.
        if (row) png_progressive_combine_row(png, d.rows.data() + d.rowBytes * y, row);
        if (pass == d.lastPass && y == d.h - 1) d.finished = true;
        return;
    }
    if (row) takeRow(d, y, row);
    if (y == d.h - 1) d.finished = true;
}

void onEnd(png_structp png, png_infop) { static_cast<Decoder*>(png_get_progressive_ptr(png))->finished = true; }

// Everything made between setjmp and the end lives in the caller's objects, which
// outlive a longjmp back here.
bool feed(png_structp png, png_infop info, const FileBytes& bytes, Decoder& d) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_progressive_read_fn(png, &d, onInfo, onRow, onEnd);
    // The size is judged in onInfo, with a plainer fault than libpng's own limit gives.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    constexpr std::size_t block = 65536;
    for (std::size_t at = 0; at < bytes.size() && !d.finished; at += block)
        png_process_data(png, info, const_cast<png_bytep>(bytes.data() + at), std::min(block, bytes.size() - at));
    return true;
}

}  // namespace

std::string readPng(const FileBytes& bytes, Picture& into, Reading reading) {
    // The size first, from the header chunk that must come first, so that a header that
    // claims a huge picture is refused before anything else is read.
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        auto be32 = [&](std::size_t at) {
            return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
        };
        if (std::string fault = checkPictureSize(be32(16), be32(20)); !fault.empty()) return fault;
    }
    Decoder d;
    d.reading = reading;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, onError, onWarning);
    if (!png) return "not enough memory to read the picture";
    png_infop info = png_create_info_struct(png);
    const bool fed = info && feed(png, info, bytes, d);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    // What libpng finds wrong after the last row (in the rest of the block it was given)
    // is no fault of the picture.
    if (!fed && !d.finished) return d.fault.empty() ? "damaged PNG" : d.fault;
    if (!d.finished) return "damaged PNG: the file ends inside the picture";
    Picture& p = d.p;
    if (d.passes > 1)
        for (png_uint_32 y = 0; y < d.h; ++y) takeRow(d, y, d.rows.data() + d.rowBytes * y);
    if (d.palette) {
        const std::size_t count = p.sampleCount();
        const uint8_t* n = p.samples.bytes();
        const uint8_t* high = std::find_if(n, n + count, [](uint8_t v) { return v > 15; });
        // More than 16 colours is what editors write for any picture: a depth map by
        // the grey of each colour, transparency darkening it as for other pictures.
        if (reading == Reading::depthMap || (reading == Reading::byKind && high != n + count)) {
            Picture g;
            g.kind = Picture::Kind::grey;
            g.width = p.width;
            g.height = p.height;
            g.maxValue = 255;
            uint8_t* out = g.samples.makeBytes(count);
            for (std::size_t i = 0; i < count; ++i) out[i] = d.paletteGrey[n[i]];
            p = std::move(g);
        } else if (high != n + count) {
            return "palette picture uses colour number " + std::to_string(*high) + "; colour numbers stop at 15";
        }
    }
    into = std::move(p);
    return "";
}
