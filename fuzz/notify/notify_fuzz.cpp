// Feeds notification readers arbitrary bytes. The input is the message,
// copied to a buffer of exactly its length so any read past it is caught;
// every reader runs on it whatever its sub-code, and the list stores keep
// their entries across inputs so their caps are met.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "client/effects/character/fishing_cast.h"
#include "client/media/voice_codec.h"
#include "client/windows/commerce/trade_placement.h"
#include "client/windows/graves/grave_marker_list.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/fishing/fisherman_messages.h"
#include "client/windows/profile/profile_card_record.h"
#include "client/windows/npc/server_prompt_rules.h"
#include "client/windows/weekly_top/weekly_top_list.h"
#include "client/windows/stores/server_list_stores.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "client/world/notify/notify_table.h"
#include "client/world/notify/quest_slot_table.h"
#include "client/world/notify/quest_talk.h"

namespace payloads = dispatcher_payloads;

namespace {

template <typename Entry>
void append_all(ServerListStore<Entry>& store, std::vector<Entry> entries, bool restart) {
  if (restart) store.clear();
  for (Entry& e : entries) store.append(std::move(e));
  if (store.entries.size() > ServerListStore<Entry>::kMaxEntries) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  const payloads::Reader message(bytes.empty() ? nullptr : bytes.data(), bytes.size());

  const NotifyFamily family = notify_family_of(message.u16(4));
  if (notify_family_name(family) == nullptr) std::abort();

  payloads::VoiceNoteArrival note;
  if (payloads::read_voice_note(message, note)) {
    if (note.data.empty() || note.data.size() > payloads::kVoiceNoteMaxBytes) std::abort();
    if (note.sender.size() > 12) std::abort();
    // The walk the player's click would make over the note's records.
    const std::uint8_t* const begin = note.data.data();
    const std::uint8_t* const end = begin + note.data.size();
    const std::size_t records = qm::client::voice_codec::walk_stream(
        begin, note.data.size(), [&](const std::uint8_t* packet, std::size_t length) {
          if (length == 0 || packet < begin + 2 || packet + length > end) std::abort();
        });
    if (records > qm::client::voice_codec::kMaxRecords) std::abort();
  }
  payloads::voice_note_seconds(message.u16(20));
  payloads::voice_note_refusal(payloads::read_voice_note_result(message).result);

  const int width = message.i16(2);
  const int height = message.i16(0);
  for (const payloads::TileMark& mark : payloads::read_walk_marks(message)) {
    if (payloads::tile_mark_accepted(mark, width, height) &&
        (mark.x < 0 || mark.y < 0 || mark.x >= payloads::kTileMarkLimit ||
         mark.y >= payloads::kTileMarkLimit)) {
      std::abort();
    }
  }
  const payloads::OccupiedMarks occupied = payloads::read_occupied_marks(message);
  if (occupied.tiles.size() > payloads::kMaxOccupiedMarks) std::abort();

  payloads::CapeImage cape;
  if (payloads::read_cape_image(message, cape) &&
      cape.pixels.size() != std::size_t(cape.width) * cape.height * 4) {
    std::abort();
  }

  float ratio = 0.0f;
  float cap = 0.0f;
  payloads::read_sell_factors(message, ratio, cap);
  payloads::read_light(message);

  bool restart = false;
  auto recipes = payloads::read_alchemy_recipes(message, restart);
  append_all(alchemy_recipe_store(), std::move(recipes), restart);
  auto destinations = payloads::read_teleport_destinations(message, restart);
  append_all(teleport_destination_store(), std::move(destinations), restart);
  auto events = payloads::read_scheduled_events(message, restart);
  append_all(scheduled_event_store(), std::move(events), restart);

  load_custom_dye_table(bytes.empty() ? nullptr : bytes.data(), bytes.size());
  for (const CustomDyeEntry& dye : custom_dye_table()) {
    if (dye.mode > kCustomDyeLastMode) std::abort();
  }

  const payloads::RareItemNotice rare = payloads::read_rare_item(message);
  payloads::rare_item_line(rare.finder, "item", rare.source);
  payloads::rare_item_colour(rare.rarity);
  if (payloads::read_trade_request(message).name.size() > 12) std::abort();

  // A profile card: the message's first bytes, zeros past its end; too short
  // and the unlock table follow its length and own byte, and the arrival's
  // clean-up leaves a frame and style the card has.
  const payloads::ProfileCardNotice card = payloads::read_profile_card(message);
  const std::size_t kept = std::min(bytes.size(), profile_card::kRecordSize);
  if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept), card.record.begin()) ||
      std::any_of(card.record.begin() + static_cast<std::ptrdiff_t>(kept), card.record.end(),
                  [](std::uint8_t b) { return b != 0; })) {
    std::abort();
  }
  if (card.too_short != (bytes.size() < profile_card::kMinimumRecord)) std::abort();
  if (card.carries_unlock_table != (card.record[10] != 0 && bytes.size() >= profile_card::kUnlockTableEnd)) {
    std::abort();
  }
  profile_card::RecordBytes arrived = card.record;
  profile_card::sanitise_record(arrived);
  if (arrived[184] >= profile_card::kFrameCount || arrived[185] >= profile_card::kStyleCount) std::abort();
  const profile_card::CardRecord record(arrived);
  if (record.weapon_name().size() > 41 || record.phrase().size() > 63) std::abort();
  const profile_card::UnlockTable unlocks = profile_card::unlock_table_from(arrived);
  if (!unlocks.received) std::abort();

  // The Fisherman's data and answer: counts within their blocks.
  const fisherman::Data fisher = fisherman::read_data(message);
  if (fisher.shop.size() > 32 || fisher.fish_prices.size() > 32 || fisher.recipes.size() > 16) std::abort();
  static_cast<void>(fisherman::read_result(message));

  // The shutdown notice's seconds and the area map's numbers, as the windows
  // take them.
  if (shutdown_headline(message.u16(7)).empty()) std::abort();
  const int map_index = static_cast<int>(message.u16(8)) - 1;
  const auto marker = area_map_marker(map_index, message.i16(10), message.i16(12), message.i16(14), message.i16(16));
  if (marker && area_map_picture(map_index) == nullptr) std::abort();
  reject_recovery_label(message.i16(6), message.i16(8));
  const payloads::TorchNotice torch = payloads::read_torch_notice(message);
  if (torch.whole != (bytes.size() >= 13)) std::abort();
  payloads::TempleSceneControl temple;
  if (payloads::read_temple_scene(message, temple) != (bytes.size() >= payloads::kTempleSceneSize)) std::abort();
  if (temple.mode != 1 && temple.elapsed_ms != 0) std::abort();
  payloads::KillReplayNotice replay;
  if (payloads::read_kill_replay_notice(message, replay) != (bytes.size() >= payloads::kKillReplayNoticeSize)) {
    std::abort();
  }
  if (replay.id.size() > payloads::kKillReplayIdWidth || replay.token.size() > payloads::kKillReplayIdWidth ||
      replay.name.size() > payloads::kKillReplayNameWidth) {
    std::abort();
  }
  qm::client::viderid_fx::BreathNotice breath;
  if (payloads::read_caster_breath(message, breath) != (bytes.size() >= qm::client::viderid_fx::kBreathNoticeSize)) {
    std::abort();
  }
  qm::client::viderid_fx::VolleyNotice volley;
  if (payloads::read_caster_volley(message, volley) != (bytes.size() >= qm::client::viderid_fx::kVolleyNoticeSize)) {
    std::abort();
  }
  if (volley.targets.size() > qm::client::viderid_fx::kVolleyTargetCap) std::abort();
  // The rift: whole or not at all, its fields where the notice puts them.
  payloads::RiftNotice rift;
  const bool rift_whole = payloads::read_rift_notice(message, rift);
  if (rift_whole != (bytes.size() >= payloads::kRiftNoticeSize)) std::abort();
  if (rift_whole && (rift.x != message.i16(6) || rift.y != message.i16(8) || rift.type != bytes[10] ||
                     rift.direction != bytes[11])) {
    std::abort();
  }

  // The trade window's placements: the owner fits its field and a look cut
  // short keeps its empty ids.
  const TradePlacement trade = read_trade_placement(message);
  if (trade.owner.size() > 11) std::abort();
  if (bytes.size() < 84 + 32 && trade.look.display_ids[0] != -1) std::abort();

  // The quest officer's board keeps its twenty entries across inputs, so a
  // header announcing more, or entries past the last, meet its bounds.
  static QuestOfficerBoard board;
  static QuestOfficerOffer claim;
  const quest_talk::QuestTalk talk = quest_talk::read_quest_talk(message);
  if (talk.text.size() > 41 || talk.map_key.size() > 20) std::abort();
  if (talk.kind >= quest_talk::kClaimFirst) {
    quest_talk::store_claim(claim, talk);
  } else if (talk.kind >= quest_talk::kBoardEntryFirst) {
    quest_talk::store_board_entry(board, talk);
  } else if (talk.kind >= quest_talk::kBoardHeaderFirst) {
    quest_talk::store_board_header(board, talk, 0);
  }
  if (board.entry_count < 0 || board.entry_count > kQuestBoardEntries) std::abort();

  // The quest slot table keeps its slots across inputs too: a list, an
  // update, a kill count and the chain, each within its fields.
  static quest_slots::Slots slots;
  static QuestChainState chain;
  const int listed = quest_slots::set_list(slots, message);
  if (listed < 0 || listed > kQuestSlots) std::abort();
  quest_slots::update(slots, message);
  quest_slots::set_progress(slots, message);
  for (const QuestSlot& s : slots) {
    if (s.map.size() > 20) std::abort();
  }
  quest_slots::read_chain(chain, message);
  if (chain.chain_name.size() > 32) std::abort();

  // The week's top players: never more than four, only whole entries, the
  // texts within their fields and the fallbacks in range.
  WeeklyTopList top;
  const std::size_t tops = read_weekly_top(top, message);
  if (tops > kWeeklyTopSlots) std::abort();
  if (tops > 0 && kWeeklyTopEntriesAt + tops * kWeeklyTopEntryBytes > bytes.size()) std::abort();
  for (const WeeklyTopEntry& e : top) {
    if (e.name.size() > kWeeklyTopNameChars || e.map.size() > kWeeklyTopMapChars) std::abort();
    if (e.look < 1 || e.look > 6 || e.direction < 1 || e.direction > 8) std::abort();
  }
  weekly_top_statistics(top[0]);

  // Gravestones: any bytes as a grave notice; the table keeps its thirty
  // across inputs, every count at least one and every name ended.
  grave::on_grave_marker_notify(bytes.empty() ? nullptr : bytes.data(), bytes.size());
  if (grave::grave_markers().size() > grave::kMaxGraveMarkers) std::abort();
  for (const grave::GraveMarker& g : grave::grave_markers()) {
    if (g.count == 0 || g.name[10] != '\0') std::abort();
    if (grave::grave_stage(0xFFFFFFFFu, g.lifetime_ms) > 3) std::abort();
  }

  // The anglers' table keeps its entries across inputs, one per object id at
  // most; each entry's cast geometry stays finite, near the clock's wrap too.
  const std::uint32_t fish_now = message.u32(0) ^ 0xFFFFF000u;
  fishing::on_state_notify(message, fish_now);
  if (fishing::state_table().size() > 65536) std::abort();
  const auto angler = fishing::state_table().find(message.u16(6));
  if (angler != fishing::state_table().end()) {
    const fishing::cast_state& e = angler->second;
    if (e.state == 0 || e.updated_ms != fish_now) std::abort();
    fishing::is_stale(e, e.fisher_x, e.fisher_y, fish_now + message.u16(18));
    const float flight = fishing::flight_ms(e);
    if (!(flight >= 250.0f && flight <= 1500.0f)) std::abort();
    const fishing::curve_pose pose = fishing::cast_curve(static_cast<float>(fish_now - e.start_ms));
    if (!std::isfinite(pose.angle_deg)) std::abort();
    const auto points = fishing::line_points({0, 0}, {static_cast<float>((e.bobber_x - e.fisher_x) * 32), 0.0f},
                                             flight, fishing::scene_transforms{}, 0.0f, 1.0f);
    for (const fishing::point& p : points) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
    }
  }
  return 0;
}
