// The profile card window of the running game screen given records of any
// length and content, as the notification brings them: the card opens on the
// own card or another player's (the record's own byte picks which), takes
// the record, and its statistics and both page layouts are worked out
// without a renderer. The game persists across inputs, as in play. Part of
// fuzz_windows where the client library is built.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/profile/profile_card.h"
#include "client/windows/profile/profile_card_record.h"
#include "fuzz/game_screen_world.h"

namespace pc = profile_card;

namespace {

DialogBox_ProfileCard* card_window() {
  static CGame* game = qm::fuzz::start_game_screen("/tmp/qm-fuzz-profile-card-XXXXXX");
  static_cast<void>(game);
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr) __builtin_trap();
  auto* card = dynamic_cast<DialogBox_ProfileCard*>(dialogs->get_dialog(DialogBox_ProfileCard::kId));
  if (card == nullptr) __builtin_trap();
  return card;
}

void check_layouts(const DialogBox_ProfileCard& card) {
  for (const bool preview : {false, true}) {
    const pc::CardViewLayout v = card.view_layout(preview);
    if (!(v.scale > 0.0f && v.scale <= 1.0f)) __builtin_trap();
    if (v.stat_rows < 1 || v.button_count != (preview ? 2 : 3)) __builtin_trap();
    if (v.showcase_count < 0 || v.showcase_count > pc::kShowcaseSlots) __builtin_trap();
    for (int i = 1; i < v.button_count; ++i) {
      if (v.button_y[static_cast<std::size_t>(i)] <= v.button_y[static_cast<std::size_t>(i - 1)]) __builtin_trap();
    }
  }
  const pc::CardEditorLayout e = card.editor_layout();
  if (!(e.scale > 0.0f && e.scale <= 1.0f)) __builtin_trap();
}

}  // namespace

void feed_card_window(const std::uint8_t* data, std::size_t size) {
  DialogBox_ProfileCard* card = card_window();
  const std::vector<std::uint8_t> bytes(data, data + size);
  const pc::RecordBytes message = pc::record_from_message(bytes.empty() ? nullptr : bytes.data(), bytes.size());
  const pc::CardRecord incoming(message);

  // Byte 11 carries no field: odd, the card was asked for somebody else, and
  // another player's record must then be turned away.
  const bool asked_for_it = (message[11] & 1) == 0;
  if (incoming.own()) {
    card->open_own_card();
  } else {
    const auto id = static_cast<std::uint16_t>(incoming.player_id() + (asked_for_it ? 0 : 1));
    std::array<std::uint8_t, 68> appearance{};
    std::array<std::uint8_t, 70> tags{};
    std::copy_n(message.begin() + 272, appearance.size(), appearance.begin());
    std::copy_n(message.begin() + 376, tags.size(), tags.begin());
    card->open_player_card(id, "Bram", static_cast<std::uint16_t>(incoming.u16(14)), appearance, tags);
  }
  if (card->loaded) __builtin_trap();
  card->on_card_data(message);
  if (incoming.own()) card->on_unlock_table(message);

  const bool takes_it = incoming.own() || (asked_for_it && incoming.player_id() <= 0xFFFF);
  if (card->loaded != takes_it) __builtin_trap();
  if (card->loaded) {
    const pc::CardRecord kept = card->record_view();
    if (kept.frame() != card->record[184] || kept.style() != card->record[185]) __builtin_trap();
    if (card->record[25] != 0 || card->record[103] != 0 || card->record[183] != 0) __builtin_trap();
    if (incoming.own() && card->edited_phrase.size() > 63) __builtin_trap();
  }
  for (const bool editor_form : {false, true}) {
    const std::vector<pc::CardStatRow> rows = card->stat_rows(editor_form);
    if (!card->loaded && !rows.empty()) __builtin_trap();
    if (rows.size() > 10) __builtin_trap();
    for (const pc::CardStatRow& row : rows) {
      if (row.label.empty() || row.value.empty()) __builtin_trap();
    }
  }
  check_layouts(*card);
  // A second copy of the same record changes nothing the card keeps.
  const pc::RecordBytes before = card->record;
  card->on_card_data(message);
  if (card->loaded && card->record != before) __builtin_trap();
  card->disable_dialog(DialogBox_ProfileCard::kId);
}
