// frame/broadcaster_event_codes.h: the event codes sent through the broadcaster.
#pragma once

#include <cstdint>

struct BroadcasterEventCodes {
  // Start-up has finished: the loading screen is done and the game may show its first screen.
  static constexpr std::int32_t LoadingQueueFinished = -1;
};
