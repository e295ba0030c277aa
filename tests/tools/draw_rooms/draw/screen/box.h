#include "draw/menu.h"
