// The scripts of the three drawing demonstrations and the quit sequence are built from
// shared sequences; they must stay exactly the steps the demonstrations were made of,
// listed in tests/demo/demo_scripts.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "demo/demo_scripts.h"
#include "ui/input.h"

namespace {

// Parses a text listing into named step sequences and compares them with the scripts the program
// builds. Each header line opens a Listed and the step lines after it are appended to that entry,
// so order in the listing matters. The first test then fetches the built script by the listed name
// and checks it field by field; the second covers numbers that have no script.
struct Listed {
    std::string name;
    std::vector<DemoStep> steps;
};

// Tries a quoted character first, then a key name, then a decimal number: '5' in quotes gives 53,
// a bare 5 gives 5. A word that is none of these makes std::stoi throw.
int16_t argument(const std::string& text) {
    static const std::map<std::string, int> keys = {
        {"BACKSPACE", KEY_BACKSPACE}, {"TAB", KEY_TAB}, {"ENTER", KEY_ENTER}, {"ESC", KEY_ESC},  {"HOME", KEY_HOME},
        {"UP", KEY_UP},               {"DOWN", KEY_DOWN}, {"PGDN", KEY_PGDN}, {"F4", KEY_F4},     {"F5", KEY_F5},
        {"F7", KEY_F7},               {"F8", KEY_F8},    {"F9", KEY_F9}};
    if (text.size() == 3 && text.front() == '\'' && text.back() == '\'') return static_cast<int16_t>(text[1]);
    if (auto k = keys.find(text); k != keys.end()) return static_cast<int16_t>(k->second);
    return static_cast<int16_t>(std::stoi(text));
}

std::vector<Listed> listedScripts() {
    static const std::map<std::string, int16_t> types = {
        {"end", step_end},
        {"key", step_key},
        {"point", step_point},
        {"help", step_help},
        {"wait_key", step_wait_key},
        {"colour", step_colour},
        {"tool", step_tool},
        {"output_options", step_output_options},
        {"help_or_quit", step_help_or_quit},
        {"skip_if_colours", step_skip_if_colours},
        {"skip_unless_colours", step_skip_unless_colours}};
    // If the file does not open, getline fails at once and the empty result is caught by the
    // caller's count of scripts.
    std::ifstream in(std::string(QMX_SOURCE_DIR) + "/tests/demo/demo_scripts.txt");
    const std::regex stepLine(R"(^(\w+) (-?\d+) ('.'|\w+|-?\d+) (-?\d+)$)");
    std::vector<Listed> scripts;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("script ", 0) == 0) {
            scripts.push_back({line.substr(7), {}});
        } else if (std::regex_match(line, m, stepLine) && !scripts.empty() && types.count(m[1])) {
            // Fields are type, delay, arg1, arg2. The condition above needs a header first,
            // because back() on an empty vector is undefined.
            scripts.back().steps.push_back(
                {types.at(m[1]), static_cast<int16_t>(std::stoi(m[2])), argument(m[3]), static_cast<int16_t>(std::stoi(m[4]))});
        } else {
            ADD_FAILURE() << "unreadable line: " << line;
        }
    }
    return scripts;
}

TEST(DemoScripts, EachScriptIsTheListedStepsStepForStep) {
    const std::vector<Listed> listed = listedScripts();
    // Without this an empty or shortened listing would pass the loop below unnoticed.
    ASSERT_EQ(listed.size(), 4u);
    for (const Listed& l : listed) {
        SCOPED_TRACE(l.name);
        // Except for "quit", the last character of the name is the demonstration's number: a name
        // ending in '2' gives 2.
        const DemoScript s = l.name == "quit" ? quitSequence() : drawingDemoScript(l.name.back() - '0');
        ASSERT_NE(s.steps, nullptr);
        // Must stop the test on a mismatch, as the loop indexes the listed steps by the built
        // script's count.
        ASSERT_EQ(s.count, static_cast<int>(l.steps.size()));
        for (int i = 0; i < s.count; ++i) {
            const DemoStep& want = l.steps[static_cast<std::size_t>(i)];
            const DemoStep& got = s.steps[i];
            EXPECT_TRUE(got.type == want.type && got.delay == want.delay && got.arg1 == want.arg1 && got.arg2 == want.arg2)
                << "step " << i << ": {" << got.type << ", " << got.delay << ", " << got.arg1 << ", " << got.arg2
                << "}, listed {" << want.type << ", " << want.delay << ", " << want.arg1 << ", " << want.arg2 << "}";
        }
    }
}

TEST(DemoScripts, NumbersOutsideOneToThreeHaveNoScript) {
    for (int n : {0, 4, -1}) EXPECT_EQ(drawingDemoScript(n).steps, nullptr) << n;
}

}  // namespace
