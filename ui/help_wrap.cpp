#include "ui/help.h"

namespace {

// Bytes between words: the space and the control bytes other than the line feed.
bool blank(unsigned char c) { return c != 0 && c != '\n' && c <= ' '; }

const char* skip_blanks(const char* p) {
    while (blank(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// Where the next line starts, or null when only blanks are left.
const char* next_or_end(const char* p) { return *skip_blanks(p) ? p : nullptr; }

}  // namespace

const char* help_wrap_line(const char* p, int charsPerLine, char* line) {
    int length = 0;
    line[0] = '\0';
    // Always at least one character a line, so that the wrap advances.
    const int room = charsPerLine > 1 ? charsPerLine - 1 : 1;
    for (;;) {
        p = skip_blanks(p);
        if (*p == '\0') return nullptr;
        const int gap = length ? 1 : 0;
        if (*p == '\n') {
            // A line feed that does not fit starts the next line (an empty one).
            if (length + gap >= charsPerLine && length) return p;
            return next_or_end(p + 1);
        }
        int word = 0;
        while (static_cast<unsigned char>(p[word]) > ' ') ++word;
        if (length + gap + word <= room) {
            if (gap) line[length++] = ' ';
            for (int i = 0; i < word; ++i) line[length++] = p[i];
            line[length] = '\0';
            p += word;
            continue;
        }
        if (length) return p;
        // A word longer than a line is broken at the line's end.
        for (int i = 0; i < room; ++i) line[length++] = p[i];
        line[length] = '\0';
        return next_or_end(p + room);
    }
}
