// The thirteen help texts as shipped: their titles, their characters, and the rule that
// keeps the help window's word wrap sound in its narrowest window (70 % of 320 x 200:
// 26 characters a line, of which 25 can be filled, and 8 lines a page, 19 pages at most).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/help.h"
#include "tests/ui/help_titles.h"

namespace {


constexpr std::size_t longest_word = 25;
constexpr int narrow_line = 26;
constexpr std::size_t narrow_page_lines = 8;
constexpr std::size_t most_pages = 19;

std::string read_text(int number) {
    std::ifstream in(std::string(QMX_SOURCE_DIR) + "/resources/help/" + std::to_string(number) + ".txt",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Display lines of the text as the help window's own wrap cuts it at `width` characters.
std::size_t display_lines(const std::string& text, int width) {
    std::vector<char> line(static_cast<std::size_t>(width));
    std::size_t lines = 0;
    for (const char* p = text.c_str(); p; ++lines) p = help_wrap_line(p, width, line.data());
    return lines;
}

TEST(HelpTexts, EachStartsWithItsTitleAndAnEmptyLine) {
    for (int n = 0; n < 13; ++n) {
        const std::string text = read_text(n);
        EXPECT_EQ(text.substr(0, text.find('\n')), help_titles[n]) << "text " << n;
        EXPECT_EQ(text.compare(std::string(help_titles[n]).size(), 2, "\n\n"), 0) << "text " << n;
    }
}

TEST(HelpTexts, HoldOnlyPrintableAsciiAndLineFeeds) {
    for (int n = 0; n < 13; ++n) {
        const std::string text = read_text(n);
        for (unsigned char c : text) EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << "text " << n << " byte " << int(c);
    }
}

TEST(HelpTexts, NoWordIsLongerThanTheNarrowestLineAllows) {
    for (int n = 0; n < 13; ++n) {
        const std::string text = read_text(n);
        std::size_t run = 0, longest = 0;
        for (unsigned char c : text) {
            run = c > 32 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LE(longest, longest_word) << "text " << n;
    }
}

TEST(HelpTexts, FitTheirPagesInTheNarrowestWindow) {
    for (int n = 0; n < 13; ++n) {
        const std::size_t lines = display_lines(read_text(n), narrow_line);
        EXPECT_LE((lines + narrow_page_lines - 1) / narrow_page_lines, most_pages) << "text " << n;
    }
}

}  // namespace
