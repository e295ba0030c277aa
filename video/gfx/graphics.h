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
// Starts `mode` of a registered driver serving adapter `driver` (DETECT: detectgraph's
// choice), with the default palette, the whole screen as viewport with clipping, colour
// and solid fill in the highest colour, solid thin lines, copy mode, the bitmap font at
// size 1 justified left and top, and the current position at (0, 0). On failure
// graphresult() and *driver give grInvalidDriver, grInvalidMode or grNoLoadMem. The
// path is ignored: drivers are registered, never searched for.
void initgraph(int* driver, int* mode, const char* path);
int graphresult();                            // the latest error, then reset to grOk
void closegraph();                            // back to text mode; safe at any time, also twice
int getmaxx();
int getmaxy();
int getmaxcolor();
// Work memory: the library asks for one 4096-byte block at initgraph and gives it back
// at closegraph, through these hooks (the program serves them from its own heap).
using GetMem = void* (*)(std::size_t size);
using FreeMem = void (*)(void* block, std::size_t size);
void set_memory_hooks(GetMem get, FreeMem release);

// ----- palette -----------------------------------------------------------------------
// 16 entries on EGA and VGA colour hardware (palette register values: 6-bit rgbRGB
// colours, or on VGA the DAC entries they select), else one per colour, given as
// standard colour numbers 0..15. setallpalette leaves entries of -1 alone.
void getpalette(palettetype* palette);
void setallpalette(const palettetype* palette);
void setpalette(int index, int color);

// ----- state -------------------------------------------------------------------------
// Invalid arguments leave the setting alone and make graphresult() report grError.
void setviewport(int left, int top, int right, int bottom, int clip);  // moves to (0, 0)
void clearviewport();  // colour 0, current position to (0, 0)
void cleardevice();    // the whole screen; the viewport stays
void setwritemode(int mode);  // COPY_PUT or XOR_PUT, for line, lineto, rectangle, drawpoly
void setcolor(int color);
int getcolor();
// The line pattern's bit 15 is the first pixel of each line, one bit per step along it.
void setlinestyle(int style, unsigned pattern, int thickness);
// Fill patterns are 8 rows, bit 7 the left pixel, anchored to the screen (pixel (x, y)
// uses bit x & 7 of row y & 7): set bits take the fill colour, clear bits colour 0.
void setfillstyle(int pattern, int color);
void setfillpattern(const char* pattern8, int color);

// ----- drawing (viewport coordinates) ---------------------------------------------
// Lines include both ends, one pixel per step along the longer axis (three across when
// thick). fillpoly fills the pixels whose centres lie inside the polygon by the even-odd
// rule, a centre on an edge counting only on the polygon's left or top side (so that
// polygons sharing an edge leave neither gap nor overlap), then draws the closed
// outline. fillellipse covers the pixels with x² ry² + y² rx² <= rx² ry² about the
// centre: those next to an uncovered pixel are its outline, in the drawing colour and
// line thickness (solid, as arcs are), the rest take the fill style. Fills ignore the
// write mode.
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
// DEFAULT_FONT is the 8 x 8 bitmap font (code page 437) magnified 1..10 times; only its
// ink is drawn. A stroked font at size n has capitals 8·n pixels high; USER_CHAR_SIZE
// scales the design size by multx / divx and multy / divy instead. textwidth is the sum
// of the characters' advances; textheight is 8 · size for the bitmap font and the height
// of the capitals (top to baseline) for a stroked font. Justification places that box
// about the point: LEFT_TEXT / TOP_TEXT start it there, CENTER_TEXT puts the point at
// its middle (half its size, rounded down, from its start), RIGHT_TEXT / BOTTOM_TEXT
// end it just before the point (a stroked font's baseline then lies on it). VERT_DIR
// turns the text a quarter counter-clockwise: it reads upwards.
void settextstyle(int font, int direction, int charsize);
void setusercharsize(int multx, int divx, int multy, int divy);
void settextjustify(int horizontal, int vertical);
int textwidth(const char* text);
int textheight(const char* text);
void outtextxy(int x, int y, const char* text);
void outtext(const char* text);  // at the current position, which moves on
// Thick text, an addition of this library: what outtextxy(x + i, y + j, text) draws for
// every i in 0..width-1 and every j in top..bottom, each pixel set once; and the box,
// relative to (x, y), of the pixels it sets where nothing clips them (false: none).
void draw_brushed_text(int x, int y, const char* text, int width, int top, int bottom);
bool brushed_text_box(const char* text, int width, int top, int bottom, int* left, int* top_out, int* right, int* bottom_out);

// ----- images ------------------------------------------------------------------------
// Bytes needed to save the rectangle, as the classic adapters need them: 6 + rows ×
// (4 planes × (w + 7) / 8 on EGA and VGA modes, (2w + 7) / 8 on CGA four-colour,
// (w + 7) / 8 on two colours); 0 when that would exceed 65535.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* image);
// COPY_PUT, XOR_PUT, OR_PUT, AND_PUT or NOT_PUT; clipped to the viewport.
void putimage(int left, int top, const void* image, int op);

}  // namespace gfx
