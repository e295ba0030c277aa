// The graphics library: the operations the program draws with, on platform/vga.
// Device drivers and stroked fonts are images held in memory and registered before
// use (their formats are described in driver_format.h and font_format.h). Every
// drawing targets video memory through the current viewport (clipped) and write mode.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {

// Driver (adapter) numbers of the detection and of initgraph.
enum : int {
    DETECT = 0, CGA = 1, MCGA = 2, EGA = 3, EGA64 = 4, EGAMONO = 5, IBM8514 = 6,
    HERCMONO = 7, ATT400 = 8, VGA = 9, PC3270 = 10,
};
// graphresult() codes.
enum : int {
    grOk = 0, grNoInitGraph = -1, grNotDetected = -2, grFileNotFound = -3,
    grInvalidDriver = -4, grNoLoadMem = -5, grInvalidMode = -10, grError = -11,
    grInvalidFont = -13, grInvalidFontNum = -14,
};
// Line styles and widths, fill styles, write modes, fonts, justification.
enum : int { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3, USERBIT_LINE = 4 };
enum : int { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum : int {
    EMPTY_FILL = 0, SOLID_FILL = 1, LINE_FILL = 2, LTSLASH_FILL = 3, SLASH_FILL = 4, BKSLASH_FILL = 5,
    LTBKSLASH_FILL = 6, HATCH_FILL = 7, XHATCH_FILL = 8, INTERLEAVE_FILL = 9, WIDE_DOT_FILL = 10,
    CLOSE_DOT_FILL = 11, USER_FILL = 12,
};
enum : int { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };
enum : int { DEFAULT_FONT = 0, TRIPLEX_FONT = 1, SMALL_FONT = 2, SANS_SERIF_FONT = 3 };
enum : int { HORIZ_DIR = 0, VERT_DIR = 1 };
enum : int { USER_CHAR_SIZE = 0 };
enum : int { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2 };
enum : int { BOTTOM_TEXT = 0, TOP_TEXT = 2 };  // vertical; CENTER_TEXT = 1 as above

struct palettetype {
    uint8_t size = 16;
    int8_t colors[16] = {};
};

// ----- set-up ------------------------------------------------------------------------
void detectgraph(int* driver, int* mode);     // adapter from QMX_ADAPTER
// A driver image (driver_format.h) is checked and its mode table copied: the result is
// the driver number (1 CGA, 2 EGAVGA, 3 HERC), or grInvalidDriver when the image is
// damaged, and then nothing is registered. A font image (font_format.h) is checked and
// kept by reference, so the caller keeps it in place while the font is in use: the
// result is the font number (TRIPLEX_FONT for "TRIP", SANS_SERIF_FONT for "SANS"), or
// grInvalidFont. The forms with a size also refuse an image longer than `size` bytes.
int registerfarbgidriver(const void* image);
int registerfarbgidriver(const void* image, std::size_t size);
int registerfarbgifont(const void* image);
int registerfarbgifont(const void* image, std::size_t size);
void initgraph(int* driver, int* mode, const char* path);
int graphresult();                            // the last result, then reset to grOk
void closegraph();                            // safe at any time, also twice
int getmaxx();
int getmaxy();
int getmaxcolor();
// Work memory: the library asks for one 4096-byte block at initgraph and gives it back
// at closegraph, through these hooks (the program serves them from its own heap).
using GetMem = void* (*)(std::size_t size);
using FreeMem = void (*)(void* block, std::size_t size);
void set_memory_hooks(GetMem get, FreeMem release);

// ----- palette -----------------------------------------------------------------------
void getpalette(palettetype* palette);
void setallpalette(const palettetype* palette);
void setpalette(int index, int color);

// ----- state -------------------------------------------------------------------------
void setviewport(int left, int top, int right, int bottom, int clip);
void clearviewport();
void cleardevice();
void setwritemode(int mode);
void setcolor(int color);
int getcolor();
void setlinestyle(int style, unsigned pattern, int thickness);
void setfillstyle(int pattern, int color);
void setfillpattern(const char* pattern8, int color);

// ----- drawing (viewport coordinates) ---------------------------------------------
void putpixel(int x, int y, int color);
int getpixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void lineto(int x, int y);
void moveto(int x, int y);
int getx();
int gety();
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void drawpoly(int count, const int* points);  // x, y pairs
void fillpoly(int count, const int* points);
void fillellipse(int x, int y, int rx, int ry);

// ----- text ------------------------------------------------------------------------
void settextstyle(int font, int direction, int charsize);
void setusercharsize(int multx, int divx, int multy, int divy);
void settextjustify(int horizontal, int vertical);
int textwidth(const char* text);
int textheight(const char* text);
void outtextxy(int x, int y, const char* text);
void outtext(const char* text);  // at the current position, which moves on

// ----- images ------------------------------------------------------------------------
// Bytes needed to save the rectangle; 0 when that would exceed 64 KB.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* image);
void putimage(int left, int top, const void* image, int op);

}  // namespace gfx
