#include "draw/screen/box.h"
#include "draw/model/pool.h"
