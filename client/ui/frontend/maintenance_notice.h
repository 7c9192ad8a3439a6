// The card that warns of a planned server maintenance, and the pending
// announcement the chat marker leaves for it.
#pragma once

#include <cstdint>
#include <string>

#include "client/core/game_screen.h"
#include "client/ui/cc/panel.h"

namespace qm::client::frontend {

// Set by the marker, taken by the next card that opens.
struct MaintenanceAnnouncement {
  bool pending = false;
  int minutes = -1;
};
MaintenanceAnnouncement& maintenance_announcement();

// The number after the marker's prefix: leading blanks, an optional sign and
// digits; 0 when there are none. Values past the int range saturate.
int parse_maintenance_minutes(const char* text);

// Remembers the minutes for the card; a second call before the card opens
// only replaces them.
void show_maintenance_notice(const char* minutes_text);

// Opens the card when an announcement waits and no other overlay is up.
// Returns true when it opened one.
bool open_maintenance_notice_if_due(CGame* game);

// "ESTIMATED DOWNTIME:  ~ N min", or "... soon" below 1 minute.
std::string maintenance_downtime_text(int minutes);

}  // namespace qm::client::frontend

class Overlay_Maintenance : public IGameScreen {
 public:
  explicit Overlay_Maintenance(CGame* owner);
  ~Overlay_Maintenance() override;

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Overlay_Maintenance"; }

  static constexpr int kUnderstoodId = 1;

  cc::panel panel;
  std::int64_t opened_ms = 0;
  int downtime_minutes = -1;
};
