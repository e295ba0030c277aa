// The finished stereogram as a PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/byte_sink.h"
#include "cli/canvas.h"
#include "cli/output_kinds.h"

// On a screen canvas `screenBuffer` is the pass's result, shown as the workshop shows
// it (monochrome for the one-bit kind, with the fusion dots when asked) and the screen
// written out; off the screen, `dots` (four bits a pixel) follow the same rules of the
// 16-colour screen. The file goes to `sink`; false when it could not be made.
bool stereogramPng(uint8_t* screenBuffer, const std::vector<uint8_t>& dots, const Canvas& c, PngKind kind,
                   bool fusionDots, const ByteSink& sink);
