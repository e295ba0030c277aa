/*
 * Reads an input script, one command per line, into actions for keys, Shift, mouse, waits and
 * snapshots. Reader::next takes bytes from a callback, gathers a line, rejects unreadable ones,
 * splits the rest into tokens and lets read_action fill the Action; blank and comment lines are
 * passed over. parse runs a Reader over a text in memory and gives either the whole list or the
 * first error. Line number, one byte of look-ahead and the Shift state carry over between lines,
 * so lines have to be read in order. Error texts quote the script through shown, which makes odd
 * bytes printable.
 */
#include "platform/host/script.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

#include "platform/host/keys.h"

namespace host::script {
namespace {

// The quote is kept beside the text because it decides what is allowed: commands, positions and
// counts must be bare words, "type" wants double quotes, and a quoted key wants single ones.
struct Token {
    std::string text;
    char quote = 0;  // '\'' or '"' for a quoted token, else 0
};

struct Failure {
    std::string reason;
};

// Splits a line into words and quoted texts; a '#' outside quotes starts a comment.
std::vector<Token> tokenize(std::string_view line, std::string& error) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"' || c == '\'') {
            Token t;
            t.quote = c;
            ++i;
            bool closed = false;
            // A closing quote right after the opening one is the quote character
            // itself when a third follows (''' is '), else an empty quote ('').
            if (c == '\'' && i < line.size() && line[i] == '\'' && !(i + 1 < line.size() && line[i + 1] == '\'')) {
                ++i;
                closed = true;
            }
            // A double quote may close at once, so "" is an empty text. A single quote closes only
            // after something was gathered: in ''' the second quote becomes the text and the third
            // ends it. Inside double quotes a backslash escapes a double quote or another
            // backslash; before other characters it stays, so "a\b" keeps all three.
            while (!closed && i < line.size()) {
                char d = line[i++];
                if (c == '"' && d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    t.text += line[i++];
                } else if (d == c && (c == '"' || !t.text.empty())) {
                    closed = true;
                    break;
                } else {
                    t.text += d;
                }
            }
            if (!closed) {
                error = "a quote is not closed";
                return {};
            }
            tokens.push_back(std::move(t));
        } else {
            // A word may end in a quoted character (shift+'a'), kept with its quotes.
            Token t;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                // The three bytes are copied as a unit, since a space or # between the quotes
                // would otherwise end the word: shift+' ' and shift+'#' stay one token.
                if (line[i] == '\'' && i + 2 < line.size() && line[i + 2] == '\'') {
                    t.text.append(line.substr(i, 3));
                    i += 3;
                } else {
                    t.text += line[i++];
                }
            }
            tokens.push_back(std::move(t));
        }
    }
    return tokens;
}

// The casts matter: std::tolower is undefined for negative values other than EOF, which a plain
// char above 0x7F may be.
bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The whole text has to be digits: "12a" stops early and fails the end check, a minus sign is not
// accepted for an unsigned type, and a value too big for 32 bits comes back as an error code.
std::optional<uint32_t> number(std::string_view text, uint32_t max) {
    uint32_t v = 0;
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v > max) return std::nullopt;
    return v;
}

// UTF-8 text as code page 437 characters.
std::optional<std::string> to_cp437(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        int extra = 0;
        if (b < 0x80) cp = b;
        else if ((b & 0xE0) == 0xC0) cp = b & 0x1F, extra = 1;
        else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, extra = 2;
        else if ((b & 0xF8) == 0xF0) cp = b & 0x07, extra = 3;
        else return std::nullopt;
        // A sequence cut off by the end of the text is refused before the loop could read past it.
        // Example: C3 A9 leaves 3 from the first byte with one byte to follow, and (3 << 6) | 0x29
        // gives E9, the code point of é.
        if (i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (n & 0x3F);
        }
        i += static_cast<std::size_t>(extra) + 1;
        auto c = keys::cp437_from_unicode(cp);
        // Control codes are refused even if the table has them, so a quoted key or a typed text
        // cannot stand for Enter or Tab; those go by name.
        if (!c || *c < 0x20 || *c == 0x7F) return std::nullopt;
        out += static_cast<char>(*c);
    }
    return out;
}

// "Enter", "shift+Left", "'a'", "shift+'a'"
std::optional<bios::Key> key_of_token(const Token& t, bool shifted, std::string& reason) {
    if (t.quote == '"') {
        reason = "a key is a name or a character in single quotes";
        return std::nullopt;
    }
    if (t.quote == '\'') {
        auto c = to_cp437(t.text);
        // Size is measured after conversion: 'é' is two bytes in the script but one character
        // here, while 'ab' is turned down.
        if (!c || c->size() != 1) {
            reason = t.text.empty() ? std::string("a quoted key is one character; '' holds none") : "'" + shown(t.text, 40) + "' is not one character";
            return std::nullopt;
        }
        return keys::character(static_cast<unsigned char>((*c)[0]), shifted);
    }
    auto k = keys::named(t.text, shifted);
    if (!k) reason = "unknown key name \"" + shown(t.text, 40) + "\"";
    return k;
}

void fail(Failure& f, std::string reason) { f.reason = std::move(reason); }

// One line's tokens as an action; false with a reason when they cannot be read.
bool read_action(const std::vector<Token>& t, bool& shift_down, Action& a, Failure& f) {
    // Needs at least one token; next skips lines that have none.
    const std::string& cmd = t[0].text;
    auto args = t.size() - 1;
    auto want_args = [&](std::size_t n) {
        if (args == n) return true;
        fail(f, "\"" + cmd + "\" takes " + (n == 0 ? std::string("nothing") : std::to_string(n) + " values") +
                    " after it");
        return false;
    };
    // Reads t[at] and t[at + 1] unchecked, so callers must have tested the number of values first.
    auto position = [&](std::size_t at) {
        auto x = number(t[at].text, 32767), y = number(t[at + 1].text, 32767);
        if (t[at].quote || t[at + 1].quote || !x || !y) {
            fail(f, "a position is two whole numbers X Y");
            return false;
        }
        a.moves = true;
        a.x = static_cast<int>(*x);
        a.y = static_cast<int>(*y);
        return true;
    };
    if (t[0].quote) {
        fail(f, "a line starts with a command");
        return false;
    }
    if (same_word(cmd, "key")) {
        a.op = Op::keys;
        if (args < 1 || args > 2) {
            fail(f, "\"key\" takes a key and an optional count xN");
            return false;
        }
        Token key_token = t[1];
        bool with_shift = false;
        // The prefix counts only when something follows it; a bare "shift+" is looked up whole as
        // a key name. For shift+'a' the prefix is cut and the quotes are turned into the token's
        // quote mark, leaving the text a, so that it takes the same path as a plain 'a'.
        if (!key_token.quote && key_token.text.size() > 6 && same_word(std::string_view(key_token.text).substr(0, 6), "shift+")) {
            with_shift = true;
            key_token.text.erase(0, 6);
            if (key_token.text.size() >= 2 && key_token.text.front() == '\'' && key_token.text.back() == '\'') {
                key_token.quote = '\'';
                key_token.text = key_token.text.substr(1, key_token.text.size() - 2);
            }
        }
        std::string reason;
        // Shift applies from either source: the prefix on this key or a "shift down" on an earlier
        // line.
        auto key = key_of_token(key_token, with_shift || shift_down, reason);
        if (!key) {
            fail(f, reason);
            return false;
        }
        uint32_t count = 1;
        if (args == 2) {
            const Token& c = t[2];
            // "x3" is read as the number 3 after the x. The upper bound limits how many keys one
            // line can produce; zero passes number() and is refused below.
            auto n = c.quote || c.text.size() < 2 || (c.text[0] != 'x' && c.text[0] != 'X')
                         ? std::nullopt
                         : number(std::string_view(c.text).substr(1), 1000);
            if (!n || *n == 0) {
                fail(f, "a count is x and a number from 1 to 1000, as in x3");
                return false;
            }
            count = *n;
        }
        a.keys.assign(count, *key);
        // Records the prefix alone. A Shift held by an earlier line has its own shift_down action.
        a.shift_held = with_shift;
        return true;
    }
    if (same_word(cmd, "type")) {
        a.op = Op::keys;
        if (args != 1 || t[1].quote != '"') {
            fail(f, "\"type\" takes a text in double quotes");
            return false;
        }
        auto text = to_cp437(t[1].text);
        if (!text) {
            fail(f, "the text holds a character the keyboard cannot type");
            return false;
        }
        // Looked up unshifted even while Shift is held, so the characters stay as written in the
        // script.
        for (char c : *text) a.keys.push_back(keys::character(static_cast<unsigned char>(c), false));
        return true;
    }
    if (same_word(cmd, "shift")) {
        if (args == 1 && !t[1].quote && (same_word(t[1].text, "down") || same_word(t[1].text, "up"))) {
            // This is a reference to the Reader's state, so the change affects key lookups on
            // later lines until the opposite command.
            shift_down = same_word(t[1].text, "down");
            a.op = shift_down ? Op::shift_down : Op::shift_up;
            return true;
        }
        fail(f, "\"shift\" takes down or up");
        return false;
    }
    if (same_word(cmd, "mouse")) {
        a.op = Op::mouse;
        return want_args(2) && position(1);
    }
    struct Simple {
        const char* word;
        Op op;
        bool takes_position;
    };
    // command, action, may be given X Y
    static constexpr Simple simple[] = {
        {"click", Op::click, true},  {"dclick", Op::double_click, true}, {"rclick", Op::right_click, true},
        {"hold", Op::hold, false},   {"release", Op::release, false},
    };
    static_assert(std::size(simple) == 5);
    for (const auto& s : simple) {
        if (!same_word(cmd, s.word)) continue;
        a.op = s.op;
        if (s.takes_position && args == 2) return position(1);
        if (args == 0) return true;
        fail(f, s.takes_position ? "\"" + cmd + "\" takes nothing or a position X Y" : "\"" + cmd + "\" takes nothing after it");
        return false;
    }
    if (same_word(cmd, "wait")) {
        a.op = Op::wait;
        if (!want_args(1)) return false;
        // Zero ticks are accepted; the longest wait is bios::ticks_per_day.
        auto n = t[1].quote ? std::nullopt : number(t[1].text, bios::ticks_per_day);
        if (!n) {
            fail(f, "\"wait\" takes a number of ticks");
            return false;
        }
        a.ticks = *n;
        return true;
    }
    if (same_word(cmd, "snap")) {
        a.op = Op::snap;
        // The name may be bare or in either kind of quotes; one with a space or # needs them, and
        // an empty quoted name is refused.
        if (args != 1 || t[1].text.empty()) {
            fail(f, "\"snap\" takes a file name");
            return false;
        }
        a.file = t[1].text;
        return true;
    }
    fail(f, "unknown command \"" + shown(cmd, 40) + "\"");
    return false;
}

// A line that no command can be: past the length bound, or holding a control byte.
std::optional<std::string> unreadable(const std::string& text, bool too_long) {
    if (too_long) return "the line is longer than " + std::to_string(max_line_bytes) + " bytes";
    // Runs on the raw line, so a control byte is an error even inside a comment. Bytes from 0x80
    // up pass, being possible parts of UTF-8.
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && c != '\t') || b == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            return std::string("the line holds the control byte ") + hex;
        }
    }
    return std::nullopt;
}

// The length of the UTF-8 sequence that starts text[i], 0 when none does.
std::size_t utf8_length(std::string_view text, std::size_t i) {
    auto b = static_cast<unsigned char>(text[i]);
    // The top bits of the first byte give the length: E2 (1110 0010) starts three bytes. A
    // continuation byte on its own matches no pattern and gives 0.
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace

Reader::Reader(std::function<int()> next_byte) : next_byte_(std::move(next_byte)) {}

int Reader::take() {
    // -2 marks the slot as empty, because -1 already means the end of input and may itself be put
    // back.
    if (pending_ != -2) {
        int b = pending_;
        pending_ = -2;
        return b;
    }
    return next_byte_();
}

bool Reader::read_line(std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    int b = take();
    // The script is over only when no byte is left at all; a last line without a line break is
    // still returned.
    if (b < 0) return false;
    for (; b >= 0; b = take()) {
        if (b == '\n') break;
        // LF, CR LF and a lone CR all end a line. Telling the last two apart takes one more byte,
        // which is kept for the next line unless it is LF: "a\rb" gives the line a, then b.
        if (b == '\r') {
            int after = take();
            if (after != '\n') pending_ = after;
            break;
        }
        // A line of exactly max_line_bytes is accepted when its end follows. One byte more stops
        // the reading, which bounds memory, and the rest of that line stays unread.
        if (line.size() == max_line_bytes) {
            too_long = true;
            break;
        }
        line += static_cast<char>(b);
    }
    ++line_number_;
    // Left in place, the mark would become part of the first word and make its command unknown.
    if (line_number_ == 1 && line.compare(0, byte_order_mark.size(), byte_order_mark) == 0)
        line.erase(0, byte_order_mark.size());
    return true;
}

Reader::Step Reader::next(Action& action, Error& error) {
    std::string text;
    bool too_long = false;
    while (read_line(text, too_long)) {
        if (auto reason = unreadable(text, too_long)) {
            error = Error{line_number_, text, *reason};
            return Step::error;
        }
        std::string token_error;
        auto tokens = tokenize(text, token_error);
        // Has to come before the test for no tokens: an unclosed quote also returns an empty list
        // and would pass for a blank line.
        if (!token_error.empty()) {
            error = Error{line_number_, text, token_error};
            return Step::error;
        }
        if (tokens.empty()) continue;
        // The caller may pass the same object each time, as parse does. Without the reset, "type"
        // would append to old keys and an old position could remain.
        action = Action{};
        action.line = line_number_;
        Failure f;
        if (!read_action(tokens, shift_down_, action, f)) {
            error = Error{line_number_, text, f.reason};
            return Step::error;
        }
        return Step::action;
    }
    return Step::end;
}

std::variant<std::vector<Action>, Error> parse(std::string_view script) {
    std::size_t at = 0;
    // The cast keeps byte 0xFF at 255; as a signed char it would be -1 and look like the end of
    // the script.
    Reader reader([&] { return at < script.size() ? static_cast<unsigned char>(script[at++]) : -1; });
    std::vector<Action> actions;
    Action a;
    Error e;
    for (;;) {
        switch (reader.next(a, e)) {
        case Reader::Step::action: actions.push_back(std::move(a)); break;
        case Reader::Step::end: return actions;
        // Actions read before the error are dropped, so a script is accepted whole or not at all.
        case Reader::Step::error: return e;
        }
    }
}

// Works in characters, not bytes: a UTF-8 sequence counts as one, and so does a control or
// malformed byte, written as \x and two hex digits. Sequences are copied whole, so the cut never
// splits one. With max_chars 3, "abcdef" becomes "abc...".
std::string shown(std::string_view text, std::size_t max_chars) {
    std::string out;
    std::size_t chars = 0, i = 0;
    for (; i < text.size() && chars < max_chars; ++chars) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = utf8_length(text, i);
        if (n == 0 || b < 0x20 || b == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    if (i < text.size()) out += "...";
    return out;
}

std::string describe(const Error& error) {
    return "input script line " + std::to_string(error.line) + " (" + shown(error.text) + "): " +
           shown(error.reason, std::string::npos);
}

}  // namespace host::script
