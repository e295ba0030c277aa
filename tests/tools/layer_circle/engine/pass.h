#pragma once
#include "core/config.h"
#include "video/modes.h"
