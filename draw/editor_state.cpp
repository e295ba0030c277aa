/*
 * Defines the globals the editor's modules share, renews the effect and polygon window values
 * among them, and looks up line widths.
 */
#include "draw/editor_state.h"

#include <array>

EditorState editor;
DrawSettings drawSettings;
char textEntryBuffer[100] = {};

namespace {

// Thin, Normal, Thick, Extra Thick
constexpr std::array<int, 4> lineWidths = {5, 20, 35, 50};
static_assert(lineWidths.size() == 4);

}  // namespace

void resetRememberedWindowValues() {
    drawSettings.effect = 2;
    drawSettings.levels = 10;
    drawSettings.direction = 2;
    drawSettings.intoScreen = 0;
    drawSettings.polygonSides = 3;
    drawSettings.polygonAngle = 0;
}

// Only the low two bits count, so index 5 gives 20.
int lineWidthValue(int index) { return lineWidths[static_cast<std::size_t>(index & 3)]; }
