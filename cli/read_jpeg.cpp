// JPEG depth maps through libjpeg-turbo, from memory: grey stays grey, colour comes as
// red, green and blue.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <vector>

#include "cli/picture.h"

namespace {

struct ErrorManager {
    // Must stay the first member: onError casts libjpeg's pointer to it back to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg does not expect this call to return. The message is formatted before the jump, while the
// error's details are at hand.
[[noreturn]] void onError(j_common_ptr info) {
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->back, 1);
}

// Drops warnings and traces, so damage that libjpeg can work around does not stop the picture.
void onMessage(j_common_ptr, int) {}

// Everything that outlives a longjmp lives in the caller's objects.
bool decode(jpeg_decompress_struct& d, ErrorManager& e, const FileBytes& bytes, Picture& p, std::string& fault,
            std::vector<JSAMPROW>& rows) {
    // Gives 0 when first passed and 1 when onError jumps back, so it must come before any libjpeg
    // call that can fail.
    if (setjmp(e.back)) {
        fault = std::string("damaged JPEG: ") + e.message;
        return false;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d, TRUE);
    if (std::string f = checkPictureSize(d.image_width, d.image_height); !f.empty()) {
        fault = f;
        return false;
    }
    const bool grey = d.jpeg_color_space == JCS_GRAYSCALE;
    if (!grey && d.jpeg_color_space != JCS_YCbCr && d.jpeg_color_space != JCS_RGB) {
        fault = "a JPEG picture in CMYK cannot be read; save it in RGB or grey";
        return false;
    }
    // Set after the header is read, which fills in defaults, and before decompression starts.
    d.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&d);
    p.kind = grey ? Picture::Kind::grey : Picture::Kind::rgb;
    p.width = static_cast<int>(d.output_width);
    p.height = static_cast<int>(d.output_height);
    p.maxValue = 255;
    uint8_t* out = p.samples.makeBytes(p.sampleCount());
    const std::size_t stride = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.channels());
    rows.resize(d.output_height);
    for (JDIMENSION y = 0; y < d.output_height; ++y) rows[y] = out + stride * y;
    // One call may deliver fewer rows than asked for; output_scanline tells how far it got.
    while (d.output_scanline < d.output_height)
        jpeg_read_scanlines(&d, rows.data() + d.output_scanline, d.output_height - d.output_scanline);
    // What follows the picture is not read.
    jpeg_abort_decompress(&d);
    return true;
}

}  // namespace

std::string readJpeg(const FileBytes& bytes, Picture& into) {
    jpeg_decompress_struct d{};
    ErrorManager e{};
    d.err = jpeg_std_error(&e.base);
    e.base.error_exit = onError;
    e.base.emit_message = onMessage;
    Picture p;
    std::string fault;
    std::vector<JSAMPROW> rows;
    const bool ok = decode(d, e, bytes, p, fault, rows);
    // Runs after success and failure alike, and into is touched only on success.
    jpeg_destroy_decompress(&d);
    if (!ok) return fault;
    into = std::move(p);
    return "";
}
