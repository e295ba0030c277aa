// QMX_DEMO.CFG in the program's folder: the defaults, loading with its acceptance checks
// and the fit to this computer's adapter and ports, and saving.
//
// Layer 7, setup/ (beside import/ and draw/): the General Set Up and the settings file,
// on engine/, output/ and below; the editor, the import and the shell use it.
#pragma once

#include "core/config.h"

void setConfigDefaults(Config& c);
// 1 when the file was read; otherwise c holds the defaults (after the warning when the
// file exists but cannot be used).
int loadConfig(Config& c);
// Writes `config`; 0 after message 12 when the file cannot be written.
int saveConfig();
