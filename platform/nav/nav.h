// nav/nav.h: everything of platform/nav in one include.
#pragma once

#include "nav/agent.h"
#include "nav/level_nav_mesh.h"
#include "nav/nav_mesh.h"
#include "nav/walkable_geometry.h"
