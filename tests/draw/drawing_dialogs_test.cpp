// The editor's six dialogs driven by keys as a user drives them: the values they start
// from and hand back, the numbers they refuse with their messages, and what Cancel and
// Esc leave alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/drawing_dialogs.h"
#include "tests/draw/editor_fixture.h"
#include "tests/support/png_image.h"
#include "tests/ui/message_log.h"

namespace {

// Esc after the script: a dialog that wrongly stays open is cancelled instead of waiting
// for input that never comes.
const std::string safetyNet = "key Esc\nkey Esc\nkey Esc\nkey Esc\n";

std::string repeat(const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line;
    return s;
}
// The entry emptied (it holds at most three characters) and `text` typed.
std::string retype(const std::string& text) { return repeat("key Backspace\n", 3) + "type \"" + text + "\"\n"; }
std::string tabs(int n) { return repeat("key Tab\n", n); }

class DrawingDialogsTest : public RecordingToolkit {
protected:
    void keysThen(const std::string& lines) { script(lines + safetyNet); }
    // The dialogs report the rectangle they covered.
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1, saved = 0;
    void expectRectangle() {
        EXPECT_GT(x2, x1);
        EXPECT_GT(y2, y1);
        EXPECT_GE(x1, 0);
        EXPECT_LE(x2, screen_width());
        EXPECT_EQ(saved, 1);
    }
};

// ----- 3D effect -----------------------------------------------------------------------
struct EffectCase {
    const char* name;
    EffectChoice start;
    int count;
    std::string keys;
    int result;
    EffectChoice end;
    std::vector<int> messages;
};

TEST_F(DrawingDialogsTest, TheEffectWindowChecksTheLevels) {
    const EffectChoice dome{1, 10, 2, 0}, none{0, 10, 2, 0};
    const std::vector<EffectCase> cases = {
        // Refused, then the entry shows the levels from before the dialog: Okay takes them.
        {"Dome with 1 level", dome, 6, retype("1") + "key Enter\nkey Enter\n", 1, dome, {18}},
        {"Dome with 1 level, then 7", dome, 6, retype("1") + "key Enter\n" + retype("7") + "key Enter\n", 1, {1, 7, 2, 0}, {18}},
        {"None with 1 level keeps the levels", none, 6, retype("1") + "key Enter\n", 1, none, {}},
        {"None with no digits", none, 6, retype("") + "key Enter\n", 1, none, {}},
        {"Dome with 2", dome, 6, retype("2") + "key Enter\n", 1, {1, 2, 2, 0}, {}},
        {"Dome with 40", dome, 6, retype("40") + "key Enter\n", 1, {1, 40, 2, 0}, {}},
        // After a case that ended out of the screen.
        {"A remembered Into screen", {2, 10, 2, 1}, 6, "key Enter\n", 1, {2, 10, 2, 1}, {}},
        {"Both from Horizontal only", {1, 10, 0, 0}, 6, tabs(4) + "key Enter\n" + tabs(3) + "key Enter\n", 1, {1, 10, 2, 0}, {}},
        {"Dome with 41, then cancelled", dome, 6, retype("41") + "key Enter\nkey Esc\n", 0, dome, {18}},
        {"Pyramid with no digits", {2, 10, 2, 0}, 6, retype("") + "key Enter\nkey Enter\n", 1, {2, 10, 2, 0}, {18}},
        {"Pyramid with letters", {2, 10, 2, 0}, 6, retype("ab") + "key Enter\nkey Enter\n", 1, {2, 10, 2, 0}, {18}},
        {"Esc changes nothing", dome, 6, "key Down\n" + retype("5") + tabs(3) + "key Enter\nkey Esc\n", 0, dome, {}},
        {"Cancel changes nothing", dome, 6, "key Down\nkey Tab\nkey Enter\n", 0, dome, {}},
        // Focus ring from Okay: Cancel, Horizontal only, Vertical only, Both, Out of
        // screen, Into screen, Okay.
        {"Vertical only, into the screen", dome, 6, tabs(3) + "key Enter\n" + tabs(3) + "key Enter\n" + tabs(1) + "key Enter\n", 1,
         {1, 10, 1, 1}, {}},
        {"Horizontal only with Shift-Tab", {3, 12, 2, 1}, 6, tabs(2) + "key Enter\n" + repeat("key ShiftTab\n", 3) + "key Enter\n" +
         "key ShiftTab\nkey Enter\n" + tabs(2) + "key Enter\n", 1, {3, 12, 0, 0}, {}},
        {"Star for a polygon", dome, 6, "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n", 1, {5, 10, 2, 0}, {}},
        {"No Star for an ellipse", dome, 5, "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n", 1, {4, 10, 2, 0}, {}},
        {"A remembered Star is not chosen unseen", {5, 10, 2, 0}, 5, "key Enter\n", 1, {4, 10, 2, 0}, {}},
        {"None hands back only the effect", {4, 30, 1, 1}, 6, "key Home\n" + tabs(2) + "key Enter\n" + tabs(5) + "key Enter\n", 1,
         {0, 30, 1, 1}, {}},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        shownMessages.clear();
        keysThen(c.keys);
        EffectChoice choice = c.start;
        EXPECT_EQ(choose_3d_effect(&choice, c.count, &x1, &y1, &x2, &y2, &saved), c.result);
        EXPECT_EQ(choice.effect, c.end.effect);
        EXPECT_EQ(choice.levels, c.end.levels);
        EXPECT_EQ(choice.direction, c.end.direction);
        EXPECT_EQ(choice.intoScreen, c.end.intoScreen);
        EXPECT_EQ(shownMessages, c.messages);
        expectRectangle();
    }
}

TEST_F(DrawingDialogsTest, MoreThanSixEffectsIsAnInternalError) {
    EffectChoice choice;
    EXPECT_INTERNAL_ERROR(choose_3d_effect(&choice, 7, nullptr, nullptr, nullptr, nullptr, nullptr), "drawwdw", 545);
}

// ----- polygons ------------------------------------------------------------------------
TEST_F(DrawingDialogsTest, TheNumberOfSidesIsThreeToForty) {
    struct Case {
        const char* name;
        std::string keys;
        int result, sides;
        std::vector<int> messages;
    };
    const std::vector<Case> cases = {
        // After 41 the entry shows the 5 sides from before the dialog again.
        {"41 refused", retype("41") + "key Enter\nkey Enter\n", 1, 5, {27}},
        {"41 refused, then 40", retype("41") + "key Enter\n" + retype("40") + "key Enter\n", 1, 40, {27}},
        {"3", retype("3") + "key Enter\n", 1, 3, {}},
        {"2 refused, then cancelled", retype("2") + "key Enter\nkey Esc\n", 0, 5, {27}},
        {"empty refused", retype("") + "key Enter\nkey Enter\n", 1, 5, {27}},
        {"the sides as they were", "key Enter\n", 1, 5, {}},
        {"Cancel", retype("12") + "key Tab\nkey Enter\n", 0, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shownMessages.clear();
        keysThen(c.keys);
        int sides = 5, angle = 30;
        EXPECT_EQ(polygon_definition(&sides, &angle, &x1, &y1, &x2, &y2, &saved), c.result);
        EXPECT_EQ(sides, c.sides);
        EXPECT_EQ(angle, 30);
        EXPECT_EQ(shownMessages, c.messages);
        expectRectangle();
    }
}

TEST_F(DrawingDialogsTest, TheAngleIsZeroTo359) {
    struct Case {
        const char* name;
        std::string keys;
        int result, angle;
        std::vector<int> messages;
    };
    const std::vector<Case> cases = {
        {"360 refused, the angle as it was", retype("360") + "key Enter\nkey Enter\n", 1, 45, {28}},
        {"0", retype("0") + "key Enter\n", 1, 0, {}},
        {"359", retype("359") + "key Enter\n", 1, 359, {}},
        {"empty is 0", retype("") + "key Enter\n", 1, 0, {}},
        {"letters are 0", retype("ab") + "key Enter\n", 1, 0, {}},
        {"-1 refused, then 12", retype("-1") + "key Enter\n" + retype("12") + "key Enter\n", 1, 12, {28}},
        {"Esc", retype("90") + "key Esc\n", 0, 45, {}},
        {"Tab to Cancel", retype("90") + "key Tab\nkey Enter\n", 0, 45, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shownMessages.clear();
        keysThen(c.keys);
        int angle = 45;
        EXPECT_EQ(polygon_orientation(&angle, &x1, &y1, &x2, &y2, &saved), c.result);
        EXPECT_EQ(angle, c.angle);
        EXPECT_EQ(shownMessages, c.messages);
        expectRectangle();
    }
}

// "Orientation" (Okay, Cancel, Orientation in the ring) changes the angle at once and
// keeps the sides already typed; the status line names the new angle.
TEST_F(DrawingDialogsTest, OrientationInsideTheDefinition) {
    keysThen(retype("12") + tabs(2) + "key Enter\n" + retype("90") + "key Enter\nkey Tab\nkey Enter\n");
    int sides = 5, angle = 0;
    EXPECT_EQ(polygon_definition(&sides, &angle, &x1, &y1, &x2, &y2, &saved), 1);
    EXPECT_EQ(sides, 12);
    EXPECT_EQ(angle, 90);
    EXPECT_STREQ(polygonDefinitionStatus(), "Current Orientation: 90 degrees");
    EXPECT_TRUE(shownMessages.empty());
    // Cancelled after the angle changed: the angle stays changed, the sides do not.
    keysThen(tabs(2) + "key Enter\n" + retype("7") + "key Enter\n" + retype("20") + "key Esc\n");
    EXPECT_EQ(polygon_definition(&sides, &angle, &x1, &y1, &x2, &y2, &saved), 0);
    EXPECT_EQ(sides, 12);
    EXPECT_EQ(angle, 7);
    EXPECT_STREQ(polygonDefinitionStatus(), "Current Orientation: 7 degrees");
    // A refused angle inside leaves the first one.
    keysThen(tabs(2) + "key Enter\n" + retype("400") + "key Enter\nkey Enter\nkey Tab\nkey Enter\n");
    EXPECT_EQ(polygon_definition(&sides, &angle, &x1, &y1, &x2, &y2, &saved), 1);
    EXPECT_EQ(sides, 12);
    EXPECT_EQ(angle, 7);
    EXPECT_EQ(shownMessages, std::vector<int>{28});
}

// A message over the dialog leaves the same dialog behind, whether the box put the
// screen back or (without a box to put back) the dialog was drawn again: only the
// entry's blinking cursor cell may differ.
TEST_F(DrawingDialogsTest, TheDialogIsIntactAfterItsMessage) {
    for (bool realBox : {true, false}) {
        SCOPED_TRACE(realBox ? "message box" : "redrawn");
        set_message_handler(realBox ? nullptr : recordMessage);
        keysThen("snap " + dir.file("before.png") + "\n" + retype("360") + "key Enter\n" + (realBox ? "key Enter\n" : "") +
                 "snap " + dir.file("after.png") + "\nkey Enter\n");
        int angle = 45;
        EXPECT_EQ(polygon_orientation(&angle, &x1, &y1, &x2, &y2, &saved), 1);
        EXPECT_EQ(angle, 45);
        const auto before = read_png(dir.file("before.png")), after = read_png(dir.file("after.png"));
        ASSERT_TRUE(before && after);
        EXPECT_LE(pixels_differing(*before, *after, x1, y1, x2, y2), char_width() * text_height());
    }
}

// ----- text and line settings ------------------------------------------------------------
TEST_F(DrawingDialogsTest, TextAndLineSettings) {
    struct Case {
        const char* name;
        std::array<int, 4> start;  // size, text width, line width, font
        std::string keys;
        int result;
        std::array<int, 4> end;
    };
    // The ring from Okay: Cancel, the four text widths, the four line widths, the two
    // fonts, Okay.
    const std::vector<Case> cases = {
        {"as they are", {7, 1, 1, 0}, "key Enter\n", 1, {7, 1, 1, 0}},
        {"the other extremes", {17, 3, 0, 1}, "key Enter\n", 1, {17, 3, 0, 1}},
        {"every group changed", {7, 1, 1, 0},
         "key Down\n" + tabs(2) + "key Enter\n" + tabs(7) + "key Enter\n" + tabs(2) + "key Enter\n" + tabs(1) + "key Enter\n", 1,
         {8, 0, 3, 1}},
        {"the smallest size, thin and Triplex", {0, 0, 0, 0}, "key Enter\n", 1, {0, 0, 0, 0}},
        {"Extra Thick from Thin, Thick from Thin", {7, 0, 0, 0}, tabs(5) + "key Enter\n" + tabs(3) + "key Enter\n" + tabs(4) + "key Enter\n", 1,
         {7, 3, 2, 0}},
        {"the list to its ends", {3, 2, 2, 1}, "key End\nkey Enter\n", 1, {17, 2, 2, 1}},
        {"Esc", {7, 1, 1, 0}, "key Home\n" + tabs(2) + "key Enter\nkey Esc\n", 0, {7, 1, 1, 0}},
        {"Cancel", {7, 1, 1, 0}, "key PgDn\nkey Tab\nkey Enter\n", 0, {7, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keysThen(c.keys);
        std::array<int, 4> v = c.start;
        EXPECT_EQ(text_line_settings(&v[0], &v[1], &v[2], &v[3], &x1, &y1, &x2, &y2, &saved), c.result);
        EXPECT_EQ(v, c.end);
        expectRectangle();
    }
}

// ----- File Menu and Commands --------------------------------------------------------------
TEST_F(DrawingDialogsTest, TheFileMenuHandsBackItsItem) {
    int choice = 4;
    keysThen("key Down\nkey Enter\n");
    EXPECT_EQ(file_menu(&choice, &x1, &y1, &x2, &y2, &saved), 13);
    EXPECT_EQ(choice, 5);
    expectRectangle();
    keysThen("key End\nkey Esc\n");
    EXPECT_EQ(file_menu(&choice, &x1, &y1, &x2, &y2, &saved), 27);
    EXPECT_EQ(choice, 8);
    EXPECT_STREQ(fileMenuLabel(0), "Save Drawing");
    EXPECT_STREQ(fileMenuLabel(8), "Exit - No Tessarix");
    EXPECT_EQ(fileMenuLabel(9), nullptr);
}

TEST_F(DrawingDialogsTest, TheCommandsWindowHandsBackOnlyAnFKey) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"key F7\n", KEY_F7}, {"key F1\n", KEY_F1}, {"key F10\n", KEY_F10}, {"key 'a'\n", 0},
        {"key Enter\n", 0},   {"click\n", 0},       {"rclick\n", 0},        {"key Up\n", 0},
    };
    for (const auto& [keys, code] : cases) {
        SCOPED_TRACE(keys);
        script(keys);
        EXPECT_EQ(command_list(&x1, &y1, &x2, &y2, &saved), code);
        expectRectangle();
    }
    EXPECT_STREQ(commandLabel(0), "F1  - Move an object to front");
    EXPECT_STREQ(commandLabel(6), "F7  - 3D effects on an object");
    EXPECT_STREQ(commandLabel(9), "F10 - Preview the Tessarix");
    EXPECT_EQ(commandLabel(10), nullptr);
}

}  // namespace
