// The numbered message box, question box and wait notice.
#include "ui/messages.h"

#include <initializer_list>

#include "core/config.h"
#include "core/demo_state.h"
#include "core/internal_error.h"
#include "platform/host/host.h"
#include "ui/input.h"
#include "ui/window.h"
#include "video/pointer.h"
#include "video/video_modes.h"

namespace {

constexpr int beep_hz = 196;
constexpr int beep_ms = 100;
constexpr uint32_t demo_message_ms = 3000;
// At about 18.2 ticks a second this is roughly one and a half seconds.
constexpr uint32_t notice_ticks = 27;

// Four text lines in column 0 and the box's buttons in column 1.
struct LineBox {
    Window window;
    Label lines[4] = {make_label(), make_label(), make_label(), make_label()};
};

// The window keeps pointers to the members beside it, so a copied box would still point into the
// original; the accessors below hand out references for that reason. The empty spacer label puts
// "Okay" one place lower in its column.
struct MessageBox : LineBox {
    Label spacer = make_label();
    Button okay = make_push_button("Okay");
    MessageBox() {
        set_window_column(&window, 0, {&lines[0], &lines[1], &lines[2], &lines[3]});
        set_window_column(&window, 1, {&spacer, &okay});
        link_focus_ring({&okay});
        window.columns = 2;
        // One button fills all three roles, so Enter and Esc both end the box through it.
        window.focus = window.cancelButton = window.defaultButton = &okay;
    }
};

// The roles decide the answer: the run gives 13 for the default button (Yes), 27 for the cancel
// button and 0 for any other (No), which matches the answer_ constants.
struct QuestionBox : LineBox {
    Button yes = make_push_button("Yes");
    Button no = make_push_button("No");
    Button cancel = make_push_button("Cancel");
    QuestionBox() {
        set_window_column(&window, 0, {&lines[0], &lines[1], &lines[2], &lines[3]});
        set_window_column(&window, 1, {&yes, &no, &cancel});
        link_focus_ring({&yes, &no, &cancel});
        window.columns = 2;
        window.focus = window.defaultButton = &yes;
        window.cancelButton = &cancel;
    }
};

// There is no button and no focus, so this box is only opened and closed, never run. columns keeps
// its default of 1.
struct NoticeBox {
    Window window;
    Label lines[2] = {make_label(), make_label()};
    NoticeBox() { set_window_column(&window, 0, {&lines[0], &lines[1]}); }
};

// Built at the first use and shared by all later messages. Each kind of box has its own instance,
// so a message raised during a notice's work leaves the notice's lines alone.
MessageBox& message_box() {
    static MessageBox box;
    return box;
}

QuestionBox& question_box() {
    static QuestionBox box;
    return box;
}

NoticeBox& notice_box() {
    static NoticeBox box;
    return box;
}

// The line texts must be set before this call, because the layout is worked out from them at each
// opening. With mustSave 0 the window opens even if the screen under it cannot be saved, so the
// result is not checked.
void open_box(Window& window, int* savedFlag) {
    window_layout(&window);
    window_open(&window, ui_black(), ui_white(), ui_black(), ui_mid(), savedFlag, 0);
}

MessageHandler messageHandler = nullptr;

void beep_when_sound_on() {
    if (config.sound) host::beep(beep_hz, beep_ms);
}

}  // namespace

void set_message_handler(MessageHandler handler) { messageHandler = handler; }

void show_message(int number, int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    if (number < 0 || number >= message_count) InternalError("wdwovl", 169);
    // With a handler no window is opened: savedFlag is left untouched and the rectangle comes back
    // as all zeros.
    if (messageHandler) {
        for (int* corner : {x1, y1, x2, y2})
            if (corner) *corner = 0;  // nothing was covered
        messageHandler(number);
        return;
    }
    MessageBox& box = message_box();
    for (int i = 0; i < 4; ++i) box.lines[i].text = message_line(number, i);
    open_box(box.window, savedFlag);
    // Keys typed before the box appeared would otherwise dismiss it before it could be read.
    flush_input();
    beep_when_sound_on();
    if (demoRunning) {
        // A demonstration is not stopped by a box: it stays a while and is counted.
        ++demoMessageCount;
        host::delay_ms(demo_message_ms);
    } else {
        window_run_blinking(&box.window, nullptr, nullptr);
    }
    window_report_rect(&box.window, x1, y1, x2, y2);
    window_close(&box.window, savedFlag);
}

void show_message_with_pointer(int number, int* savedFlag) {
    mouse_show();
    show_message(number, nullptr, nullptr, nullptr, nullptr, savedFlag);
    mouse_hide();
}

// Neither the message handler nor demoRunning is consulted here, so the box is run in every case
// and the answer comes from its buttons.
int ask_question(int number, int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    if (number < 0 || number >= question_count) InternalError("wdwovl", 783);
    QuestionBox& box = question_box();
    for (int i = 0; i < 4; ++i) box.lines[i].text = question_line(number, i);
    open_box(box.window, savedFlag);
    flush_input();
    beep_when_sound_on();
    const int answer = window_run_blinking(&box.window, nullptr, nullptr);
    window_report_rect(&box.window, x1, y1, x2, y2);
    window_close(&box.window, savedFlag);
    return answer;
}

// The tick count is taken before the box is drawn, so opening it counts towards the 27 ticks. Work
// that ends at tick 10 is followed by a wait of 17 more; work that takes 30 is followed by none.
// The number is not checked here: notice_line returns null outside 0..2, which gives empty lines.
int show_notice(int number, int (*work)(), int* x1, int* y1, int* x2, int* y2, int* savedFlag) {
    const uint32_t start = read_ticks();
    NoticeBox& box = notice_box();
    for (int i = 0; i < 2; ++i) box.lines[i].text = notice_line(number, i);
    open_box(box.window, savedFlag);
    const int result = work ? work() : 1;
    while (ticks_since(start) < notice_ticks) host::wait_for_time();
    window_report_rect(&box.window, x1, y1, x2, y2);
    window_close(&box.window, savedFlag);
    return result;
}
