// rx/unit.h: the value of streams that carry no data (commands without argument, ticks).
#pragma once

namespace rx {

struct Unit {
  friend bool operator==(Unit, Unit) { return true; }
};

}  // namespace rx
