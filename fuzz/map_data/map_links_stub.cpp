// The map code's links to the rest of the client, without a game object: a
// local player the harness chooses, requests and sounds counted, no effects.
#include "client/world/map/map_game_links.h"

#include "fuzz/map_data/map_links_stub.h"

namespace qm::fuzz {

FakeLinks& fake_links() {
  static FakeLinks links;
  return links;
}

}  // namespace qm::fuzz

namespace qm::client::map_links {

LocalPlayer local_player(const CGame* /*game*/) {
  const auto& fake = qm::fuzz::fake_links();
  LocalPlayer out;
  if (!fake.has_player) return out;
  out.present = true;
  out.id = fake.player_id;
  out.x = fake.player_x;
  out.y = fake.player_y;
  out.drawing = fake.player_drawing.data();
  return out;
}

void move_local_player(CGame* /*game*/, int x, int y) {
  qm::fuzz::fake_links().player_x = static_cast<std::int16_t>(x);
  qm::fuzz::fake_links().player_y = static_cast<std::int16_t>(y);
}

void request_object(CGame* /*game*/, std::uint16_t /*id*/) { ++qm::fuzz::fake_links().requests; }

void set_object_request_sink(std::function<void(std::uint16_t)> /*sink*/) {}

bool applying_reject(const CGame* /*game*/) { return qm::fuzz::fake_links().applying_reject; }

int reject_recovery_mode() { return 1; }

bool restores_points(const CGame* /*game*/, int item_id) { return item_id % 3 == 0; }

void camera_position(const CGame* /*game*/, int& x, int& y) {
  x = qm::fuzz::fake_links().camera_x;
  y = qm::fuzz::fake_links().camera_y;
}

EffectManager* effect_manager(CGame* /*game*/) { return nullptr; }

void release_text_slot(std::int32_t /*slot*/) {}

void play_sound(int /*category*/, int /*sound_id*/, int /*distance*/, int /*pan*/) {
  ++qm::fuzz::fake_links().sounds;
}

void item_marks(std::int16_t item_id, const std::uint8_t* record, bool& epic, bool& custom) {
  epic = record[0] == 1;
  custom = item_id % 2 == 0;
}

}  // namespace qm::client::map_links
