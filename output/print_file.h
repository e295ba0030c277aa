// The main-menu command "Print a File": a file saved earlier (a printer format sent to
// a disk file) goes to the configured port byte for byte, exactly as it is stored,
// while a window shows how much has been sent.
#pragma once

// Always 1: the main menu comes back.
int printFile();
