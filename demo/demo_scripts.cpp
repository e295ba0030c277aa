// The three demonstration scripts and the quit sequence, built at compile time from
// shared sequences (the opening, the way out, the runs of one key). Key steps hand over
// event codes; points are given in a 640 x 480 space and scaled to the screen.
#include "demo/demo_scripts.h"

#include <algorithm>
#include <array>

#include "ui/input.h"

namespace {

// A script is whole when only its last step ends it and every type is known.
template <std::size_t N>
constexpr bool wellFormed(const std::array<DemoStep, N>& steps) {
    for (std::size_t i = 0; i < N; ++i) {
        const int16_t t = steps[i].type;
        if (t < step_end || t > step_skip_unless_colours) return false;
        if ((t == step_end) != (i + 1 == N)) return false;
    }
    return true;
}

// ----- single steps and runs -------------------------------------------------------------
template <std::size_t N>
using Steps = std::array<DemoStep, N>;

constexpr Steps<1> step(int16_t type, int16_t delay, int16_t arg1 = 0, int16_t arg2 = 0) {
    return {{{type, delay, arg1, arg2}}};
}
constexpr Steps<1> key(int16_t delay, int code) { return step(step_key, delay, static_cast<int16_t>(code)); }
constexpr Steps<1> point(int16_t delay, int16_t x, int16_t y) { return step(step_point, delay, x, y); }
constexpr Steps<1> colour(int16_t delay, int16_t level) { return step(step_colour, delay, level); }
constexpr Steps<1> tool(int16_t delay, int16_t cell) { return step(step_tool, delay, cell); }
constexpr Steps<1> skipIfColours(int16_t colours, int16_t steps) { return step(step_skip_if_colours, 0, colours, steps); }
constexpr Steps<1> skipUnlessColours(int16_t colours, int16_t steps) {
    return step(step_skip_unless_colours, 0, colours, steps);
}

// The steps of all the parts, one after another.
template <std::size_t... N>
constexpr Steps<(N + ...)> join(const Steps<N>&... parts) {
    Steps<(N + ...)> out{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
    return out;
}

// The same key `Count` times.
template <std::size_t Count>
constexpr Steps<Count> keys(int16_t delay, int code) {
    Steps<Count> out{};
    out.fill(key(delay, code)[0]);
    return out;
}

// Characters typed one by one.
template <std::size_t N>
constexpr Steps<N - 1> typed(int16_t delay, const char (&text)[N]) {
    Steps<N - 1> out{};
    for (std::size_t i = 0; i + 1 < N; ++i) out[i] = key(delay, text[i])[0];
    return out;
}

// ----- the sequences the scripts share ---------------------------------------------------
// The help text (Esc there quits); the File Menu shown at "Output Options" and closed;
// then the user sets the output options.
constexpr auto opening = join(step(step_help_or_quit, 1, 7), key(18, KEY_ESC), keys<4>(6, KEY_DOWN),
                              key(6, KEY_ESC), step(step_output_options, 0));

// "Exit - Make Tessarix" from the File Menu, and No to saving.
constexpr auto makeAndLeave(int16_t delay) {
    return join(key(18, KEY_ESC), keys<7>(delay, KEY_DOWN), key(delay, KEY_ENTER), key(delay, KEY_TAB),
                key(delay, KEY_ENTER), step(step_end, 0));
}

// The colour cell of a level that depends on the number of colours (3, 4 or 16).
constexpr auto colourByColours(int16_t delay, int16_t on3, int16_t on4, int16_t on16) {
    return join(skipUnlessColours(3, 1), colour(delay, on3), skipUnlessColours(4, 1), colour(delay, on4),
                skipUnlessColours(16, 1), colour(delay, on16));
}

// The 3D effect window closed from its levels field: six Tabs to "Into screen", Enter
// on it, Tab to "Okay", Enter.
constexpr auto effectIntoScreen(int16_t enterDelay) {
    return join(keys<6>(3, KEY_TAB), key(enterDelay, KEY_ENTER), key(3, KEY_TAB), key(enterDelay, KEY_ENTER));
}

// A clone selected at (x, y): its 3D effect as remembered, and one step smaller.
constexpr auto shrinkClone(int16_t x, int16_t y) {
    return join(point(1, x, y), key(1, KEY_F7), key(1, KEY_ENTER), key(1, '-'), key(1, KEY_ENTER));
}

// ----- the scripts -----------------------------------------------------------------------
constexpr auto demo1 = join(
    opening,
    // The colour map options, by the number of colours.
    key(3, KEY_F9), keys<5>(3, KEY_TAB), skipIfColours(16, 1), key(3, KEY_TAB), key(3, KEY_ENTER),
    keys<2>(3, KEY_TAB), skipUnlessColours(16, 1), keys<3>(3, KEY_TAB), key(3, KEY_ENTER),
    // Level -1, then the Freehand tool: a jagged outline, closed on its first point.
    colourByColours(6, -1, 1, -1), tool(1, 3),
    join(
        point(1, 152, 48), point(1, 220, 85), point(1, 260, 30), point(1, 300, 85),
        point(1, 340, 30), point(1, 380, 85), point(1, 424, 30), point(1, 468, 85),
        point(1, 520, 30), point(1, 530, 85), point(1, 580, 90), point(1, 550, 160),
        point(1, 615, 190), point(1, 555, 225), point(1, 615, 260), point(1, 555, 300),
        point(1, 610, 330), point(1, 540, 360), point(1, 570, 410), point(1, 500, 390),
        point(1, 490, 460), point(1, 456, 420), point(1, 422, 460), point(1, 388, 420),
        point(1, 354, 460), point(1, 320, 420), point(1, 286, 460), point(1, 252, 420),
        point(1, 220, 460), point(1, 200, 390), point(1, 160, 400), point(1, 170, 350),
        point(1, 120, 350), point(1, 150, 310), point(1, 110, 280), point(1, 150, 240),
        point(1, 110, 200), point(1, 150, 160), point(1, 120, 95), point(1, 160, 100),
        point(1, 152, 48)),
    // Selected; with 16 colours a Pyramid of 6 levels into the screen.
    tool(3, 6), point(3, 320, 240), skipUnlessColours(16, 16), key(3, KEY_F7), key(3, KEY_HOME),
    keys<2>(3, KEY_DOWN), keys<2>(3, KEY_BACKSPACE), key(3, '6'), effectIntoScreen(3),
    // Text size 10 (Home, nine times Down in the size list).
    key(6, KEY_F8), key(6, KEY_HOME), keys<9>(2, KEY_DOWN), key(2, KEY_ENTER),
    // The Text tool at level 1 (0 or 2 with fewer colours): the product word over two lines.
    tool(6, 4), colourByColours(6, 0, 2, 1), point(6, 175, 175), typed(3, "Tessa"), key(3, KEY_ENTER),
    typed(3, " rix"), key(3, KEY_ESC),
    makeAndLeave(6));
static_assert(demo1.size() == 134);
static_assert(wellFormed(demo1));

// A row of nine clones to the right.
constexpr auto cloneRow = keys<9>(1, KEY_F4);

constexpr auto demo2 = join(
    opening,
    // The colour map options; then the Extra Thick line width in the text and line settings.
    key(3, KEY_F9), keys<4>(3, KEY_TAB), key(3, KEY_ENTER), keys<6>(3, KEY_TAB), key(3, KEY_ENTER),
    key(3, KEY_F8), keys<9>(3, KEY_TAB), key(3, KEY_ENTER), keys<3>(3, KEY_TAB), key(3, KEY_ENTER),
    // A line at level 1, selected and given a 3D effect of 5 levels.
    colour(1, 1), tool(1, 5), point(1, 120, 20), point(1, 120, 160), tool(1, 6), point(1, 120, 90), key(1, KEY_F7),
    key(1, KEY_UP), keys<2>(1, KEY_BACKSPACE), key(1, '5'), keys<3>(3, KEY_TAB), key(1, KEY_ENTER),
    keys<4>(3, KEY_TAB), key(1, KEY_ENTER),
    // Three rows of clones (the last row begun with a single one), at level 0.
    colour(1, 0), cloneRow, point(1, 120, 90), key(1, KEY_F5), cloneRow, point(1, 120, 235), key(1, KEY_F5),
    cloneRow,
    // Each clone in turn: its 3D effect turned into the screen (the first time; then as
    // remembered), and one step smaller.
    point(1, 170, 90), key(1, KEY_F7), effectIntoScreen(1), key(1, '-'), key(1, KEY_ENTER),
    shrinkClone(270, 90), shrinkClone(370, 90), shrinkClone(470, 90), shrinkClone(570, 90),
    shrinkClone(120, 235), shrinkClone(220, 235), shrinkClone(320, 235), shrinkClone(420, 235),
    shrinkClone(520, 235), shrinkClone(170, 380), shrinkClone(270, 380), shrinkClone(370, 380),
    shrinkClone(470, 380), shrinkClone(570, 380),
    makeAndLeave(3));
static_assert(demo2.size() == 183);
static_assert(wellFormed(demo2));

// A hexagon from (x1, y1) to (x2, y2), selected at (sx, sy) and given the effect last
// used, then cloned downward.
constexpr auto hexagonLikeTheLast(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t sx, int16_t sy) {
    return join(tool(1, 2), point(1, x1, y1), point(1, x2, y2), key(1, KEY_ENTER), tool(1, 6), point(1, sx, sy),
                key(1, KEY_F7), key(1, KEY_ENTER), key(1, KEY_F5));
}

constexpr auto demo3 = join(
    opening,
    // The colour map options, by the number of colours.
    key(3, KEY_F9), keys<4>(3, KEY_TAB), skipUnlessColours(3, 1), key(3, KEY_TAB), key(3, KEY_ENTER),
    keys<2>(3, KEY_TAB), skipIfColours(3, 1), keys<4>(3, KEY_TAB), key(3, KEY_ENTER),
    // A large ellipse at level -1; with 16 colours a Dome of 6 levels into the screen.
    colour(1, -1), tool(1, 0), point(1, 144, 32), point(1, 560, 448), skipUnlessColours(16, 16), tool(1, 6),
    point(1, 320, 240), key(1, KEY_F7), key(1, KEY_UP), keys<2>(1, KEY_BACKSPACE), key(1, '6'), effectIntoScreen(1),
    // A hexagon at level 0 with its own 3D effect, cloned twice downward.
    tool(1, 2), colour(1, 0), point(1, 288, 42), point(1, 416, 189), keys<2>(1, KEY_BACKSPACE), key(1, '6'),
    key(1, KEY_ENTER), tool(1, 6), point(1, 352, 112), key(1, KEY_F7), key(1, KEY_HOME), key(1, KEY_DOWN),
    skipIfColours(16, 1), key(1, KEY_DOWN), keys<2>(1, KEY_BACKSPACE), key(1, '6'), keys<5>(3, KEY_TAB),
    key(1, KEY_ENTER), keys<2>(3, KEY_TAB), key(1, KEY_ENTER), keys<2>(1, KEY_F5),
    // Two more hexagons beside it, each with the same effect and cloned downward.
    hexagonLikeTheLast(192, 106, 320, 253, 261, 176), hexagonLikeTheLast(384, 106, 512, 253, 453, 176),
    // The middle clone: a Pyramid of as many levels as the mode has colours, then grown a step.
    point(1, 352, 240), key(1, KEY_F7), key(1, KEY_HOME), keys<2>(1, KEY_DOWN), keys<2>(1, KEY_BACKSPACE),
    skipUnlessColours(3, 1), key(1, '8'), skipUnlessColours(4, 2), typed(1, "12"), skipUnlessColours(16, 2),
    typed(1, "16"), effectIntoScreen(1), skipIfColours(16, 2), key(1, '+'), key(1, KEY_ENTER),
    makeAndLeave(3));
static_assert(demo3.size() == 131);
static_assert(wellFormed(demo3));

// Esc, PgDn, Enter in the editor: its File Menu's last item.
constexpr auto quit = join(key(1, KEY_ESC), key(3, KEY_PGDN), key(3, KEY_ENTER), step(step_end, 0));
static_assert(quit.size() == 4);
static_assert(wellFormed(quit));

template <std::size_t N>
constexpr DemoScript scriptOf(const std::array<DemoStep, N>& steps) {
    return {steps.data(), static_cast<int>(N)};
}

}  // namespace

DemoScript drawingDemoScript(int number) {
    // demonstration 1, 2, 3
    static constexpr std::array<DemoScript, 3> scripts = {scriptOf(demo1), scriptOf(demo2), scriptOf(demo3)};
    if (number < 1 || number > static_cast<int>(scripts.size())) return {nullptr, 0};
    return scripts[static_cast<std::size_t>(number - 1)];
}

DemoScript quitSequence() { return scriptOf(quit); }
