/*
 * Holds the editor's global state; resetting the remembered window values assigns only that base
 * part of drawSettings, so text and line settings survive.
 */
#include "draw/model/editor_state.h"

#include <array>

EditorState editor;
DrawSettings drawSettings;
char textEntryBuffer[100] = {};

namespace {

// Thin, Normal, Thick, Extra Thick
constexpr std::array<int, 4> line_widths = {5, 20, 35, 50};
static_assert(line_widths.size() == 4);

}  // namespace

void resetRememberedWindowValues() { static_cast<RememberedWindowValues&>(drawSettings) = RememberedWindowValues{}; }

int lineWidthValue(int index) { return line_widths[static_cast<std::size_t>(index & 3)]; }
