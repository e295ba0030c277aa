/*
 * Turns a composed screen into an RGB PNG. write_png refuses an empty picture, unpacks the pixels
 * into one byte buffer with a table of row pointers into it, opens the file and passes it on to
 * write_rows, which runs libpng. The buffers belong to write_png, outside the frame that libpng's
 * error jump returns to.
 */
#include "platform/host/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace host {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng reports errors by longjmp; nothing with a destructor lives in this frame.
bool write_rows(std::FILE* file, const ScreenImage& image, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A later libpng error comes back through setjmp with a nonzero value and shares this clean-up
    // with a failed info allocation, where info is still null.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(const std::string& path, const ScreenImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    std::vector<png_byte> bytes(static_cast<std::size_t>(image.width) * image.height * 3);
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        png_bytep row = &bytes[static_cast<std::size_t>(y) * image.width * 3];
        rows[static_cast<std::size_t>(y)] = row;
        for (int x = 0; x < image.width; ++x) {
            uint32_t c = image.rgb[static_cast<std::size_t>(y) * image.width + x];
            // The casts keep the low 8 bits: 0x123456 gives 0x12, 0x34, 0x56.
            row[x * 3] = static_cast<png_byte>(c >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(c >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(c);
        }
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    bool ok = write_rows(file.get(), image, rows.data());
    // release() keeps the deleter from closing the file twice. fclose is checked because buffered
    // bytes may first fail to be written here.
    return std::fclose(file.release()) == 0 && ok;
}

}  // namespace host
