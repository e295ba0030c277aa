// Where a picture is converted: on one of the workshop's screens, or (for PNG) off the
// screen at the picture's own size, and with which strip width.
#pragma once

#include <optional>
#include <string>

#include "cli/picture.h"

// An off-screen canvas is at most this large; a larger picture is made smaller to fit.
constexpr int max_canvas_width = 3200;  // 40 strips of 80 pixels
constexpr int max_canvas_height = 2400;

struct Canvas {
    int mode = -1;          // row of the video mode table; -1: off the screen
    int adapter = 9;        // the adapter that shows the mode (the VGA, or the Hercules card)
    int width = 0, height = 0;  // the converted region: a whole number of strips
    int stripWidth = 0;
    int pictureX = 0, pictureY = 0, pictureWidth = 0, pictureHeight = 0;  // the picture in it
    int outputWidth = 0;    // of a PNG: the region without the strip's padding on the right
};

// The workshop's screen of that size (a row of the video mode table), or -1; `colours`
// gets the colour numbers a picture on it may use.
int screenModeFor(int width, int height, int* colours = nullptr);

// Whether the picture is converted on one of the workshop's screens when nothing else is
// asked: it has a screen's size and colour numbers that screen shows, or it is a PCX.
bool onAWorkshopScreen(const Picture& p);

// Chooses the canvas for a picture (already at its --size). `screenOnly`: the output is
// one of the workshop's formats, whose drivers read the screen's size. strip 0 takes the
// default. "" or the fault.
std::string chooseCanvas(const Picture& p, bool screenOnly, int strip, Canvas& out);

// The picture, scaled to its place in the canvas, at the canvas's full size; the rest
// is background (sample 0, colour 0). None when the picture fills the canvas as it is.
std::optional<Picture> placedOnCanvas(const Picture& p, const Canvas& c);
