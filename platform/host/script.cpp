#include "platform/host/script.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "platform/host/keys.h"

namespace host::script {
namespace {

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
            while (i < line.size()) {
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

bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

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
        if (i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (n & 0x3F);
        }
        i += static_cast<std::size_t>(extra) + 1;
        auto c = keys::cp437_from_unicode(cp);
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
        if (!c || c->size() != 1) {
            reason = "'" + t.text + "' is not one character";
            return std::nullopt;
        }
        return keys::character(static_cast<unsigned char>((*c)[0]), shifted);
    }
    auto k = keys::named(t.text, shifted);
    if (!k) reason = "unknown key name \"" + t.text + "\"";
    return k;
}

void fail(Failure& f, std::string reason) { f.reason = std::move(reason); }

// One line's tokens as an action; false with a reason when they cannot be read.
bool read_action(const std::vector<Token>& t, bool& shift_down, Action& a, Failure& f) {
    const std::string& cmd = t[0].text;
    auto args = t.size() - 1;
    auto want_args = [&](std::size_t n) {
        if (args == n) return true;
        fail(f, "\"" + cmd + "\" takes " + (n == 0 ? std::string("nothing") : std::to_string(n) + " values") +
                    " after it");
        return false;
    };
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
        if (!key_token.quote && key_token.text.size() > 6 && same_word(std::string_view(key_token.text).substr(0, 6), "shift+")) {
            with_shift = true;
            key_token.text.erase(0, 6);
            if (key_token.text.size() >= 2 && key_token.text.front() == '\'' && key_token.text.back() == '\'') {
                key_token.quote = '\'';
                key_token.text = key_token.text.substr(1, key_token.text.size() - 2);
            }
        }
        std::string reason;
        auto key = key_of_token(key_token, with_shift || shift_down, reason);
        if (!key) {
            fail(f, reason);
            return false;
        }
        uint32_t count = 1;
        if (args == 2) {
            const Token& c = t[2];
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
        for (char c : *text) a.keys.push_back(keys::character(static_cast<unsigned char>(c), false));
        return true;
    }
    if (same_word(cmd, "shift")) {
        if (args == 1 && !t[1].quote && (same_word(t[1].text, "down") || same_word(t[1].text, "up"))) {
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
        if (args != 1 || t[1].text.empty()) {
            fail(f, "\"snap\" takes a file name");
            return false;
        }
        a.file = t[1].text;
        return true;
    }
    fail(f, "unknown command \"" + cmd + "\"");
    return false;
}

}  // namespace

std::variant<std::vector<Action>, Error> parse(std::string_view script) {
    std::vector<Action> actions;
    bool shift_down = false;
    int line_number = 0;
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        std::string_view line = script.substr(start, end - start);
        start = end + 1;
        ++line_number;
        std::string text(line);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::string token_error;
        auto tokens = tokenize(text, token_error);
        if (!token_error.empty()) return Error{line_number, text, token_error};
        if (tokens.empty()) continue;
        Action a;
        a.line = line_number;
        Failure f;
        if (!read_action(tokens, shift_down, a, f)) return Error{line_number, text, f.reason};
        actions.push_back(std::move(a));
    }
    return actions;
}

std::string describe(const Error& error) {
    return "input script line " + std::to_string(error.line) + " (" + error.text + "): " + error.reason;
}

}  // namespace host::script
