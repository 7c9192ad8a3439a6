// The short notices printed over the world: system answers, warnings, pickups.
#pragma once

#include "client/core/game_link.h"

class EventMessageLog : public GameLink {
 public:
  static EventMessageLog& instance();

 private:
  EventMessageLog() = default;
};
