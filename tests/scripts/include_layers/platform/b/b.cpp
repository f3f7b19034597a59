#include "a/a.h"
#include <vector>
#include "generated/not_in_the_tree.h"
