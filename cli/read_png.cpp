// PNG pictures through libpng, from memory: grey, grey and alpha, palette and colour, at
// every bit depth. Transparency darkens towards the background (alpha 0 is far away).
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "cli/picture.h"

namespace {

struct Source {
    const FileBytes* bytes;
    std::size_t at = 0;
    std::string fault;
};

void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (n > s->bytes->size() - s->at) {
        s->fault = "the file ends inside the picture";
        png_error(png, "short");
    }
    std::memcpy(out, s->bytes->data() + s->at, n);
    s->at += n;
}

void onError(png_structp png, png_const_charp message) {
    auto* s = static_cast<Source*>(png_get_error_ptr(png));
    if (s->fault.empty()) s->fault = std::string("damaged PNG: ") + message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Everything made between setjmp and the end lives in the caller's objects, which
// outlive a longjmp back here.
bool decode(png_structp png, png_infop info, Source& source, Picture& p, std::vector<uint8_t>& rows,
            std::vector<png_bytep>& pointers, Reading reading) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &source, readBytes);
    // The size is judged below, with a plainer fault than libpng's own limit gives.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (std::string fault = checkPictureSize(w, h); !fault.empty()) {
        source.fault = fault;
        return false;
    }
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_set_packing(png);
    } else {
        if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    const int bits = png_get_bit_depth(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);

    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    const bool palette = type == PNG_COLOR_TYPE_PALETTE;
    const bool colour = !palette && channels >= 3;
    const bool alpha = !palette && (channels == 2 || channels == 4);
    p.kind = palette ? Picture::Kind::indexed : colour ? Picture::Kind::rgb : Picture::Kind::grey;
    p.maxValue = palette ? 255 : bits == 16 ? 65535 : 255;
    const std::size_t count = p.sampleCount();
    // Bytes without alpha are the samples as libpng gives them: decoded in place.
    const bool inPlace = bits == 8 && !alpha;
    if (inPlace) {
        uint8_t* target = p.samples.makeBytes(count);
        pointers.resize(h);
        for (png_uint_32 y = 0; y < h; ++y) pointers[y] = target + rowBytes * y;
        png_read_image(png, pointers.data());
    } else {
        // Each row as libpng gives it becomes the picture's samples: a whole picture of
        // rows only where interlacing spreads a row over the passes.
        const int out = p.channels();
        uint8_t* bytesOut = bits == 16 ? nullptr : p.samples.makeBytes(count);
        uint16_t* wordsOut = bits == 16 ? p.samples.makeWords(count) : nullptr;
        const bool whole = passes > 1;
        rows.resize(whole ? rowBytes * h : rowBytes);
        if (whole) {
            pointers.resize(h);
            for (png_uint_32 y = 0; y < h; ++y) pointers[y] = rows.data() + rowBytes * y;
            png_read_image(png, pointers.data());
        }
        std::size_t i = 0;
        for (png_uint_32 y = 0; y < h; ++y) {
            const uint8_t* row = whole ? pointers[y] : rows.data();
            if (!whole) png_read_row(png, rows.data(), nullptr);
            for (png_uint_32 x = 0; x < w; ++x) {
                auto sample = [&](int c) -> uint32_t {
                    const std::size_t k = static_cast<std::size_t>(x) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c);
                    return bits == 16 ? static_cast<uint32_t>(row[2 * k] << 8 | row[2 * k + 1]) : row[k];
                };
                const uint32_t a = alpha ? sample(channels - 1) : p.maxValue;
                for (int c = 0; c < out; ++c) {
                    const uint32_t v = (sample(c) * a + p.maxValue / 2) / p.maxValue;
                    if (wordsOut) wordsOut[i++] = static_cast<uint16_t>(v);
                    else bytesOut[i++] = static_cast<uint8_t>(v);
                }
            }
        }
    }
    if (palette) {
        const uint8_t* n = p.samples.bytes();
        const uint8_t* high = std::find_if(n, n + count, [](uint8_t v) { return v > 15; });
        // More than 16 colours is what editors write for any picture: a depth map by
        // the grey of each colour, transparency darkening it as for other pictures.
        if (reading == Reading::depthMap || (reading == Reading::byKind && high != n + count)) {
            png_colorp colours = nullptr;
            int entries = 0;
            png_get_PLTE(png, info, &colours, &entries);
            png_bytep alphas = nullptr;
            int alphaCount = 0;
            if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
            uint8_t grey[256] = {};
            for (int i = 0; i < entries && i < 256; ++i) {
                const uint32_t a = i < alphaCount ? alphas[i] : 255;
                grey[i] = static_cast<uint8_t>((greyOf(colours[i].red, colours[i].green, colours[i].blue) * a + 127) / 255);
            }
            Picture g;
            g.kind = Picture::Kind::grey;
            g.width = p.width;
            g.height = p.height;
            g.maxValue = 255;
            uint8_t* out = g.samples.makeBytes(count);
            for (std::size_t i = 0; i < count; ++i) out[i] = grey[n[i]];
            p = std::move(g);
        } else if (high != n + count) {
            source.fault = "palette picture uses colour number " + std::to_string(*high) + "; colour numbers stop at 15";
            return false;
        }
    }
    // The rest of the file is not read: a stream that goes on after the picture (data
    // past its end, chunks after it) costs nothing.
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
    Source source{&bytes, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning);
    if (!png) return "not enough memory to read the picture";
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> rows;
    std::vector<png_bytep> pointers;
    Picture work;
    const bool ok = info && decode(png, info, source, work, rows, pointers, reading);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) return source.fault.empty() ? "damaged PNG" : source.fault;
    into = std::move(work);
    return "";
}
