// The toolkit's tests: the virtual PC of tests/video/machine_fixture.h, and clicks on
// the controls of an open window.
#pragma once

#include <string>

#include "tests/video/machine_fixture.h"
#include "ui/input.h"
#include "ui/window.h"

class Toolkit : public VirtualPc {
protected:
    // A script line that clicks the centre of a control of an open window.
    static std::string click_on(const Window& w, const Control& c, const char* action = "click") {
        return std::string(action) + " " + std::to_string(w.x + c.x + c.w / 2) + " " + std::to_string(w.y + c.y + c.h / 2) +
               "\n";
    }
};
