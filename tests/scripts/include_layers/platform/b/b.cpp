#include <vector>
#include "a/a.h"
#include "generated/not_in_the_tree.h"
#include "stray/s.h"
