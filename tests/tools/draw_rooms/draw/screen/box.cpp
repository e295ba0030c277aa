#include "draw/model/pool.h"
