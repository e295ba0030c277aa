// The numbered dialogs every module uses: message boxes (0..31, "Okay"), question boxes
// (0..6, "Yes"/"No"/"Cancel"), wait notices (0..2), and the file selector.
// Each reports the rectangle it covered (x, y, x + w, y + h) through four optional
// pointers so that a caller that did not save the screen can repaint it; savedFlag is
// handed to window_open / window_close (null: nothing is saved).
#pragma once

constexpr int message_count = 32;
constexpr int question_count = 7;
constexpr int notice_count = 3;

// Answers of ask_question.
constexpr int answer_yes = 13;
constexpr int answer_no = 0;
constexpr int answer_cancel = 27;

// Shows message `number` until "Okay" or Esc; beeps when sound is on. While a scripted
// demonstration runs the box closes by itself after three seconds and is counted.
void show_message(int number, int* x1 = nullptr, int* y1 = nullptr, int* x2 = nullptr, int* y2 = nullptr,
                  int* savedFlag = nullptr);

// show_message for work that draws with the mouse pointer hidden (output, the pass): the
// pointer is shown while the box is up and hidden again afterwards.
void show_message_with_pointer(int number, int* savedFlag = nullptr);

// A run without a user (the command-line converter) takes the message boxes itself:
// while a handler is set, show_message hands it the number and shows nothing.
using MessageHandler = void (*)(int number);
void set_message_handler(MessageHandler handler);

// Asks question `number`: 13 Yes (Enter), 0 No, 27 Cancel or Esc.
int ask_question(int number, int* x1 = nullptr, int* y1 = nullptr, int* x2 = nullptr, int* y2 = nullptr,
                 int* savedFlag = nullptr);

// Shows notice `number`, runs `work` (may be null) and keeps the notice up for at least
// 27 ticks from the start. Returns the work's result, or 1 without work.
int show_notice(int number, int (*work)(), int* x1 = nullptr, int* y1 = nullptr, int* x2 = nullptr,
                int* y2 = nullptr, int* savedFlag = nullptr);

// Copies `text` (with its terminating zero) into line 0..3 of message `number` from
// character `offset` on; the line keeps its storage size, a longer text is cut.
void set_message_text(int number, int line, int offset, const char* text);

// The current text of a line of a message, question or notice (tests and callers that
// need to measure a box); null for an empty line.
const char* message_line(int number, int line);
const char* question_line(int number, int line);
const char* notice_line(int number, int line);

// "Select a File": drives, directories and the files matching `pattern` (cut at 12
// characters), with a name entry. Returns the chosen full path in the entry's buffer
// (valid until the next run), or null after Cancel / Esc or when memory is short.
// mustSave: refuse (message 0) when the screen under the window cannot be saved.
char* select_file(const char* pattern, int* x1, int* y1, int* x2, int* y2, int* savedFlag, int mustSave);

// As select_file, then adds `defaultExtension` (may be null) to a name without one and
// asks question 2 before an existing file is overwritten ("No" shows the selector again).
// The rectangle covers the selector and the question.
char* select_file_for_writing(const char* pattern, int* x1, int* y1, int* x2, int* y2, int* savedFlag,
                              int mustSave, const char* defaultExtension);
