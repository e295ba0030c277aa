// The editor's screen (boxes, cursor, object pool, fonts) open for one run of a
// benchmark, and closed after it, so that the benchmarks that follow in the same process
// find the memory of the pool and the fonts free again.
#pragma once

#include <cstdlib>

#include "bench/virtual_pc.h"
#include "core/config.h"
#include "draw/editor_commands.h"
#include "draw/model/editor_state.h"

class EditorScreen {
public:
    EditorScreen() {
        bootVirtualPc();
        mouse_set_in_use(1);  // the pointer, not the crosshair: nothing drawn over the picture
        setDefaultColorMap(editor.map, num_colors());
        if (!openEditorScreen()) std::abort();
    }
    ~EditorScreen() { closeEditorScreen(); }
    EditorScreen(const EditorScreen&) = delete;
    EditorScreen& operator=(const EditorScreen&) = delete;
};
