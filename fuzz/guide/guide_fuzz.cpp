// Feeds arbitrary bytes to the guide-message decoders (NPC markers, map list,
// recent kills with pictures), the shortcut slots, the contents and news text
// reads and the news window's JSON reader. The first byte picks the decoder;
// the rest is the message. Each decoder must stay inside the message and keep
// its outputs consistent.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/net/guide_decoders.h"
#include "client/net/news_contents.h"
#include "client/windows/news/news_entries.h"

namespace {

namespace net = qm::shared::net;

// Only five ids get an entry and the rest stay value-initialized, so marker types taken from the
// input can meet filled and blank entries alike. Each id is used directly as an index.
net::NpcTypeTable make_npc_types() {
  net::NpcTypeTable types{};
  const struct {
    int id;
    const char* name;
    std::int16_t owner_type;
  } known[] = {{1, "Appaloosa", 40}, {2, "Test Dummy", 41}, {3, "Guard", 15}, {4, "Orc", 14}, {199, "Last", 129}};
  for (const auto& k : known) {
    types[static_cast<std::size_t>(k.id)] = NpcType{k.owner_type, k.name, 1, 0};
  }
  return types;
}

// Trapping stops the process at once, so the fuzzer keeps the input that broke the rule.
void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const net::NpcTypeTable npc_types = make_npc_types();
  // Bytes 0 to 255 fold onto 0 to 5, and 5 lands in the default branch: 11 % 6 = 5 reads news.
  const std::uint8_t choice = data[0] % 6;
  const std::uint8_t* message = data + 1;
  const std::size_t length = size - 1;
  switch (choice) {
    case 0: {
      // One marker is placed beforehand so a refused message can be seen to leave the list's size
      // alone.
      std::vector<NpcMarker> markers(1);
      if (net::decode_npc_markers(message, length, npc_types, markers)) {
        // Accepted markers must be backed by bytes that arrived: a count field claiming more
        // records than the message holds trips this.
        check(markers.size() * net::kNpcMarkerRecordSize + net::kGuideRecordsOffset <= length);
        for (const NpcMarker& m : markers) check(!net::is_hidden_npc_marker(m.npc_type, npc_types));
      } else {
        check(markers.size() == 1);
      }
      break;
    }
    case 1: {
      std::unordered_map<std::string, GuideMapEntry> maps;
      if (net::decode_guide_map_list(message, length, maps)) {
        for (const auto& [key, entry] : maps) {
          check(key.size() <= 24);
          for (const GuidePit& pit : entry.pits) check(pit.npc_type != -1);
        }
      }
      break;
    }
    case 2: {
      std::vector<RecentKill> kills;
      // Three pictures stand in beforehand; a refused message must keep the three, an accepted one
      // gives none at all or one per kill.
      std::vector<KillPicture> pictures(3);
      if (net::decode_recent_kills(message, length, kills, pictures)) {
        check(pictures.empty() || pictures.size() == kills.size());
        for (const RecentKill& k : kills) check(k.killer.size() <= 12 && k.victim.size() <= 12 && k.location.size() <= 24);
      } else {
        check(pictures.size() == 3);
      }
      break;
    }
    case 3: {
      std::array<std::int16_t, 5> slots{-1, -1, -1, -1, -1};
      net::apply_shortcut_slots(message, length, slots);
      for (std::int16_t s : slots) check(s >= -1 && s < 200);
      // A message may set just the first three slots, so the last two must keep their starting -1.
      check(slots[3] == -1 && slots[4] == -1);
      break;
    }
    case 4: {
      const std::string text = net::message_text_from(message, length, net::kContentsTextOffset);
      // A message shorter than the text offset has to give an empty text.
      check(text.size() + net::kContentsTextOffset <= length || text.empty());
      net::message_type(message, length);
      break;
    }
    default: {
      // Passing a C string ends the JSON at its first zero byte, even if more message follows.
      read_news_reply(net::message_text_from(message, length, net::kNewsTextOffset).c_str());
      break;
    }
  }
  return 0;
}
