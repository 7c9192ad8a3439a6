// Feeds the profile card record arbitrary bytes. The input is the message,
// copied to a buffer of exactly its length so any read past it is caught;
// bytes past the record's 662 stand for a phrase typed into the editor.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/windows/profile/profile_card_record.h"

namespace pc = profile_card;

namespace {

std::uint32_t u32_at(const std::array<std::uint8_t, pc::kSaveMessageSize>& m, std::size_t at) {
  return static_cast<std::uint32_t>(m[at]) | static_cast<std::uint32_t>(m[at + 1]) << 8 |
         static_cast<std::uint32_t>(m[at + 2]) << 16 | static_cast<std::uint32_t>(m[at + 3]) << 24;
}

// Every reader, also with slots and indexes outside their tables, which must
// read as empty.
void read_every_field(const pc::CardRecord& r) {
  static_cast<void>(r.player_id());
  static_cast<void>(r.own());
  static_cast<void>(r.flags());
  static_cast<void>(r.level());
  static_cast<void>(r.majestic());
  static_cast<void>(r.contribution());
  static_cast<void>(r.enemy_kills());
  static_cast<void>(r.pvp_deaths());
  static_cast<void>(r.achievement_points());
  static_cast<void>(r.achievements_done());
  static_cast<void>(r.achievements_total());
  for (int slot = -1; slot <= pc::kShowcaseSlots; ++slot) {
    const std::int32_t id = r.showcase(slot);
    if ((slot < 0 || slot >= pc::kShowcaseSlots) && id != 0) std::abort();
  }
  if (r.weapon_name().size() > 42) std::abort();
  static_cast<void>(r.weapon_upgrade());
  static_cast<void>(r.created());
  static_cast<void>(r.played_minutes());
  if (r.phrase().size() > 64) std::abort();
  if (r.frame() < 0 || r.frame() >= pc::kFrameCount || r.style() < 0 || r.style() >= pc::kStyleCount) std::abort();
  static_cast<void>(r.unlocked_frames());
  static_cast<void>(r.unlocked_styles());
  static_cast<void>(r.coins());
  for (int kind = -1; kind <= 2; ++kind) {
    for (int i = -1; i <= 8; ++i) {
      const bool inside = (kind == 0 || kind == 1) && i >= 0 && i < 8;
      if (!inside && (r.unlock_kind(kind, i) != 0 || r.unlock_value(kind, i) != 0)) std::abort();
    }
  }
  for (int slot = -1; slot <= pc::kEquipmentSlots; ++slot) {
    const pc::EquipmentSlot e = r.equipment(slot);
    const pc::EquipmentAttributes a = r.attributes(slot);
    if (slot < 0 || slot >= pc::kEquipmentSlots) {
      if (e.item_id != 0 || e.upgrade != 0 || a.durability != 0) std::abort();
    }
  }
  // The raw readers at and past the record's end.
  for (std::size_t at : {pc::kRecordSize - 4, pc::kRecordSize - 2, pc::kRecordSize - 1, pc::kRecordSize,
                         pc::kRecordSize + 100}) {
    static_cast<void>(r.u16(at));
    static_cast<void>(r.u32(at));
    if (r.text(at, 64).size() > pc::kRecordSize - std::min(at, pc::kRecordSize)) std::abort();
  }
}

}  // namespace

// The card window's part, linked in only where the client library is built
// (the fuzz tree alone has the record's code and leaves it out).
void feed_card_window(const std::uint8_t* data, std::size_t size) __attribute__((weak));
// The same bytes as the Fisherman's notices (fisherman_fuzz.cpp).
void fuzz_fisherman(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  pc::RecordBytes record = pc::record_from_message(bytes.empty() ? nullptr : bytes.data(), bytes.size());
  const std::size_t kept = std::min(bytes.size(), pc::kRecordSize);
  if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept), record.begin())) std::abort();

  read_every_field(pc::CardRecord(record));

  // The arrival's clean-up ends the weapon name and the phrase inside their
  // fields and leaves a frame and style the card has.
  pc::sanitise_record(record);
  const pc::CardRecord r(record);
  read_every_field(r);
  if (r.weapon_name().size() > 41 || r.phrase().size() > 63) std::abort();
  if (record[184] >= pc::kFrameCount || record[185] >= pc::kStyleCount) std::abort();

  const pc::UnlockTable table = pc::unlock_table_from(record);
  if (!table.received) std::abort();
  for (int i = 0; i < 8; ++i) {
    if (table.kinds[static_cast<std::size_t>(i)] != r.unlock_kind(0, i) ||
        table.kinds[static_cast<std::size_t>(8 + i)] != r.unlock_kind(1, i) ||
        table.values[static_cast<std::size_t>(8 + i)] != r.unlock_value(1, i)) {
      std::abort();
    }
  }

  // The save: the bytes past the record as the typed phrase, else the
  // record's own; at most 63 bytes go out, so the field always ends.
  const std::string phrase = bytes.size() > pc::kRecordSize
                                 ? std::string(bytes.begin() + static_cast<std::ptrdiff_t>(pc::kRecordSize), bytes.end())
                                 : r.phrase();
  const std::array<std::int32_t, 3> showcase{r.showcase(0), r.showcase(1), r.showcase(2)};
  const auto save = pc::make_card_save(r.flags(), showcase, phrase);
  if (u32_at(save, 0) != pc::kSaveMessageId) std::abort();
  if ((save[6] | save[7] << 8) != r.flags()) std::abort();
  for (std::size_t i = 0; i < 3; ++i) {
    if (u32_at(save, 10 + 4 * i) != static_cast<std::uint32_t>(showcase[i])) std::abort();
  }
  const std::size_t sent = std::min<std::size_t>(phrase.size(), 63);
  const auto same_byte = [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; };
  if (!std::equal(phrase.begin(), phrase.begin() + static_cast<std::ptrdiff_t>(sent), save.begin() + 22, same_byte)) {
    std::abort();
  }
  if (std::any_of(save.begin() + 22 + static_cast<std::ptrdiff_t>(sent), save.end(),
                  [](std::uint8_t b) { return b != 0; })) {
    std::abort();
  }
  if (feed_card_window != nullptr) feed_card_window(data, size);
  fuzz_fisherman(data, size);
  return 0;
}
