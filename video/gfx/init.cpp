// Starting and ending graphics: initgraph, closegraph and the work memory.
#include "platform/settings.h"
#include "video/gfx/drivers.h"
#include "video/gfx/state.h"

namespace gfx {

namespace {

using detail::state;

GetMem get_hook = nullptr;
FreeMem free_hook = nullptr;
bool block_from_hook = false;
// The work block when the program has set no hooks.
alignas(16) unsigned char own_block[detail::work_size];

vga::ColorHardware hardware_of(const driver_format::ModeRow& row) {
    using H = driver_format::Hardware;
    switch (row.hardware) {
    case H::cga4: return vga::ColorHardware::cga4;
    case H::cga2: return vga::ColorHardware::cga2;
    case H::hercules: return vga::ColorHardware::hercules;
    case H::vga: return vga::ColorHardware::vga;
    case H::ega:
        // A VGA card runs the EGA modes through its DAC as well.
        return settings::get().adapter == settings::Adapter::vga ? vga::ColorHardware::vga : vga::ColorHardware::ega;
    }
    return vga::ColorHardware::ega;
}

void fail(int* driver, int code) {
    detail::report(code);
    if (driver) *driver = code;
}

// Every setting as a fresh initgraph leaves it.
void reset_state(const driver_format::ModeRow& row, void* block) {
    auto& s = state();
    const auto hw = hardware_of(row);
    s = detail::State{};
    s.active = true;
    s.work = block;
    s.mode = {row.adapter, row.mode, row.width, row.height, row.colors, hw,
              (hw == vga::ColorHardware::ega || hw == vga::ColorHardware::vga) ? 16 : row.colors};
    s.viewport = {0, 0, row.width - 1, row.height - 1};
    s.color = row.colors - 1;
    s.fill_color = row.colors - 1;
    s.fill_pattern.fill(0xFF);
    s.user_pattern.fill(0xFF);
}

}  // namespace

void set_memory_hooks(GetMem get, FreeMem release) {
    get_hook = get;
    free_hook = release;
}

void initgraph(int* driver, int* mode, const char* /*path: drivers are registered, never searched for*/) {
    int d = driver ? *driver : DETECT, m = mode ? *mode : 0;
    if (d == DETECT) detectgraph(&d, &m);
    int error = grOk;
    const driver_format::ModeRow* row = detail::find_mode(d, m, &error);
    if (row == nullptr) {
        fail(driver, error);
        return;
    }
    closegraph();
    void* block = own_block;
    block_from_hook = get_hook != nullptr;
    if (block_from_hook) block = get_hook(detail::work_size);
    if (block == nullptr) {
        fail(driver, grNoLoadMem);
        return;
    }
    reset_state(*row, block);
    vga::Geometry g;
    g.width = row->width;
    g.height = row->height;
    g.colors = row->colors;
    g.hardware = state().mode.hardware;
    g.bios_mode = row->bios_mode;
    vga::set_mode(g);
    detail::reset_palette();
    vga::touch();
    if (driver) *driver = d;
    if (mode) *mode = m;
    state().result = grOk;
}

void closegraph() {
    auto& s = state();
    if (!s.active) return;
    // The state is reset before the block goes back, so that a hook that ends the
    // program (and closes graphics on its way out) finds graphics already closed.
    void* const work = s.work;
    const bool give_back = block_from_hook && free_hook != nullptr;
    block_from_hook = false;
    const int result = s.result;  // for graphresult; the registrations stay as well
    s = detail::State{};
    s.result = result;
    vga::set_text_mode();
    if (give_back) free_hook(work, detail::work_size);
}

}  // namespace gfx
