// async/async.h: everything of platform/async in one include.
#pragma once

#include "async/cancellation.h"
#include "async/first_value.h"
#include "async/scheduler.h"
#include "async/task.h"
#include "async/unhandled_error.h"
#include "async/waits.h"
#include "async/when_all.h"
