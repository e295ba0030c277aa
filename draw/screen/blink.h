// The blink of the current tool's cell (and of the text caret) while the editor waits.
#pragma once

void setBlink(bool on);
bool blinkOn();
// The editor's idle routine: flips the current tool's cell (and the caret) every 12 ticks.
void editorIdle();

