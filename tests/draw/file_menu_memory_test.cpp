// The File Menu opens on the item chosen last: an item only highlighted when the menu
// was cancelled was not chosen (the demonstrations show "Output Options" and cancel, and
// later count seven Down from the first item to "Exit - Make Tessarix").
#include <gtest/gtest.h>

#include "draw/editor.h"
#include "tests/draw/editor_fixture.h"

namespace {

class FileMenuMemory : public EditorTest {
protected:
    void start() {
        bootMachine();
        config.outputFormat = 0;
    }
};

TEST_F(FileMenuMemory, ACancelledMenuLeavesTheItemChosenBefore) {
    start();
    // Highlight "Output Options" and cancel; then seven times Down from the first item:
    // "Exit - Make Tessarix" on an empty drawing, message 15, and the editor stays; it is
    // left from there with one Down ("Exit - No Tessarix").
    script("key Esc\nkey Down x4\nkey Esc\nkey Esc\nkey Down x7\nkey Enter\nkey Esc\nkey Down\nkey Enter\n");
    EXPECT_EQ(messagesDuring([] { runEditor(0); }), 1);
    EXPECT_EQ(editor.fileMenuChoice, 8);
}

TEST_F(FileMenuMemory, AChosenItemIsWhereTheMenuOpensAgain) {
    start();
    // "Output Options" chosen (its window cancelled, the menu comes back on it and is
    // cancelled); the next opening is on it: three Down reach "Exit - Make Tessarix".
    script("key Esc\nkey Down x4\nkey Enter\nkey Esc\nkey Esc\nkey Esc\nkey Down x3\nkey Enter\nkey Esc\nkey End\nkey Enter\n");
    EXPECT_EQ(messagesDuring([] { runEditor(0); }), 1);
    EXPECT_EQ(editor.fileMenuChoice, 8);
}

}  // namespace
