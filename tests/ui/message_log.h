// Messages recorded by number instead of shown (through the handler for runs without a
// user), for tests that check which messages a step gave.
#pragma once

#include <vector>

#include "tests/ui/toolkit_fixture.h"
#include "ui/messages.h"

inline std::vector<int> shownMessages;
inline void recordMessage(int number) { shownMessages.push_back(number); }

// A toolkit machine whose messages are recorded from the start of each test.
class RecordingToolkit : public Toolkit {
protected:
    void SetUp() override {
        boot();
        shownMessages.clear();
        set_message_handler(recordMessage);
    }
    void TearDown() override {
        set_message_handler(nullptr);
        Toolkit::TearDown();
    }
};
