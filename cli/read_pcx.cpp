#include "cli/picture.h"

// Replaced by the PCX import's reader once it is part of the program.
std::string readPcx(const std::vector<uint8_t>&, Picture&) { return "PCX pictures are not read by this build"; }
