// rx/rx.h: everything of platform/rx in one include.
#pragma once

#include "rx/clock.h"
#include "rx/disposable.h"
#include "rx/instance_stack.h"
#include "rx/observable.h"
#include "rx/observer.h"
#include "rx/reactive_collection.h"
#include "rx/reactive_command.h"
#include "rx/reactive_property.h"
#include "rx/stepped_clock.h"
#include "rx/subject.h"
#include "rx/time_streams.h"
#include "rx/unit.h"
