#pragma once
#include "engine/pass.h"
