#include "a/a.h"
#include "game/g.h"
