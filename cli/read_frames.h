// The frames of an animated PNG or GIF, for a moving stereogram made from a moving
// depth map.
#pragma once

#include <string>
#include <vector>

#include "cli/files.h"
#include "cli/picture.h"

// Whether the file is an animated PNG (it has an acTL chunk) or a GIF.
bool isAnimatedPicture(const FileBytes& bytes);

// Every frame, whole (a GIF frame drawn over the ones before it, as a viewer shows it;
// an animated PNG's frames must each cover the picture); "" or the fault.
std::string readFrames(const FileBytes& bytes, std::vector<Picture>& frames, Reading reading = Reading::byKind);
