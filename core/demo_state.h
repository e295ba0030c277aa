// What the rest of the program needs to know about a running scripted demonstration.
#pragma once

// 1 while a scripted drawing demonstration drives the editor, else 0. Message boxes
// then close by themselves after three seconds instead of waiting for the user.
extern int demoRunning;
// Message boxes shown since the demonstration started; the editor ends the
// demonstration when it becomes nonzero. The demo player clears it at the start.
extern int demoMessageCount;
