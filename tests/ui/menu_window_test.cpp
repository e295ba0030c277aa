// The list rows of a menu table: its labels in order, and no row before the first or
// past the last, where the list box stops drawing.
#include <gtest/gtest.h>

#include "ui/menu_window.h"

namespace {

int stay() { return 1; }
constexpr MenuRow rows[] = {{"First", stay}, {"Second", stay}, {"Last", stay}};

TEST(MenuRows, TheLabelsOfTheTableAndNothingOutsideIt) {
    EXPECT_EQ(menu_row_count<rows>(), 3);
    EXPECT_STREQ(menu_row_label<rows>(0), "First");
    EXPECT_STREQ(menu_row_label<rows>(2), "Last");
    for (int outside : {-1, 3, 4}) EXPECT_EQ(menu_row_label<rows>(outside), nullptr) << outside;
}

}  // namespace
