// The little-endian helpers live in the lowest layer (platform/little_endian.h).
#pragma once

#include "platform/little_endian.h"
