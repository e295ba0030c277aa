// The virtual PC inside tessarix: headless, without a script, a mouse or a window, with
// all the conventional memory it can have and drive C: in a private work folder, where
// the workshop's drivers write their files.
#pragma once

#include <string>

// Switches the PC on; "" or the fault. argv0 is the program's host path (the program
// file carries the graphics drivers). Without `workFolder` (a run that neither reads a
// PCX picture nor writes through a driver) no folder is made and drive C: is the
// program's own folder, which nothing writes to.
std::string startMachine(const char* argv0, bool workFolder = true);

// Removes the work folder and what is left in it.
void stopMachine();

// The host folder behind drive C:.
const std::string& workFolder();

// Starts a mode of the video mode table on the adapter that shows it; "" or the fault.
std::string enterMode(int mode, int adapter);

// Whether a conversion left the machine's heap damaged or short of memory it had given
// out (see convertPicture); such a machine is not used again.
bool machineDamaged();
void markMachineDamaged();
