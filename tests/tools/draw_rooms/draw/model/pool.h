#include "draw/screen/box.h"
