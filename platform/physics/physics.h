// physics/physics.h: everything of platform/physics in one include.
#pragma once

#include "physics/character_controller.h"
#include "physics/collider.h"
#include "physics/collision.h"
#include "physics/layers.h"
#include "physics/mesh_collider.h"
#include "physics/primitive_colliders.h"
#include "physics/rigid_body.h"
#include "physics/world.h"
