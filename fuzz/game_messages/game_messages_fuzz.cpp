// Feeds arbitrary bytes to the game's message entry, the one the network poll
// calls, with a live game: the game screen current, a map entered through a
// map-enter message and the local player on it. The first byte picks a
// message id from those the session and the game screen route; the rest is
// the message after its id, so bytes 1-2 are the type (a notification's
// sub-code). The message is copied to a buffer exactly as long, so any read
// past it is caught. The game persists across inputs, as across messages in
// play, so tables a server fills are checked for growth too.
//
// QM_WRITE_SEEDS=<folder> writes the kept seeds (one message of each family
// the handlers split into) and exits.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/social/dialog_box_pet.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/notify_table.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/support/amd_writer.h"
#include "tests/support/message_builder.h"
#include "tests/support/world_messages.h"
#include "fuzz/scratch_home.h"

namespace {

using qm::test::MessageBuilder;

constexpr char kGameScreen[] = "Screen_OnGame";
constexpr std::uint16_t kPlayerId = 7;
constexpr std::uint16_t kPetListCode = 3011;

// The game screen's own ids, the notification ids and the tables the session
// keeps; map enter is left out: it would swap the map the rest run against,
// and its reader has a target of its own.
constexpr std::array<std::uint32_t, 39> kIds = {
    0x03203204, 0x03203205, 0x05080406, 0x05080407, 0x05080408, 0x0DF30752, 0x0EA03203,
    0x0EA03207, 0x0EA03205, 0x0FA314D0, 0x0FA314D6, 0x0FA314D7, 0x0FA314D8, 0x0FA314DB,
    0x0FA314DD, 0x0FA314E8, 0x0FA31501, 0x0FA40000, 0x0FC9420F, 0x0FC94217, 0x0FC94219,
    0x0FC94291, 0x12A01001, 0x1C000002, 0x1C000004, 0x1E000002, 0x220B2F01, 0x220B3001,
    0x27B314D1, qm::shared::net::kMsgKeepAlive, qm::shared::net::kMsgItemTable,
    qm::shared::net::kMsgMagicTable, qm::shared::net::kMsgSkillTable,
    qm::shared::net::kMsgNpcTable, qm::shared::net::kMsgMapNameTable,
    qm::shared::net::kMsgBalanceConfig, qm::shared::net::kMsgColorPalette,
    qm::shared::net::kMsgAttributeTypes, qm::shared::net::kMsgReloadNotice,
};

// The portal tiles messages left, walked as the teleport effect walks them
// each frame and grouped as the drawing groups them: both stay within the
// bound however many tiles the server adds.
void walk_portals(CGame& game) {
  namespace portals = qm::client::portal_fx;
  std::size_t tiles = 0;
  portals::for_each_portal_tile(game, [&](int kind, int, int) {
    if (!portals::is_kind(kind)) std::abort();
    ++tiles;
  });
  if (tiles > portals::kMaxPortalTiles + 2 || portals::portal_centres().size() > portals::kMaxPortalTiles) std::abort();
}

void deliver(CGame& game, const std::vector<std::uint8_t>& message) {
  std::vector<std::uint8_t> exact(message);
  game.on_game_message(exact.size(), exact.data());
}

// After a pet list, the pet window draws what it filled on each page and
// with its spell picker open, as the character window would.
void draw_pet_window(const std::vector<std::uint8_t>& message) {
  if (message.size() < 6 || qm::shared::net::get_u32(message.data()) != qm::shared::net::kMsgNotify ||
      qm::shared::net::get_u16(message.data() + 4) != kPetListCode) {
    return;
  }
  Screen_OnGame* screen = get_game_screen();
  auto* pets = screen != nullptr ? dynamic_cast<DialogBox_Pet*>(screen->dialogs()->get_dialog(DialogBox_Pet::kId))
                                 : nullptr;
  if (pets == nullptr) return;
  for (int page = 0; page < 3; ++page) {
    pets->page = page;
    pets->picker_slot = -1;
    pets->draw_in_host();
  }
  pets->picker_slot = 0;
  pets->picker_scroll = 1000;
  pets->draw_in_host();
  pets->picker_slot = -1;
}

struct World {
  // Settings, saves and map files all land in the scratch folder.
  World() : folder(qm::fuzz::enter_scratch_home("/tmp/qm-fuzz-game-XXXXXX")) {
    std::vector<qm::test::AmdRecord> tiles(kMapSide * kMapSide);
    qm::test::write_amd("mapdata/town.amd", "MAPSIZEX 160 MAPSIZEY 160", tiles);

    game = std::make_unique<CGame>(0, qm::client::kIconResourceId);
    game->m_character_name = "Hero";
    game->map_data = std::make_unique<CMapData>(game.get());
    GameModeManager& modes = GameModeManager::instance();
    modes.initialize(game.get());
    modes.request_screen(kGameScreen, [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
    for (int i = 0; i < 3; ++i) modes.update_transition(0.0f);
    if (get_game_screen() == nullptr) std::terminate();
    enter_map();
  }

  void enter_map() {
    qm::test::MapEnterFields f;
    f.object_id = kPlayerId;
    f.view_x = 60;
    f.view_y = 60;
    f.map_key = "town";
    deliver(*game, qm::test::map_enter_message(f));
  }

  // A message may end the stay (a disconnect notice, a character switch):
  // the next input starts from the game screen on the map again.
  void keep_playing() {
    if (get_game_screen() == nullptr) {
      GameModeManager& modes = GameModeManager::instance();
      modes.request_screen(kGameScreen,
                           [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
      for (int i = 0; i < 3; ++i) modes.update_transition(0.0f);
    }
    if (game->map_data == nullptr || game->player == nullptr) enter_map();
  }

  static constexpr int kMapSide = 160;
  std::string folder;
  std::unique_ptr<CGame> game;
};

// ---------------------------------------------------------------- seeds

// A body that most readers take for something: small counts and flags, and
// a name where texts usually start.
MessageBuilder plain(std::uint32_t id, std::uint16_t type) {
  MessageBuilder m(id, type);
  m.u8(6, 1).u8(7, 2).u16(8, 3).text(10, "Hero", 11).u32(21, 40).text(27, "Mara", 21);
  m.u16(48, 2).u16(50, 1).length(160);
  return m;
}

void write_seed(const std::string& folder, const std::string& name, const MessageBuilder& m) {
  // The seed is the message without its id, behind the byte that picks it.
  std::uint8_t pick = 0;
  const std::uint32_t id = static_cast<std::uint32_t>(m.data()[0]) |
                           static_cast<std::uint32_t>(m.data()[1]) << 8 |
                           static_cast<std::uint32_t>(m.data()[2]) << 16 |
                           static_cast<std::uint32_t>(m.data()[3]) << 24;
  for (std::size_t i = 0; i < kIds.size(); ++i) {
    if (kIds[i] == id) pick = static_cast<std::uint8_t>(i);
  }
  std::ofstream out(folder + "/" + name, std::ios::binary);
  out.put(static_cast<char>(pick));
  out.write(reinterpret_cast<const char*>(m.data() + 4), static_cast<std::streamsize>(m.size() - 4));
}

void write_seeds(const std::string& folder) {
  std::filesystem::create_directories(folder);
  const std::uint32_t notify = qm::shared::net::kMsgNotify;
  // One notification of each family, its first sub-code.
  std::array<bool, 64> written{};
  for (unsigned code = kFirstNotifySubCode; code <= kLastNotifySubCode; ++code) {
    const NotifyFamily family = notify_family_of(static_cast<std::uint16_t>(code));
    const auto index = static_cast<std::size_t>(family);
    if (family == NotifyFamily::unknown || index >= written.size() || written[index]) continue;
    written[index] = true;
    write_seed(folder, std::string("notify_") + notify_family_name(family),
               plain(notify, static_cast<std::uint16_t>(code)));
  }
  // The families whose handlers keep tables get their full layouts.
  MessageBuilder aliases(notify, 3197);
  aliases.u8(6, 0).u8(7, 2).text(8, "Mara", 11).text(19, "Mara the Bold", 65);
  aliases.text(84, "Bold", 11).text(95, "Mara", 65).length(3048);
  write_seed(folder, "aliases_chain", aliases);
  MessageBuilder destinations(notify, 2874);
  destinations.u8(6, 1).u8(7, 2).i16(8, 20).i16(10, 30).i16(72, 21).i16(74, 31);
  destinations.text(136, "harbor", 11).text(147, "gate", 11).u8(488, 1).length(520);
  write_seed(folder, "teleport_destinations", destinations);
  // Portal clusters of two kinds side by side, and the same tiles without
  // the kind bytes.
  MessageBuilder portals(notify, 2874);
  portals.u8(6, 1).u8(7, 4).i16(8, 20).i16(10, 21).i16(12, 22).i16(14, 23);
  portals.i16(72, 30).i16(74, 30).i16(76, 31).i16(78, 31);
  portals.u8(488, 2).u8(489, 2).u8(490, 4).u8(491, 4).length(520);
  write_seed(folder, "portal_tiles", portals);
  write_seed(folder, "portal_tiles_short", MessageBuilder(portals).length(519));
  write_seed(folder, "guild_war", MessageBuilder(0x1C000004, 45)
                                      .text(6, "Ironhold", 21)
                                      .text(27, "Ashen", 21)
                                      .u16(48, 12)
                                      .u16(50, 3)
                                      .i32(52, 50)
                                      .u8(56, 1));
  write_seed(folder, "guild_member", MessageBuilder(notify, 3070).u8(6, 1).text(8, "Mara", 11).u8(19, 2));
  // The guild replies the guild window's pages and forms read.
  const auto guild_reply = [](std::uint16_t sub_code) { return MessageBuilder(0x1C000004, sub_code); };
  write_seed(folder, "guild_created", guild_reply(2).u8(6, 0));
  write_seed(folder, "guild_record", guild_reply(26)
                                         .text(6, "Ironhold", 21)
                                         .text(27, "Alba", 11)
                                         .text(38, "huntzone1", 16)
                                         .u8(54, 0)
                                         .u16(55, 3)
                                         .u16(57, 128)
                                         .i32(60, 25000)
                                         .u8(80, 9)
                                         .text(82, "Ashen", 21)
                                         .text(282, "Rally at dawn", 38)
                                         .u8(330, 4)
                                         .u16(332, 7)
                                         .length(348));
  write_seed(folder, "guild_members",
             guild_reply(24).u8(6, 200).text(10, "Alba", 11).u8(21, 0).u8(24, 1).text(42, "huntzone1", 16).u16(58, 75)
                 .length(10 + 2 * 52 + 7));
  write_seed(folder, "guild_join_requests", guild_reply(18).u8(6, 60).text(10, "Petitioner", 11).length(50));
  write_seed(folder, "guild_list", guild_reply(36).u8(6, 30).text(10, "Stonewatch", 21).u8(50, 255).length(60));
  write_seed(folder, "guild_vault", guild_reply(30).u8(7, 2).text(10, "Plate Mail", 42).length(10 + 92 + 40));
  write_seed(folder, "guild_bank_log", guild_reply(55).i16(6, 70).text(10, "Banker", 11).length(80));
  write_seed(folder, "guild_join_log", guild_reply(50).i16(6, -4).length(12));
  write_seed(folder, "guild_top_donors", guild_reply(70).i16(6, 40).text(10, "Patron", 11).length(40));
  write_seed(folder, "guild_donated", guild_reply(28).u8(6, 0));
  write_seed(folder, "guild_icon_set", guild_reply(57).u8(6, 0));
  write_seed(folder, "guild_upgrade_refused", guild_reply(62).u8(6, 2));
  write_seed(folder, "guild_founder_status", guild_reply(79).text(6, "Bram", 11).u8(17, 0));
  // Pet lists the pet window then draws: a Mage with spell ids outside the
  // table, species outside it, an equipped slot past 2 and a cut message.
  const auto pet_list = [&](std::uint32_t equipped) {
    MessageBuilder m(notify, kPetListCode);
    m.u32(6, equipped);
    return m;
  };
  {
    MessageBuilder mage = pet_list(1);
    mage.u8(70, 4).text(71, "Azzy", 20).u8(92, 9).i32(93, 0).i32(97, 300).i32(101, 250);
    mage.i32(105, 40).i32(109, 60).i32(113, 30).u8(117, 3).u8(118, 255).u8(119, 100).u8(120, 1);
    mage.u8(121, 9).i32(122, 1).u8(126, 7).length(258);
    write_seed(folder, "pet_list_mage", mage);
  }
  write_seed(folder, "pet_list_odd_species",
             pet_list(0xFFFFFFFF).u8(10, 13).text(11, "Odd", 20).u8(70, 255).u8(130, 12).u8(157, 200).length(258));
  write_seed(folder, "pet_list_cut", pet_list(7).u8(10, 2).text(11, "Tom", 20).length(40));
  // The party notices the party window takes: an invitation, the pick's
  // result, and status kinds with a member list announcing more names than
  // it carries.
  write_seed(folder, "party_invitation", MessageBuilder(notify, 2945).text(6, "Mara", 20));
  write_seed(folder, "party_invite_result", MessageBuilder(notify, 2944).i16(6, 0));
  write_seed(folder, "party_joined", MessageBuilder(notify, 2978).i16(6, 4).i16(8, 1).text(12, "Mara", 11));
  write_seed(folder, "party_member_list",
             MessageBuilder(notify, 2978).i16(6, 5).i16(8, 0).i16(10, 180).text(12, "Mara", 11).text(23, "Bram", 11));
  write_seed(folder, "party_withdrew", MessageBuilder(notify, 2978).i16(6, 6).i16(8, 1).text(12, "Hero", 11));
  write_seed(folder, "mail_reply", plain(0x1C000002, 1));
  write_seed(folder, "game_master_reply", plain(0x1E000002, 1));
  write_seed(folder, "character_switch", plain(0x0FC94217, 1));
  // The game screen's own messages.
  const std::pair<const char*, std::uint32_t> screen_ids[] = {
      {"chat", 0x03203204},         {"npc_markers", 0x05080406}, {"guide_map_list", 0x05080407},
      {"recent_kills", 0x05080408}, {"take_out", 0x0DF30752},    {"motion_reply", 0x0FA314D6},
      {"object_event", 0x0FA314D7}, {"appear_leave", 0x0FA314D8}, {"world_event", 0x0FA314DB},
      {"item_list", 0x0FA314DD},    {"server_config", 0x0FA314E8}, {"player_stats", 0x0FA40000},
      {"town", 0x0FC9420F},         {"shortcut_slots", 0x0FC94291}, {"ground_object", 0x12A01001},
      {"contents_text", 0x220B2F01}, {"news_text", 0x220B3001},  {"spectator_shift", 0x27B314D1},
  };
  for (const auto& [name, id] : screen_ids) write_seed(folder, name, plain(id, 0));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("QM_WRITE_SEEDS")) {
    write_seeds(folder);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = [] {
    qm::shared::set_time_ms_source([] { return std::int64_t{123456}; });
    return new World();
  }();
  if (size == 0) return 0;
  std::vector<std::uint8_t> message(4 + size - 1);
  const std::uint32_t id = kIds[data[0] % kIds.size()];
  for (int i = 0; i < 4; ++i) message[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
  if (size > 1) std::memcpy(message.data() + 4, data + 1, size - 1);
  deliver(*world->game, message);
  walk_portals(*world->game);
  draw_pet_window(message);
  world->keep_playing();
  return 0;
}
