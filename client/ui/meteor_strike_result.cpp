#include "client/ui/meteor_strike_result.h"

#include "client/assets/clock.h"

void Overlay_MeteorStrikeResult::on_initialize() {
  opened_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());
}

void Overlay_MeteorStrikeResult::set_result(const char* stronghold, std::int32_t destroyed_count,
                                            std::int32_t damaged_count,
                                            std::int32_t casualty_count,
                                            std::int32_t active_count, std::int32_t total_count) {
  target = stronghold != nullptr && stronghold[0] != '\0' ? stronghold : "Unknown";
  destroyed = destroyed_count;
  damaged = damaged_count;
  casualties = casualty_count;
  active = active_count;
  total = total_count;
}
