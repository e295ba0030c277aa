// The opening box that greets the user at start-up, over the opening picture or alone.
//
// Layer 8, demo/: the opening box and the scripted drawing demonstrations, on the
// drawing editor, the set-up dialogs, the import and below. The shell calls it.
#pragma once

// Shows the box and waits for one key. With the picture the box holds its last four
// lines and stands near the bottom of the screen, and stays for the picture's owner to
// clear; without it the whole box is centred and closed again. Returns 1.
int show_opening_screen(int withPicture);
