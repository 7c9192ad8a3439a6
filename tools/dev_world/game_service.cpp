// The game side of the development server, one phase at a time: the ticketed
// entry, the static-data exchange, map enter, then walking and chat. Anything
// malformed or out of order is recorded and ends the connection.
#include "tools/dev_world/voice_note_service.h"
#include "tools/dev_world/game_service.h"
#include "tools/dev_world/object_request.h"
#include "tools/dev_world/connection_views.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <ctime>

#include "client/net/messages.h"
#include "client/net/static_data_messages.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/motion_messages.h"
#include "tests/support/message_builder.h"
#include "tests/support/net_static_data.h"
#include "tools/dev_world/berserk_service.h"
#include "tools/dev_world/boss_service.h"
#include "tools/dev_world/caster_service.h"
#include "tools/dev_world/city_hall_visit.h"
#include "tools/dev_world/citizenship_service.h"
#include "tools/dev_world/crusade_post_service.h"
#include "tools/dev_world/crusade_structure_objects.h"
#include "tools/dev_world/dev_commands.h"
#include "tools/dev_world/effect_triggers.h"
#include "tools/dev_world/event_schedule_service.h"
#include "tools/dev_world/fishing_grounds.h"
#include "tools/dev_world/fishing_service.h"
#include "tools/dev_world/game_requests.h"
#include "tools/dev_world/grave_service.h"
#include "tools/dev_world/magic_shop_service.h"
#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/melee_hit_line.h"
#include "tools/dev_world/monster_magic.h"
#include "tools/dev_world/arena_room_service.h"
#include "tools/dev_world/lunge_line.h"
#include "tools/dev_world/portal_line.h"
#include "tools/dev_world/rift_line.h"
#include "tools/dev_world/spell166_line.h"
#include "tools/dev_world/summon_lines.h"
#include "tools/dev_world/slime_hits.h"
#include "tools/dev_world/trial_progress.h"
#include "tools/dev_world/repair_service.h"
#include "tools/dev_world/recipe_service.h"
#include "tools/dev_world/server_time_service.h"
#include "tools/dev_world/shop_service.h"
#include "tools/dev_world/stable_service.h"
#include "tools/dev_world/statistics_service.h"
#include "tools/dev_world/temple_scene_trigger.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/skill_service.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/travel_offer.h"
#include "tools/dev_world/weekly_top_service.h"
#include "tools/dev_world/whisper_service.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

// The server's clock is the machine's wall clock, in UTC.
std::int64_t wall_clock_ms() {
  // The count is milliseconds since the Unix epoch, so it follows any change made to the machine's
  // clock. It is used for the time of day told to a client; the timed features run on the now_ms
  // handed to handle and tick instead.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The demo spells a pet can cast: those the window lists (ids 1..99).
std::vector<std::uint8_t> pet_spells() {
  std::vector<std::uint8_t> out;
  for (const DemoSpell& spell : kDemoSpells) {
    // The range is tested before the id is narrowed to a byte. Without it an id of 300 would be
    // cut to 44 and pass for another spell that a pet could cast.
    if (spell.id >= 1 && spell.id <= 99) out.push_back(static_cast<std::uint8_t>(spell.id));
  }
  return out;
}

namespace net = qm::shared::net;

// A client sends only a handful of other ids; this bounds the memory a
// misbehaving one can make us spend remembering them.
constexpr std::size_t kUnhandledIdsKept = 32;
// A client that keeps asking for objects would otherwise fill the record.
constexpr std::size_t kAskedObjectsKept = 64;

// Motion types: the steps, and the actions answered without moving.
bool is_step(std::uint16_t type) { return type == 1 || type == 2 || type == 7 || type == 8; }
// Together with is_step this splits the motion types: 1, 2, 7 and 8 move, 0, 3, 4 and 5 do not.
// Type 6 and everything above 8 match neither, and on_motion rejects such a motion without ending
// the connection.
bool is_stationary(std::uint16_t type) { return type == 0 || type == 3 || type == 4 || type == 5; }

// The one monster among the NPC kinds.
constexpr std::size_t kSlimeKind = 0;

// A figure stood again moves: one place per figure.
void note_stood(GameConnection& connection, const std::vector<NpcPlace>& stood) {
  for (const NpcPlace& place : stood) {
    // The old entry for the same object id goes before the new one is added, so the list holds one
    // place per id and a figure stood twice is known by its latest tile. The map key is stored
    // with the place because tiles of different maps share the same numbers.
    std::erase_if(connection.stood_figures, [&](const StoodFigure& f) { return f.place.object_id == place.object_id; });
    connection.stood_figures.push_back({connection.map_key, place});
  }
}

// One header-only message carries both outcomes of the entry: on_entry sends it with the accepted
// verdict, refuse_entry and bad_message with the refused one. The verdict sits in bytes 4 and 5,
// straight after the four-byte id.
Bytes init_data(std::uint16_t verdict) {
  Bytes out(net::kMessageHeaderSize, 0);
  net::put_u32(out.data(), net::kMsgInitData);
  net::put_u16(out.data() + 4, verdict);
  return out;
}

// The magic notice that the player learned a spell: its index and its name in
// a fixed field, as the client's notice reader takes them.
constexpr std::uint16_t kSpellLearnedNotice = 2832;
constexpr std::uint16_t kMajesticPointsNotice = 2980;
// Matched by dispatch in the map phase alone. Sent between the entry and the map it falls to
// unhandled, which notes it and lets the connection go on.
constexpr std::uint32_t kLevelUpRequestId = 0x11A01000;
constexpr std::int16_t kDemoMajesticPoints = kDemoMajesticTotal;
// The width counts the closing zero, so a name has room for 29 characters.
constexpr std::size_t kSpellNameField = 30;

// The message is the header, one byte of spell index and the 30-byte name field. The index is
// narrowed to that single byte, so a spell above 255 would arrive as a different one.
Bytes spell_learned(std::int16_t spell, const std::string& name) {
  Bytes out(net::kMessageHeaderSize + 1 + kSpellNameField, 0);
  net::put_u32(out.data(), net::kMsgNotify);
  net::put_u16(out.data() + 4, kSpellLearnedNotice);
  out[net::kMessageHeaderSize] = static_cast<std::uint8_t>(spell);
  // The buffer starts out zeroed and at most 29 characters are copied, so the field ends with a
  // zero byte whatever the name's length. A 40-character name arrives as its first 29 characters.
  std::copy_n(name.begin(), std::min(name.size(), kSpellNameField - 1), out.begin() + net::kMessageHeaderSize + 1);
  return out;
}

std::string hex_id(std::uint32_t id) {
  char text[16];
  // The text needs ten characters and a closing zero, which the 16 bytes hold; snprintf would cut
  // it at the array's size rather than write past it.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(id));
  return text;
}

// The tile a cast request names, as the record notes it.
std::string cast_text(const Bytes& message) {
  // The tile is two 16-bit numbers at bytes 6 and 8, so ten bytes are needed to read both. A
  // shorter message is noted by its length. The casts keep the sign: 0xFFFF is recorded as -1, not
  // 65535.
  if (message.size() < 10) return "of " + std::to_string(message.size()) + " bytes";
  return tile_text({static_cast<std::int16_t>(net::get_u16(message.data() + 6)),
                    static_cast<std::int16_t>(net::get_u16(message.data() + 8))});
}

// The world holds one player at a time; a connection in the map is that one.
GmAsker gm_asker(const GameConnection& connection) {
  // Built afresh for each request and each tick, so the phase and the game master flag are those
  // of the moment. The last value tells the GM code whether this player is in the map at all.
  return {connection.game_master, connection.character, connection.account,
          connection.phase == GameConnection::Phase::in_map};
}

// The Players tab reads the connection's own numbers and items, and the
// other demo characters' names.
PlayersAsker players_asker(GameConnection& connection, const AccountBook& accounts, BanBook& bans) {
  // The plain values are a snapshot, while the bag, warehouse, pets and bans are pointers to the
  // live objects. A change made through them lands on the connection or the ban book directly, so
  // the asker must not be kept beyond the request it was built for.
  PlayersAsker asker;
  asker.game_master = connection.game_master;
  asker.character = connection.character;
  asker.account = connection.account;
  asker.map_key = connection.map_key;
  asker.town = connection.sheet.town;
  // The name is taken only when the guild exists; otherwise the tab is given an empty string and
  // not whatever name the guild record still holds.
  asker.guild = connection.guild.exists ? connection.guild.name : std::string();
  asker.level = connection.sheet.level;
  asker.x = connection.tile_x;
  asker.y = connection.tile_y;
  asker.bag = &connection.bag;
  asker.warehouse = &connection.warehouse;
  asker.pets = &connection.pets;
  asker.bans = &bans;
  asker.characters = accounts.characters();
  return asker;
}

// These words go to the record. The client gets the same refused verdict for each of them. The
// switch has no default, so a compiler can point out a newly added check result; the return after
// it covers a value outside the enum.
const char* ticket_refusal(TicketCheck check) {
  switch (check) {
    case TicketCheck::ok: return "";
    case TicketCheck::unknown: return "unknown-ticket";
    case TicketCheck::used: return "used-ticket";
    case TicketCheck::expired: return "expired-ticket";
    case TicketCheck::wrong_owner: return "wrong-owner";
  }
  return "unknown-ticket";
}

}  // namespace

// This is the outer wall around all message handling: whatever is thrown below ends this one
// connection and does not reach the caller. A handler may therefore have changed part of the
// connection's state when the throw came, which is why the connection is closed and not continued.
Reply GameService::handle(GameConnection& connection, const Bytes& message, std::uint64_t now_ms) {
  // Set before dispatch because several handlers get no time parameter and read this member:
  // on_chat, enter_map and pet_joins_fight among them. Setting it later would let them start
  // timers from the previous message's time.
  now_ms_ = now_ms;
  try {
    return dispatch(connection, message, now_ms);
  } catch (...) {
    // Only running out of memory gets here; the record may fail as well.
    connection.closing = true;
    // Writing the record allocates too, so it gets a guard of its own. If it throws as well, the
    // note is lost but the closing reply below is still returned.
    try {
      record_.write(stage::kBadMessage, "failed to answer");
    } catch (...) {
    }
    return Reply{{}, true};
  }
}

// The checks run from general to particular: a finished connection, the size limits, the two
// messages answered in every phase, then the phase itself. In the map each test is asked in turn
// and the first that accepts the message answers it, so where two tests could accept the same
// message their order decides. A new test must be placed with that in mind.
Reply GameService::dispatch(GameConnection& connection, const Bytes& message, std::uint64_t now_ms) {
  // A closing connection may still have messages waiting to be read. They get an empty reply that
  // repeats the request to close, and change nothing.
  if (connection.closing || connection.closed) return Reply{{}, true};
  if (message.size() > kMaxClientMessage) {
    return bad_message(connection, "oversize " + std::to_string(message.size()) + " bytes");
  }
  // Everything below reads the id from the first four bytes, and some tests the number after it,
  // without looking at the length again. A message shorter than the header must therefore stop
  // here.
  if (message.size() < net::kMessageHeaderSize) {
    return bad_message(connection, "short " + std::to_string(message.size()) + " bytes");
  }
  const std::uint32_t id = net::get_u32(message.data());
  // The client's watchdog sends these whenever its game socket is up.
  if (id == net::kMsgKeepAlive) return on_keep_alive(connection, message);
  if (is_server_time_request(message)) {
    // The reader returns nothing when the request is too short to answer, and that ends the
    // connection like any malformed message.
    const std::optional<Bytes> reply = server_time_reply(message, wall_clock_ms(), 0);
    if (!reply) return bad_message(connection, "short time request " + std::to_string(message.size()) + " bytes");
    // Written once per connection, so a client that keeps asking for the time gets every answer
    // but leaves a single line.
    if (!connection.server_time_recorded) record_.write(stage::kDev, "server time");
    connection.server_time_recorded = true;
    return Reply{{*reply}, false};
  }

  // The phases go one way: on_entry moves the connection from awaiting_entry to entered, and
  // enter_map moves it to in_map. Nothing here moves it back, so each case may count on what the
  // earlier phases filled in.
  switch (connection.phase) {
    case GameConnection::Phase::awaiting_entry:
      if (id == net::kMsgGameEntry) return on_entry(connection, message, now_ms);
      return bad_message(connection, hex_id(id) + " before the game entry");
    case GameConnection::Phase::entered:
      // This phase has two halves split by cache_checked. The hashes are taken once, while the
      // flag is false, and a table request counts only after it is true. A second hash request or
      // an early table request falls through to the out-of-order test below.
      if (id == net::kMsgInitDataRequest && !connection.cache_checked) {
        return on_init_data_request(connection, message);
      }
      if (id == net::kMsgTableRequest && connection.cache_checked) return on_table_request(connection, message);
      if (is_news_request(message)) return on_news_request();
      // These ids are known, so at this point they mean the client has lost the order, and the
      // connection ends. An id that is not listed is merely noted by unhandled and the exchange
      // goes on.
      if (id == net::kMsgInitDataRequest || id == net::kMsgTableRequest || id == net::kMsgGameEntry ||
          id == kMotionRequestId || id == kMsgChatPlain || id == kMsgChatLinks) {
        return bad_message(connection, hex_id(id) + " out of order before map enter");
      }
      return unhandled(connection, id, message);
    case GameConnection::Phase::in_map:
      if (id == kMotionRequestId) return on_motion(connection, message);
      if (id == kMsgObjectRequest) return on_object_request(connection, message);
      if (id == kMsgChatPlain || id == kMsgChatLinks) return on_chat(connection, message);
      if (is_news_request(message)) return on_news_request();
      if (is_contents_request(message)) {
        ContentsAnswer answer = answer_contents_request(message);
        record_.write(stage::kContents, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_pet_arrival(message)) {
        // The arrival asks for no reply; an empty Reply keeps the connection open and sends
        // nothing.
        record_.write(stage::kPet, "arrival served");
        return Reply{};
      }
      if (id == kLevelUpRequestId) {
        // The call both checks the request and spends the points. On false no new numbers are
        // sent; on true the full stats message follows, built from the sheet after the points were
        // taken off.
        if (!spend_level_up(connection.sheet, message)) {
          record_.write(stage::kLevelUp, "refused");
          return Reply{};
        }
        record_.write(stage::kLevelUp, std::to_string(connection.sheet.level_up_points) + " points left");
        return Reply{{player_stats_bytes(connection.sheet)}, false};
      }
      if (is_bag_message(message)) {
        // The mount is read before the bag handler runs, because that handler is given
        // connection.mount and can change it. Read afterwards, both values would agree and the
        // rider's new look would not be sent.
        const int ridden_before = ridden_mount(connection.mount);
        BagAnswer answer =
            answer_bag_message(connection.bag, connection.tile_x, connection.tile_y, message, &connection.mount);
        if (!answer.record.empty()) record_.write(stage::kBag, answer.record);
        // Getting on or off shows in the player's own look, which the
        // client draws the rider from.
        const int ridden = ridden_mount(connection.mount);
        // Two conditions: this message changed the mount, and the result differs from what is
        // already drawn. A bag message that leaves the mount alone, such as moving an item,
        // therefore adds no look events.
        if (ridden != ridden_before && ridden != connection.drawn_mount) {
          for (Bytes& event :
               mount_look_events(connection.drawn_mount, ridden, view_of(connection), worn_look(connection.bag))) {
            answer.messages.push_back(std::move(event));
          }
        }
        return Reply{std::move(answer.messages), false};
      }
      if (is_enchant_message(message)) {
        EnchantAnswer answer = answer_enchant_message(connection.bag, connection.materials, message);
        record_.write(stage::kEnchant, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_repair_message(message)) {
        RepairAnswer answer = answer_repair_message(connection.bag, message);
        record_.write(stage::kNpc, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_recovery_message(message)) {
        RecoveryAnswer answer = answer_recovery_message(connection.bag, connection.sold, message);
        record_.write(stage::kNpc, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_take_prize_gold(message)) {
        CitizenAnswer answer = answer_take_prize_gold(connection.sheet, connection.bag, message);
        record_.write(stage::kNpc, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_shop_message(message)) {
        ShopAnswer answer = answer_shop_message(connection.bag, message);
        record_.write(stage::kNpc, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_magic_shop_message(message)) {
        record_.write(stage::kNpc, magic_shop_text(message));
        return Reply{};
      }
      if (is_torch_message(message)) {
        TorchAnswer answer = answer_torch_message(connection.bag, connection.torch, message, now_ms);
        record_.write(stage::kTorch, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      // Unlike most tests in this list this one needs the connection as well: the message is told
      // apart by the id of the keeper it names.
      if (is_warehouse_message(message, keeper_id(connection))) {
        WarehouseAnswer answer = answer_warehouse_message(connection.warehouse, connection.bag, message);
        record_.write(stage::kWarehouse, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_voice_upload(message)) {
        VoiceAnswer answer = answer_voice_upload(message, connection.character);
        record_.write(stage::kDev, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_party_message(message)) {
        std::vector<std::string> massive;
        // The list names every demo character, the asking player included, and is built again for
        // each party message.
        for (const DemoCharacter* other : accounts_.characters()) massive.push_back(other->name);
        PartyAnswer answer = answer_party_message(connection.party, connection.character, message, massive);
        record_.write(stage::kParty, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_trade_message(message)) {
        TradeAnswer answer = answer_trade_message(connection.trade, connection.bag, connection.character, message);
        record_.write(stage::kTrade, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_mail_message(message)) {
        MailAnswer answer = answer_mail_message(connection.mailbox, connection.bag, accounts_, connection.character,
                                                message, static_cast<std::uint32_t>(std::time(nullptr)));
        record_.write(stage::kMail, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_guild_message(message)) {
        const GuildAsker asker{connection.character, connection.player_type,
                               static_cast<std::uint32_t>(std::time(nullptr)), &connection.bag,
                               connection.war.active};
        GuildAnswer answer = answer_guild_message(connection.guild, accounts_, asker, message);
        // Repeated guild requests would fill the record, so a line equal to the last one is
        // skipped. The memory is one line deep: answers recorded as A, A, B, A leave A, B, A. The
        // answer itself is sent each time.
        if (answer.record != connection.last_guild_record) record_.write(stage::kGuild, answer.record);
        connection.last_guild_record = answer.record;
        Reply reply{std::move(answer.messages), false};
        // A declared war starts at once. Its messages go behind the guild's own answer, so the
        // client reads the result of its request before the first news of the war.
        if (!answer.war_declared_on.empty()) {
          Reply war = start_demo_war(connection.war, connection.guild.name, now_ms_, answer.war_declared_on);
          reply.messages.insert(reply.messages.end(), war.messages.begin(), war.messages.end());
        }
        // A cancel counts only while a war is running, so cancelling twice sends one ending. The
        // flag is cleared before the message is built, and the next tick then steps a war that is
        // no longer active.
        if (answer.war_cancelled && connection.war.active) {
          connection.war.active = false;
          reply.messages.push_back(war_ended_bytes(connection.war));
        }
        return reply;
      }
      if (std::optional<LiveDuel> duel = watched_duel(message)) {
        Reply reply;
        // Any stroll being observed is dropped before the duel is watched, so tick does not go on
        // sending the stroll's steps alongside the watch.
        connection.stroll = SpecStroll{};
        take_watch(connection,
                   start_watch(connection.arena.watch, *duel, map_, {connection.tile_x, connection.tile_y}, now_ms,
                               connection.npcs),
                   reply);
        return reply;
      }
      if (is_arena_command(message)) {
        ArenaAnswer answer =
            answer_arena_command(connection.arena, message, now_ms, connection.character, &connection.bag);
        record_.write(kArenaStage, answer.record);
        Reply reply{std::move(answer.messages), false};
        // The map change comes after the answer's own messages are in the reply, so the client
        // handles the arena's answer while still on the old map. take_watch and the trip helpers
        // follow the same pattern of adding to a reply passed to them.
        enter_arena_map(connection, answer.enter_map, reply);
        return reply;
      }
      if (is_drop_log_message(message)) {
        DropLogAnswer answer = answer_drop_log_message(connection.drop_log, connection.bag, message);
        record_.write(kDropLogStage, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_feedback_message(message)) {
        FeedbackAnswer answer = answer_feedback_message(connection.feedback, message, std::time(nullptr));
        record_.write(kFeedbackStage, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_pet_message(message)) {
        PetAnswer answer = answer_pet_message(connection.pets, message, now_ms, pet_spells());
        record_.write(stage::kPet, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_ladder_request(message)) {
        record_.write(stage::kGuild, "2760 ladder");
        return Reply{{ladder_bytes(connection.guild.exists ? connection.guild.name : std::string())}, false};
      }
      if (is_auction_message(message)) {
        AuctionAnswer answer = answer_auction_message(connection.auction, connection.bag, connection.mailbox,
                                                      connection.character, message,
                                                      static_cast<std::int64_t>(std::time(nullptr)));
        record_.write(stage::kAuction, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_skill_message(message)) {
        record_.write(stage::kSkill, skill_text(message));
        return Reply{};
      }
      if (is_cast_at_message(message)) {
        CastAtAnswer answer = answer_cast_at(message);
        record_.write(stage::kCast, answer.record);
        // A fire wall outlives its cast: lighting it adds events to this answer and puts the wall
        // into connection.fire_walls, which tick steps from then on.
        if (is_fire_wall_spell(answer.spell)) {
          for (Bytes& event : light_fire_wall(connection.fire_walls, answer.caster, answer.target, now_ms_)) {
            answer.messages.push_back(std::move(event));
          }
        }
        return Reply{std::move(answer.messages), false};
      }
      if (is_cast_message(message)) {
        record_.write(stage::kCast, cast_text(message));
        return Reply{{spell_cooldown_bytes(kDemoSpells[0].id, kCastCooldownSeconds, kCastCooldownSeconds)}, false};
      }
      if (is_angel_request(message)) {
        EventAnswer answer = answer_angel_request(connection.events, message);
        record_.write(kEventStage, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_card_save(message)) return card_reply(answer_card_save(connection.card, message));
      if (is_resurrect_accept(message)) {
        KillReplayAnswer answer = answer_resurrect_accept();
        record_.write(stage::kDev, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      // The order of the two halves matters. The sub-command is read at a fixed offset with no
      // length test here, so is_gm_request has to accept the message first. The same holds for the
      // stat limits test further down.
      if (is_gm_request(message) && net::get_u16(message.data() + kGmSubCommandAt) == kGmLoginRequest) {
        GmAnswer answer = answer_login_request(login_, gm_asker(connection), message, now_ms);
        // As with the guild's answers, the line is written only when it differs from the last one,
        // so a panel asking for the login state over and over leaves one line per change.
        if (answer.record != connection.gm.last_server_record) record_.write(kGmStage, answer.record);
        connection.gm.last_server_record = answer.record;
        return Reply{std::move(answer.messages), false};
      }
      if (is_gm_request(message) && net::get_u16(message.data() + kGmSubCommandAt) == kGmStatLimitsRequest) {
        GmAnswer answer = answer_stat_limits(connection.game_master, message);
        record_.write(kGmStage, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_players_request(message)) {
        GmAnswer answer = answer_players_request(players_asker(connection, accounts_, bans_), connection.gm, message, now_ms);
        // Here an empty record is the handler's way of saying the request is not worth a line. The
        // map editor's NPC and bot requests are treated alike, while most other answers are
        // written unconditionally.
        if (!answer.record.empty()) record_.write(kGmStage, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_bots_request(message)) {
        BotsAnswer answer = answer_bots_request(
            connection.bots,
            {connection.game_master, connection.home, [&](Tile t) { return open_for_bot(connection, t); }}, message);
        if (!answer.record.empty()) record_.write(kGmStage, answer.record);
        Reply reply{std::move(answer.messages), false};
        // Shown as the crowd is: one view of everybody around, unasked.
        if (answer.appeared && on_demo_ground(connection)) {
          const Tile here{connection.tile_x, connection.tile_y};
          // Direction 0 and counter 0 mark a view that answers no step of the client's: the player
          // stays on the same tile and only the people around are told again.
          reply.messages.push_back(motion_confirm_bytes(here, 0, 0, npcs_on_map(connection), crowd_entries(connection, here)));
        }
        return reply;
      }
      if (is_map_editor_request(message)) return answer_map_editor(connection, message);
      // Asked before the general NPC request, which shares the npc_desk_. This handler is also
      // given the figures standing outside connection.npcs, where the one below needs just the
      // types of those inside it.
      if (is_admin_npc_request(message)) {
        GmAnswer answer = admin_npcs_.answer(
            npc_desk_, {connection.game_master, connection.npcs, other_npcs_on_map(connection)}, message);
        if (!answer.record.empty()) record_.write(kGmStage, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      if (is_npc_request(message)) {
        GmAnswer answer = npc_desk_.answer({connection.game_master, standing_types(connection.npcs)}, message);
        record_.write(kGmStage, answer.record);
        return Reply{std::move(answer.messages), false};
      }
      // The router takes what none of the tests above claimed. It returns nothing when the message
      // is not its own, and the checks below then get their turn.
      if (std::optional<Reply> routed = commands_.route(connection, message)) return std::move(*routed);
      // Tables the client finds missing later are asked for again.
      if (id == net::kMsgTableRequest) return on_table_request(connection, message);
      if (id == net::kMsgGameEntry || id == net::kMsgInitDataRequest) {
        return bad_message(connection, hex_id(id) + " out of order in the map");
      }
      return unhandled(connection, id, message);
  }
  // Each case above returns on every path, so this is reached only if the phase holds a value
  // outside the enum.
  return bad_message(connection, "unknown phase");
}

// The checks run in an order that matters: the message's form, the ticket, then the character and
// the server's state. The connection becomes a player in the world only after the last refusal is
// past. A refused entry leaves the phase at awaiting_entry and does not hold the world.
Reply GameService::on_entry(GameConnection& connection, const Bytes& message, std::uint64_t now_ms) {
  const EntryRequest request = read_game_entry(message);
  if (!request.error.empty()) return bad_message(connection, request.error);
  // Stored before any check so that refuse_entry can name the account in its line. Until the entry
  // is accepted they are only what the client claims; closed leaves the character out of its line
  // in that case.
  connection.account = request.account;
  connection.character = request.character;
  if (request.ticket.empty()) return refuse_entry(connection, "no-ticket");
  // Checked before the ticket is taken back, so it stays good for a retry.
  if (world_holder_ != 0) return refuse_entry(connection, "world-taken");
  // Redeeming uses the ticket up, so a refusal further down costs the client its ticket and it
  // needs a fresh login to try again.
  const TicketCheck check = tickets_.redeem(request.ticket, request.account, request.character, now_ms);
  if (check != TicketCheck::ok) return refuse_entry(connection, ticket_refusal(check));
  const DemoCharacter* character = accounts_.character_of(request.account);
  // The account is tested for having a character before the names are compared, since the lookup
  // gives a null pointer for an account without one.
  if (character == nullptr) return refuse_entry(connection, "no-character");
  if (character->name != request.character) return refuse_entry(connection, "wrong-character");
  // A ticket taken while the login was still closing does not outlast the close.
  login_.advance(now_ms);
  if (login_.state() == LoginState::closed && !login_.stays(*character, request.account)) {
    return refuse_entry(connection, "server-closed");
  }
  Tile start;
  // The stored tile may lie on something that cannot be walked on, so the nearest open one is
  // used, and it also becomes home, where the city hall's gate leads back to. If the search finds
  // none the entry is refused.
  if (!nearest_open_tile(map_, {character->tile_x, character->tile_y}, start)) {
    return refuse_entry(connection, "no-open-tile");
  }

  connection.object_id = kPlayerObjectId;
  connection.game_master = character->game_master;
  connection.player_type = player_type_of(character->gender, character->appearance);
  connection.sheet.town = demo_town_of(character->name);
  connection.direction = kArrivalDirection;
  connection.tile_x = start.x;
  connection.tile_y = start.y;
  connection.home = start;
  // People are placed one after another, each step working around those before it: the NPCs first,
  // then the fisherman and the neighbour, which are given the same list, then the rider, and last
  // the crowd. Changing the order changes who has to give way on a narrow map.
  connection.npcs = place_npcs(map_, start);
  place_fisherman(map_, start, connection.npcs);
  connection.neighbour =
      spanish_neighbour_ ? place_spanish_neighbour(map_, start, connection.npcs) : SpanishNeighbour{};
  // Cleared even when the rider is switched off, and before tiles_taken is first called below, so
  // that call cannot see a rider left over from before.
  connection.rider = MountedRider{};
  // Cora playing herself meets no second Cora on a horse.
  if (mounted_rider_ && character->name != kRiderName) {
    connection.rider = place_mounted_rider(map_, start, tiles_taken(connection));
  }
  connection.crowd = Crowd::place(map_, start, tiles_taken(connection), crowd_size_);
  // The serial is raised before it is used, so zero stays free to mean that nobody holds the
  // world. closed compares this number with world_holder_ to decide whether the leaving connection
  // was the holder.
  connection.world_serial = ++next_serial_;
  world_holder_ = connection.world_serial;
  connection.phase = GameConnection::Phase::entered;
  record_.write(stage::kGameEntry, connection.account + " " + connection.character);
  return Reply{{init_data(net::kInitDataAccepted)}, false};
}

Reply GameService::on_init_data_request(GameConnection& connection, const Bytes& message) {
  const InitDataRequest request = read_init_data_request(message);
  if (!request.error.empty()) return bad_message(connection, request.error);
  // The request repeats the identity given at the entry. A difference ends the connection, because
  // the rest of the session is served from the character the ticket was checked for.
  if (request.account != connection.account || request.character != connection.character) {
    return bad_message(connection, "init-data request for another character");
  }
  record_.write(stage::kInitData, connection.character);

  const StaticTables& tables = server_tables();
  std::array<bool, kStaticTableCount> current{};
  int current_count = 0;
  for (int n = 0; n < kStaticTableCount; ++n) {
    // A table counts as current when the client's hash equals the server's exactly. An empty or
    // outdated hash simply differs, so the table is reported stale and no error is raised.
    current[n] = request.hashes[n] == tables.hashes[n];
    current_count += current[n] ? 1 : 0;
  }
  // From here on a table request is in order and another hash request is not. It must be set
  // before the map is entered or the client answers.
  connection.cache_checked = true;
  record_.write(stage::kCacheCheck,
                std::to_string(current_count) + "/" + std::to_string(kStaticTableCount) + " current");
  Reply reply{{qm::test::flags_message(net::kMsgCacheCheck, current)}, false};
  // With every cache current the client asks for nothing: the map follows now.
  if (current_count == kStaticTableCount) enter_map(connection, reply);
  return reply;
}

// Serves two moments with one body: the end of the exchange before the map, and a later request
// from inside it. The phase test at the end tells them apart.
Reply GameService::on_table_request(GameConnection& connection, const Bytes& message) {
  const TableRequest request = read_table_request(message);
  if (!request.error.empty()) return bad_message(connection, request.error);
  const StaticTables& tables = server_tables();
  Reply reply;
  int sent = 0;
  // The tables go out in table order, each with all of its messages. A request that wants none is
  // still a good one: it records 0 and, before the map, leads straight to map enter.
  for (int n = 0; n < kStaticTableCount; ++n) {
    if (!request.wanted[n]) continue;
    ++sent;
    reply.messages.insert(reply.messages.end(), tables.messages[n].begin(), tables.messages[n].end());
  }
  record_.write(stage::kTables, std::to_string(sent));
  // The tables stand in the reply before the map enter message, so the client has them when it
  // builds the map. Once the phase is in_map this is skipped, and a later request does not put the
  // player through the arrival again.
  if (connection.phase == GameConnection::Phase::entered) enter_map(connection, reply);
  return reply;
}

// Builds the whole arrival in one reply, in the order the client should read it: the map first,
// then what lies and stands on it, the player's numbers, items, pets and lists. It appends to the
// reply it is given, so whatever the caller put there, the flags or the tables, comes first.
void GameService::enter_map(GameConnection& connection, Reply& reply) {
  connection.phase = GameConnection::Phase::in_map;
  // The editor's spot monsters are taken over once, at arrival. pet_joins_fight later looks for
  // the pet's opponent among them.
  connection.spot_monsters = map_editor_.spot_monsters();
  reply.messages.push_back(map_enter_bytes(view_of(connection), connection.npcs,
                                           crowd_entries(connection, {connection.tile_x, connection.tile_y})));
  for (Bytes& item : arrival_ground_items({connection.tile_x, connection.tile_y})) {
    reply.messages.push_back(std::move(item));
  }
  // An old grave stands by the arrival.
  {
    // The grave is placed from the player's own tile. The coordinates are narrowed to 16 bits for
    // the notice, which the tiles of the map fit.
    const GraveNotice grave = arrival_grave(static_cast<std::uint16_t>(connection.tile_x),
                                            static_cast<std::uint16_t>(connection.tile_y));
    reply.messages.push_back(grave_notice_bytes(grave));
  }
  record_.write(stage::kMapEnter, std::string(kDemoMapKey) + " " +
                                      tile_text({connection.tile_x, connection.tile_y}));
  // The vital values, level and experience the hotbar shows.
  reply.messages.push_back(player_stats_bytes(connection.sheet));
  // The bag and an empty warehouse; the list clears the learned spells, so
  // the one spell every player knows is taught after it.
  const auto carried = bag_records(connection.bag);
  // The list is built first and then edited in place: each of the four calls below writes its
  // marks into these same bytes. They must all run before the list is moved into the reply, since
  // it is not to be used after that.
  Bytes item_list = qm::test::item_list_message(carried, {});
  mark_learned_spells(item_list);
  mark_trap_spells_learned(item_list);
  mark_skill_mastery(item_list);
  mark_enchanting_mastery(item_list);
  reply.messages.push_back(std::move(item_list));
  record_.write(stage::kItemList, std::to_string(carried.size()) + " items");
  reply.messages.push_back(title_counters_bytes(connection.titles));
  reply.messages.push_back(spell_learned(kDemoSpell, kDemoSpellName));
  record_.write(stage::kSpellLearned, std::to_string(kDemoSpell));
  // The pets are made new at each arrival and counted from now_ms_, which handle has just set.
  connection.pets = demo_pets(now_ms_, pet_spells());
  reply.messages.push_back(pet_list_bytes(connection.pets, now_ms_));
  record_.write(stage::kPet, "list of 3 pets");
  // The equipped pet stands beside the character and calls now and then.
  connection.pet_walk = {};
  if (const DemoPet* pet = pet_in_world(connection.pets)) {
    // The search asks free_to_stand for each tile it tries, so the pet does not arrive inside a
    // wall, off the map or on somebody else. If nothing is free it is simply not shown, though it
    // is still in the pet list.
    const auto at = pet_tile_near({connection.tile_x, connection.tile_y},
                                  [&](Tile t) { return free_to_stand(connection, t); });
    if (at) {
      reply.messages.push_back(pet_arrival_bytes(*pet, *at));
      connection.pet_walk = pet_standing(*pet, connection.map_key, *at);
      record_.write(stage::kPet, pet->name + " stands beside the player");
    }
  }
  for (Bytes& part : tree_talents_at_entry(connection.tree_talents).messages) reply.messages.push_back(std::move(part));
  for (Bytes& part : recipe_list_messages()) reply.messages.push_back(std::move(part));
  record_.write(stage::kRecipes, std::to_string(kDemoRecipeCount) + " in 2 messages");
  // Majestic points for the DK set and pendant upgrades, with the notice.
  reply.messages.push_back(
      qm::test::MessageBuilder(net::kMsgNotify, kMajesticPointsNotice).i16(6, kDemoMajesticPoints).i16(8, 1).bytes());
  // The trial's counters, for the quest log's trial tab (Ctrl+J).
  reply.messages.push_back(trial_progress_bytes());
  // The material store's counts and the items that can be recovered.
  for (Bytes& notice : material_arrival(connection.materials)) reply.messages.push_back(std::move(notice));
  // The crowd was already told in the map enter message; this only records its size, and an empty
  // crowd leaves no line.
  if (!connection.crowd.empty()) {
    record_.write(stage::kCrowd, std::to_string(connection.crowd.members().size()));
  }
  // The mail badge shows the unread mail before the mailbox was ever opened.
  for (Bytes& notice : mail_arrival(connection.mailbox)) reply.messages.push_back(std::move(notice));
  for (Bytes& page : achievement_pages(connection.achievements)) reply.messages.push_back(std::move(page));
  // The quest officer's mark, which the city guide points at.
  reply.messages.push_back(npc_marks_bytes(connection.npcs));
  reply.messages.push_back(destination_list_bytes());
  // Where the player stands in the tutorial, so the guide resumes there.
  reply.messages.push_back(tutorial_progress_bytes(connection.tutorial));
  for (Bytes& part : event_schedule_messages(static_cast<std::int64_t>(std::time(nullptr)))) {
    reply.messages.push_back(std::move(part));
  }
  // The week's top players stand beside the arrival, clear of everybody.
  std::vector<NpcPlace> around = tiles_taken(connection);
  // tiles_taken leaves the crowd out, so its members are added here by hand. Without them one of
  // the top players could be stood on a tile where a crowd member already is. on_chat does the
  // same before it places effects.
  for (const CrowdMember& m : connection.crowd.members()) around.push_back({m.object_id, 0, m.tile});
  // When there is no room for them, neither the message nor the line is produced and the arrival
  // goes on without them.
  if (const auto tops = place_weekly_top(map_, {connection.tile_x, connection.tile_y}, around)) {
    reply.messages.push_back(weekly_top_bytes(*tops, kDemoMapKey));
    record_.write(stage::kDev, weekly_top_record(*tops));
  }
  // The city hall officer's "Teleport List" offers its destinations from the start.
  reply.messages.push_back(teleport_list_bytes());
  note_closed_map(connection, reply);
}

bool GameService::open_for_bot(const GameConnection& connection, Tile tile) const {
  // A distance below 1 can only be 0, so this rules out the player's own tile and nothing more.
  // With the player at 10,10 a bot may stand at 11,10. Away from the demo ground the player's
  // coordinates belong to another map and are not compared.
  return open_demo_ground(connection, tile) &&
         !(on_demo_ground(connection) && chebyshev(tile, {connection.tile_x, connection.tile_y}) < 1);
}

const DemoMap& GameService::walk_map(const GameConnection& connection) const {
  // Each separate map is matched by its key; every key that is not listed, the 3D copy's among
  // them, is walked on map_. A new map with its own ground must be added here, or its steps are
  // judged against the demo map.
  if (connection.map_key == kChasmMapKey) return chasm_;
  if (connection.map_key == kFrostMapKey) return frost_;
  if (connection.map_key == kMiddleLandMapKey) return middle_land_;
  if (connection.map_key == kCaveMapKey) return cave_;
  if (connection.map_key == kIceboundMapKey) return icebound_;
  return connection.map_key == kCityHallMapKey ? city_hall_ : map_;
}

bool GameService::free_to_stand(const GameConnection& connection, Tile tile) const {
  const DemoMap& ground = walk_map(connection);
  // The bounds are tested first, so walkable is not asked about a tile outside the map. The ground
  // is that of the connection's current map, so the result changes when the player changes maps.
  return ground.inside(tile.x, tile.y) && ground.walkable(tile.x, tile.y) && !figure_on(connection, tile);
}

// Two kinds of motion share this path. A stationary one is confirmed on the spot and may strike
// something; a step is tested and then either moves the player or is rejected with the place the
// server has. Either way the request's counter goes back with the answer, so the client can match
// the two.
Reply GameService::on_motion(GameConnection& connection, const Bytes& message) {
  const MotionRequest request = read_motion_request(message);
  if (!request.error.empty()) return bad_message(connection, request.error);
  // The server's own tile, kept from before any move. It is what the step is measured against, and
  // the pet later follows from it.
  const Tile here{connection.tile_x, connection.tile_y};
  // The hall, the chasm map, the cave and the ice map hold nobody else: no
  // NPCs, crowd or structures there; only the ice map's own Slimes.
  const bool on_ice = connection.map_key == kIceboundMapKey;
  const bool alone = connection.map_key == kChasmMapKey || connection.map_key == kFrostMapKey ||
                     connection.map_key == kCityHallMapKey ||
                     connection.map_key == kCaveMapKey || on_ice;
  const DemoMap& map = walk_map(connection);
  // Before the answer is built, so its view block tells the boss's new health.
  if (!alone && strike_boss(connection.npcs, request)) {
    record_.write(stage::kDev, "boss hit " + std::to_string(standing_boss(connection.npcs)->health_percent));
  }
  const std::vector<NpcPlace> npcs = alone ? std::vector<NpcPlace>{} : npcs_on_map(connection);
  // The people to show depend on where the player will be, so this is called with the old tile for
  // an action in place and with the new tile for a step. On the ice map it gives the Slimes there,
  // on the other lone maps an empty list.
  const auto others = [&](Tile at) {
    std::vector<Bytes> entries;
    if (on_ice) append_crowd_entries(entries, view_block_origin(at), connection.ice_slimes);
    return alone ? entries : crowd_entries(connection, at);
  };
  if (is_stationary(request.type)) {
    // Nothing but walking has rules here: turns, attacks, casts and acts are
    // acknowledged in place so the client may go on.
    if (request.direction >= 1 && request.direction <= 8) connection.direction = request.direction;
    Reply reply{{motion_confirm_bytes(here, 0, request.counter, npcs, others(here))}, false};
    // The confirmation is already first in the reply; a hit on a Slime adds its result behind it.
    // slime_hits lives on the connection, so blows add up over several messages.
    if (std::optional<Bytes> hit = slime_hit_answer(npcs, request, connection.slime_hits)) {
      reply.messages.push_back(std::move(*hit));
    }
    if (!alone) {
      // This blow is judged apart from the boss and the Slimes because viderid is kept in its own
      // member and not in connection.npcs. The result is read from that member after the strike,
      // so the line shows the health that is left or the tile where it fell.
      if (std::optional<Bytes> blow = strike_viderid(connection.viderid, request)) {
        reply.messages.push_back(std::move(*blow));
        const NpcPlace& viderid = connection.viderid.place;
        const std::string fell_at = std::to_string(viderid.tile.x) + "," + std::to_string(viderid.tile.y);
        record_.write(stage::kDev, connection.viderid.dead ? "viderid dies at " + fell_at
                                                           : "viderid hit " + std::to_string(viderid.health_percent));
      }
    }
    // Last, so the player's own blow is in the reply before the pet's. The list passed on is empty
    // on the maps without NPCs, and the pet then finds no opponent in it.
    pet_joins_fight(connection, npcs, request, reply);
    return reply;
  }
  // An unknown type is noted as a bad message but does not end the connection: the client is
  // rejected with the server's own place for the player and can carry on.
  if (!is_step(request.type)) {
    record_.write(stage::kBadMessage, "motion type " + std::to_string(request.type));
    return Reply{{motion_reject_bytes(view_of(connection), request.counter)}, false};
  }

  const PixelOffset step = direction_tile_step(request.direction);
  // The target is built from the tile the client says it left, while the adjacency test uses the
  // server's tile. With the server at 10,10, a client stepping from 10,10 to 11,10 is one tile
  // away and passes; one stepping from 12,10 to 13,10 is three away and is refused.
  const Tile target{request.from.x + step.x, request.from.y + step.y};
  // The tests stop at the first that fails, so the record names a single cause. The order also
  // protects the later ones: a direction without an offset is named as such and not as a distance
  // of zero, and walkable is asked only about tiles inside the map.
  const char* refusal = nullptr;
  if (step.x == 0 && step.y == 0) {
    refusal = "bad-direction";
  } else if (!map.inside(target.x, target.y)) {
    refusal = "off-map";
  } else if (chebyshev(target, here) != 1) {
    // The client stepped from a tile the server does not have it on.
    refusal = "not-adjacent";
  } else if (!connection.map_edits.walkable(connection.map_key, map, target.x, target.y)) {
    refusal = "blocked";
  } else if ((!alone && figure_on(connection, target)) || (on_ice && connection.ice_slimes.occupies(target))) {
    refusal = "occupied";
  }
  // Nothing has been changed yet at this point. The rejection carries the player's view with the
  // old tile, which puts the client back where the server has it.
  if (refusal != nullptr) {
    record_.write(stage::kWalkRefused, tile_text(target) + " " + refusal);
    return Reply{{motion_reject_bytes(view_of(connection), request.counter)}, false};
  }
  // The position is stored before the reply is built, because the pet's free-tile test and
  // pass_gate below both read it from the connection.
  connection.tile_x = target.x;
  connection.tile_y = target.y;
  connection.direction = request.direction;
  record_.write(stage::kWalk, tile_text(target));
  Reply reply{{motion_confirm_bytes(target, request.direction, request.counter, npcs, others(target))}, false};
  if (connection.pet_walk.map_key == connection.map_key && pet_in_world(connection.pets) != nullptr) {
    // The pet is given the tile the player left and the one now taken. It moves only when it was
    // placed on this very map and is still out; no message means it stayed where it was.
    if (std::optional<Bytes> pet_step = pet_follow(connection.pet_walk, here, target,
                                                   [&](Tile t) { return free_to_stand(connection, t); })) {
      reply.messages.push_back(std::move(*pet_step));
    }
  }
  // Done last: a gate may replace the map and the tile. The client thus gets the confirmation of
  // its step first and the new map after it.
  pass_gate(connection, reply);
  return reply;
}

// Decides whether the player's attack gives the pet something to fight. It looks for a monster
// under the aim, lets the pet join against it, and appends the pet's blow if one falls now. Later
// blows come from tick through pet_fight_turn.
void GameService::pet_joins_fight(GameConnection& connection, const std::vector<NpcPlace>& npcs,
                                  const MotionRequest& request, Reply& reply) {
  PetInWorld& pet = connection.pet_walk;
  // Only the long form carries an aim; a short attack leaves the target fields at their defaults,
  // which must not be matched against anybody. The pet also has to be out and on the player's map.
  if (request.type != kAttackMotion || !request.long_form || pet.map_key != connection.map_key ||
      pet_in_world(connection.pets) == nullptr) {
    return;
  }
  // The client names what stands on the aimed tile; either identifies it.
  const auto aimed = [&](std::uint16_t id, Tile tile) { return id == request.target_object_id || tile == request.target; };
  // The three groups are searched in turn without stopping, so the last match wins. If the object
  // id fits a Slime but the aimed tile holds a monster of the crowd, the pet goes for the crowd's
  // monster.
  std::optional<std::pair<std::uint16_t, Tile>> monster;
  for (const NpcPlace& npc : npcs) {
    // Slimes are the one kind a pet attacks among the NPCs, so aiming at a shopkeeper or an
    // officer sends it nowhere.
    if (npc.kind == kSlimeKind && aimed(npc.object_id, npc.tile)) monster = {{npc.object_id, npc.tile}};
  }
  // The spot monsters were loaded for the demo map. Their tiles mean nothing elsewhere, so without
  // the key test an aimed tile on another map could match one by its numbers alone.
  if (connection.map_key == kDemoMapKey) {
    for (const SpotMonster& m : connection.spot_monsters) {
      if (aimed(m.object_id, m.tile)) monster = {{m.object_id, m.tile}};
    }
  }
  for (const CrowdMember& m : connection.crowd.members()) {
    // The crowd mixes players and monsters, and the pet does not turn on players.
    if (!m.player && aimed(m.object_id, m.tile)) monster = {{m.object_id, m.tile}};
  }
  if (!monster) return;
  // Worked out before pet_join_fight, which may change the pet's target. Afterwards the pet would
  // already be fighting this monster and every fight would look like an old one.
  const bool new_fight = !pet.fighting(now_ms_) || pet.target_id != monster->first;
  if (std::optional<Bytes> blow = pet_join_fight(pet, monster->first, monster->second, now_ms_)) {
    reply.messages.push_back(std::move(*blow));
  }
  // One line per fight: further attacks on the same monster while the fight lasts add none, a
  // change of target does. The line is written even if the pet has not struck yet.
  if (new_fight) {
    record_.write(stage::kPet, pet.object_name + " fights " + std::to_string(monster->first) + " at " +
                                   tile_text(monster->second));
  }
}

// Called after each accepted step to see whether the new tile leads elsewhere. The exits are asked
// in a fixed order, the player's portal, the editor's teleports, the quarry gate and then the city
// hall's gates, and the first that applies ends the search, so one step makes at most one trip.
void GameService::pass_gate(GameConnection& connection, Reply& reply) {
  const Tile at{connection.tile_x, connection.tile_y};
  if (connection.portal.contains(connection.map_key, at)) {
    // The portal is cleared before the trip, so it carries the player once.
    connection.portal = DevPortal{};
    enter_arena_map(connection, kArenaMapKey, reply);
    return;
  }
  // True means the teleport has already moved the player and filled the reply; the tile in `at` is
  // then out of date and no other gate may be tested with it.
  if (take_editor_teleport(connection, reply)) return;
  if (connection.map_key == kDemo3dMapKey) {
    // On the 3D copy a tile that is not the quarry gate gives no trip, and the tests below still
    // run.
    if (const std::optional<Map3dTrip> trip = quarry_gate_trip(at, map_)) {
      take_map3d_trip(connection, *trip, reply);
      return;
    }
  }
  // The hall's gate leads home from either.
  if (on_demo_ground(connection) && at == kDemoMapGate) {
    send_to_city(connection, reply);
  } else if (connection.map_key == kCityHallMapKey && at == kCityHallGate) {
    connection.map_key = kDemoMapKey;
    // The way back leads to home, the tile found at entry, and not to the gate the player left by.
    // The NPCs and the crowd were kept on the connection meanwhile, so the map enter message shows
    // them again without placing anybody anew.
    connection.tile_x = connection.home.x;
    connection.tile_y = connection.home.y;
    reply.messages.push_back(map_enter_bytes(view_of(connection), connection.npcs,
                                             crowd_entries(connection, connection.home)));
    reply.messages.push_back(npc_marks_bytes(connection.npcs));
    record_.write(stage::kMapEnter, connection.map_key + " " + tile_text({connection.tile_x, connection.tile_y}));
    note_closed_map(connection, reply);
  }
}

// The new key and tile are stored before the message is built, since view_of reads the player from
// the connection. The two empty lists tell the client that the hall holds no NPCs and no crowd.
void GameService::send_to_city(GameConnection& connection, Reply& reply) {
  connection.map_key = kCityHallMapKey;
  connection.tile_x = kCityHallArrival.x;
  connection.tile_y = kCityHallArrival.y;
  reply.messages.push_back(map_enter_bytes(view_of(connection), {}, {}, kCityHallMapKey));
  // Nobody is marked in the hall.
  reply.messages.push_back(npc_marks_bytes({}));
  record_.write(stage::kMapEnter, connection.map_key + " " + tile_text({connection.tile_x, connection.tile_y}));
}

// Works through the development lines first, then whispers, guild leader chat and plain chat. A
// fixed line has to match the whole text exactly; the answer_ helpers read the text themselves and
// return nothing if it is not theirs, so the next one is tried. A line that is taken returns at
// once and, apart from map commands, is not echoed as chat.
Reply GameService::on_chat(GameConnection& connection, const Bytes& message) {
  const ChatRequest request = read_chat_request(message);
  if (!request.error.empty()) return bad_message(connection, request.error);
  if (request.text == kCityHallLine) {
    // The trip helpers add to a reply they are handed and do their own recording, so the branch
    // starts with an empty one and returns it.
    Reply reply;
    enter_city_hall_with_guest(connection, reply);
    return reply;
  }
  if (request.text == kCaveLine) {
    Reply reply;
    take_cave_trip(connection, reply);
    return reply;
  }
  if (request.text == kFishLine) {
    Reply reply;
    take_fishing_trip(connection, reply);
    return reply;
  }
  if (request.text == kFishingOfferLine) {
    FishingAnswer answer = answer_fishing_offer_line({connection.tile_x, connection.tile_y}, on_demo_ground(connection));
    record_.write(stage::kDev, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kIceLine) {
    Reply reply;
    take_ice_trip(connection, reply);
    return reply;
  }
  if (request.text == kSpellHdLine) {
    record_.write(stage::kDev, "spell cast at " + tile_text({connection.tile_x, connection.tile_y}));
    return Reply{{hd_cast_event_bytes({connection.tile_x, connection.tile_y})}, false};
  }
  if (request.text == kMonsterMagicLine) {
    const Tile player{connection.tile_x, connection.tile_y};
    // On the 3D copy the Slime lurking behind the house casts first, where
    // the house can hide its effect.
    std::vector<NpcPlace> casters = connection.map_key == kDemo3dMapKey ? connection.house_watch : std::vector<NpcPlace>{};
    // The order of the list is the order of casting: the watchers behind the house come first, the
    // ordinary NPCs after them. Away from the 3D copy the first part is empty and the NPCs alone
    // are used.
    casters.insert(casters.end(), connection.npcs.begin(), connection.npcs.end());
    std::vector<Bytes> messages = monster_magic_messages(casters, player);
    record_.write(stage::kDev, messages.empty() ? std::string("magic: no Slime") : "magic at " + tile_text(player));
    return Reply{std::move(messages), false};
  }
  if (request.text == kMeleeHitLine) {
    MeleeHitAnswer answer = melee_hit_messages({connection.tile_x, connection.tile_y},
                                               [&](Tile t) { return free_to_stand(connection, t); });
    // The figures the line put up are remembered under the current map; a repeated line moves the
    // same figure instead of adding another.
    note_stood(connection, answer.stood);
    record_.write(stage::kDev, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (std::optional<RiftAnswer> answer = answer_rift_line(request.text, {connection.tile_x, connection.tile_y})) {
    record_.write(stage::kDev, answer->record);
    return Reply{std::move(answer->messages), false};
  }
  if (std::optional<LungeAnswer> answer = answer_lunge_line(
          request.text, {connection.tile_x, connection.tile_y},
          [&](Tile t) { return free_to_stand(connection, t); })) {
    note_stood(connection, answer->stood);
    record_.write(stage::kDev, answer->record);
    return Reply{std::move(answer->messages), false};
  }
  if (std::optional<Spell166Answer> answer = answer_spell166_line(request.text, {connection.tile_x, connection.tile_y})) {
    record_.write(stage::kDev, answer->record);
    return Reply{std::move(answer->messages), false};
  }
  if (std::optional<OrbitAnswer> answer = answer_orbit_line(
          request.text, {connection.tile_x, connection.tile_y},
          [&](Tile t) { return free_to_stand(connection, t); }, connection.orbit)) {
    record_.write(stage::kDev, answer->record);
    return Reply{std::move(answer->messages), false};
  }
  if (std::optional<PortalAnswer> answer = answer_portal_line(
          request.text, connection.map_key, {connection.tile_x, connection.tile_y},
          [&](Tile t) { return walk_map(connection).inside(t.x, t.y) && !figure_on(connection, t) &&
                               connection.map_edits.walkable(connection.map_key, walk_map(connection), t.x, t.y); },
          connection.portal)) {
    record_.write(stage::kDev, answer->record);
    return Reply{std::move(answer->messages), false};
  }
  if (std::optional<SummonAnswer> answer = answer_summon_line(request.text, connection, walk_map(connection))) {
    record_.write(stage::kDev, answer->record);
    return Reply{std::move(answer->messages), false};
  }
  if (request.text == kTempleSceneLine) {
    const Tile player{connection.tile_x, connection.tile_y};
    record_.write(stage::kDev, "temple scene near " + tile_text(player));
    return Reply{{temple_scene_start(player)}, false};
  }
  if (request.text == kTradeLine) {
    TradeAnswer answer = open_trade(connection.trade, trade_partner(accounts_, connection.character));
    record_.write(stage::kTrade, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kPartyInviteLine) {
    PartyAnswer answer = invite_player(connection.party, trade_partner(accounts_, connection.character));
    record_.write(stage::kParty, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kGuildWarLine) {
    // Without a guild an empty name is passed. The refusal shows as a reply without messages,
    // which is how the line below tells the two cases apart.
    Reply reply = start_demo_war(connection.war, connection.guild.exists ? connection.guild.name : std::string(), now_ms_);
    record_.write(stage::kGuild, reply.messages.empty() ? "war refused" : "war started");
    return reply;
  }
  if (request.text == kCrusadePointLine) {
    CrusadeAnswer answer = answer_dev_teleport_point(connection.crusade);
    record_.write(kCrusadeStage, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kCrusadeSpotLine) {
    CrusadeAnswer answer = answer_dev_build_spot(connection.crusade, crusade_builder(connection, map_));
    record_.write(kCrusadeStage, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kCrusadeLine || request.text == kCrusadeEndLine) {
    const bool end = request.text == kCrusadeEndLine;
    // The war's structures go with it, so the next war starts on clear ground.
    std::vector<Bytes> dropped;
    // The structures are collected before end_demo_crusade runs, while the war is still marked
    // active. On a start line, or with no war on, the list stays empty and nothing is added.
    if (end && connection.crusade.active) dropped = drop_built_structures(connection.crusade, kDemoMapKey);
    Reply reply = end ? end_demo_crusade(connection.crusade) : start_demo_crusade(connection.crusade, now_ms_);
    // The removals go in front of the end's own messages, so the structures disappear before the
    // client is told the war is over.
    reply.messages.insert(reply.messages.begin(), dropped.begin(), dropped.end());
    record_.write(stage::kDev, reply.messages.empty() ? "crusade unchanged" : end ? "crusade ended" : "crusade started");
    return reply;
  }
  if (request.text == kCrusadeMeteorLine) {
    Reply reply = cast_demo_meteor(connection.crusade, now_ms_);
    // Read after the cast, which passes the turn to the other city. With cities 0 and 1, a
    // next_meteor_city of 1 means that city 0 has just cast, and 1 - 1 gives 0.
    const int caster = 1 - connection.crusade.next_meteor_city;
    record_.write(kCrusadeStage, reply.messages.empty() ? std::string("meteor refused: no war")
                                                        : "meteor on " + std::string(meteor_target(caster)));
    return reply;
  }
  if (request.text == kCitizenLine) {
    CitizenAnswer answer = answer_citizen_line(connection.sheet);
    record_.write(stage::kNpc, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kBossLine) {
    if (!on_demo_ground(connection)) {
      record_.write(stage::kDev, "boss refused: not on the demo map");
      return Reply{};
    }
    const Tile here{connection.tile_x, connection.tile_y};
    // The test looks at the connection each time it is called, not at a copy. When viderid is
    // stood a few lines down, it therefore takes into account what stand_boss has just changed.
    const auto free = [&](Tile t) {
      return connection.map_edits.walkable(connection.map_key, map_, t.x, t.y) && !figure_on(connection, t);
    };
    BossAnswer answer = stand_boss(connection.npcs, map_, here, free);
    record_.write(stage::kDev, answer.record);
    BossAnswer viderid = stand_viderid(connection.viderid, map_, here, free, now_ms_);
    record_.write(stage::kDev, viderid.record);
    answer.messages.insert(answer.messages.end(), viderid.messages.begin(), viderid.messages.end());
    // The client keeps an NPC's health from view blocks alone: one, unasked.
    answer.messages.push_back(motion_confirm_bytes(here, 0, 0, npcs_on_map(connection), crowd_entries(connection, here)));
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kCasterLine) {
    if (!on_demo_ground(connection)) {
      record_.write(stage::kDev, "caster refused: not on the demo map");
      return Reply{};
    }
    const auto free = [&](Tile t) {
      return connection.map_edits.walkable(connection.map_key, map_, t.x, t.y) && !figure_on(connection, t);
    };
    CasterAnswer answer = answer_caster_line(connection.caster, map_, {connection.tile_x, connection.tile_y}, free);
    record_.write(stage::kDev, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kBerserkLine) {
    BerserkAnswer answer = answer_berserk_line(connection.bag, connection.sheet, view_of(connection), view_of(connection).tile);
    record_.write(stage::kDev, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kTalentsLine) {
    record_.write(stage::kDev, "talents");
    return answer_talent_dev_line(connection.talents);
  }
  // An empty target means the text is not an observe line. Otherwise the typed name is put in
  // lower case and looked up as an account, so capitals in it make no difference.
  if (const std::string target = spec_target(request.text); !target.empty()) {
    const DemoCharacter* other = accounts_.character_of(lowered(target));
    // Three cases end without a stroll: no such character, the player's own character, and a watch
    // already running, which must not be overlaid by a second view.
    if (other == nullptr || other->name == connection.character || connection.arena.watch.active) {
      // A typed name is not recorded: it may be anything.
      record_.write(stage::kDev, "observe: nobody to stroll");
      return Reply{};
    }
    std::vector<Bytes> out = start_stroll(connection.stroll, other->name, player_type_of(other->gender, other->appearance),
                                          map_, {connection.tile_x, connection.tile_y}, now_ms_, npcs_on_map(connection));
    // The flag is set only if the stroll produced messages. With no room to begin, the player is
    // not marked as observing something that does not exist.
    if (!out.empty()) connection.arena.watch.observing = true;
    record_.write(stage::kDev, "observe " + other->name);
    return Reply{std::move(out), false};
  }
  if (request.text == kMajesticLine) {
    record_.write(stage::kDev, "majestic +" + std::to_string(kMajesticFirstGain + kMajesticSecondGain));
    return answer_majestic_line(connection.majestic_points);
  }
  if (request.text == kLevelLine) {
    connection.sheet.level = kDemoMaxLevel;
    record_.write(stage::kDev, "level " + std::to_string(kDemoMaxLevel));
    return Reply{{player_stats_bytes(connection.sheet)}, false};
  }
  if (request.text == kTutorialLine) {
    TutorialAnswer answer = restart_tutorial(connection.tutorial);
    record_.write(kTutorialStage, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kEffectsLine) {
    record_.write(stage::kDev, "effects");
    return Reply{{effect_emblems_bytes()}, false};
  }
  if (request.text == kAuctionOfferLine) {
    AuctionAnswer answer = offer_on_own_listing(connection.auction, connection.character,
                                                static_cast<std::int64_t>(std::time(nullptr)));
    record_.write(stage::kAuction, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (std::optional<GuildAnswer> answer = answer_guild_ask_line(request.text, connection.guild,
                                                                 static_cast<std::uint32_t>(std::time(nullptr)))) {
    record_.write(stage::kGuild, answer->record);
    return Reply{std::move(answer->messages), false};
  }
  if (std::optional<GuildAnswer> answer =
          answer_guild_dev_line(request.text, trade_partner(accounts_, connection.character))) {
    record_.write(stage::kGuild, answer->record);
    return Reply{std::move(answer->messages), false};
  }
  if (request.text == kArenaWagerLine) {
    RoomAnswer answer = start_wagering(connection.arena.duel);
    record_.write(kArenaStage, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kArenaLine) {
    const DemoCharacter* rival = trade_partner(accounts_, connection.character);
    // There may be no second demo character to play the rival; the pointer is then null and a
    // fixed name is used, so a match can be found on an account book with one character too.
    ArenaAnswer answer = find_demo_match(connection.arena, connection.character,
                                         rival != nullptr ? rival->name : std::string("Corvin"));
    record_.write(kArenaStage, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kDropLine) {
    DropLogAnswer answer = log_demo_drops(connection.drop_log, static_cast<std::uint32_t>(std::time(nullptr)));
    record_.write(kDropLogStage, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kVoiceLine) {
    VoiceAnswer answer = demo_voice_note(map_.voice_note_frames(), map_.voice_note());
    record_.write(stage::kDev, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kGraveLine) {
    // The number is taken and then raised, so each grave of this connection gets an id of its own
    // and a new one does not replace the last.
    const GraveNotice grave = fresh_grave(connection.next_grave_id++, static_cast<std::uint16_t>(connection.tile_x),
                                          static_cast<std::uint16_t>(connection.tile_y));
    record_.write(stage::kDev, grave_record(grave));
    return Reply{{grave_notice_bytes(grave)}, false};
  }
  if (request.text == kTreeLine) {
    record_.write(stage::kDev, "tree fire 5");
    return grant_fire_legendary(connection.tree_talents);
  }
  if (request.text == kQuestLine) {
    QuestAnswer answer = offer_quests(connection.quest_giver, quest_giver_id(connection));
    record_.write(stage::kDev, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kClaimLine) {
    OfficerAnswer answer = claim_officer_quest(connection.quest_officer);
    record_.write(kQuestStage, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kOfficerOfferLine) {
    OfficerAnswer answer = propose_officer_quest(connection.quest_officer);
    record_.write(kQuestStage, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kHuntLine) {
    // One slime: the officer's quest and the slime hunter's achievement both count it.
    OfficerAnswer quest = count_officer_kill(connection.quest_officer);
    AchievementAnswer achievement = count_slime(connection.achievements);
    record_.write(kQuestStage, quest.record);
    record_.write(kAchievementStage, achievement.record);
    // The quest's messages come first and the achievement's after them. Both counters have already
    // moved by now, and each writes its own line to the record.
    Reply reply{std::move(quest.messages), false};
    for (Bytes& m : achievement.messages) reply.messages.push_back(std::move(m));
    return reply;
  }
  if (request.text == kAchieveLine) {
    AchievementAnswer answer = unlock_next_achievement(connection.achievements);
    record_.write(kAchievementStage, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kEventsLine) {
    EventAnswer answer = open_demo_events(connection.events);
    record_.write(kEventStage, answer.record);
    return Reply{std::move(answer.messages), false};
  }
  if (request.text == kAlarmLine) {
    const DemoCharacter* other = trade_partner(accounts_, connection.character);
    // The offset can point past the map's edge, so the result is held inside it. On a map 100
    // tiles wide a sum of 103 becomes 99 and one of -2 becomes 0.
    const int x = std::clamp(connection.tile_x + kAlarmOffsetX, 0, map_.width() - 1);
    const int y = std::clamp(connection.tile_y + kAlarmOffsetY, 0, map_.height() - 1);
    record_.write(kTrapStage, "alarm " + tile_text({x, y}));
    return Reply{{alarm_bytes(x, y, other != nullptr ? other->name : std::string("Bram"))}, false};
  }
  if (std::optional<Map3dTrip> trip = map3d_trip(request.text, {connection.tile_x, connection.tile_y}, map_)) {
    Reply reply;
    take_map3d_trip(connection, *trip, reply);
    return reply;
  }
  // Needs more than the text: the game master flag decides who may use it, and the edits are
  // changed in place, which on_motion then consults at the next step. It is answered with the
  // line's own echo, so the player sees what was typed.
  if (std::optional<std::string> done = answer_map_command(request.text, connection.game_master, connection.map_key,
                                                          walk_map(connection), connection.map_edits)) {
    record_.write(stage::kMapCommand, *done);
    return Reply{{chat_echo_bytes(request, view_of(connection))}, false};
  }
  EffectTriggerPlayer player{connection.sheet, {connection.tile_x, connection.tile_y}, view_of(connection)};
  // Everybody's tile is gathered in two passes, since tiles_taken does not include the crowd. The
  // list is built for each line that gets this far, before it is known whether the line is an
  // effect trigger.
  for (const NpcPlace& place : tiles_taken(connection)) player.taken.push_back(place.tile);
  for (const CrowdMember& member : connection.crowd.members()) player.taken.push_back(member.tile);
  if (std::optional<EffectTriggerAnswer> trigger = answer_effect_trigger(request.text, player)) {
    record_.write(stage::kDev, trigger->record);
    return Reply{std::move(trigger->messages), false};
  }
  if (std::optional<KillReplayAnswer> answer = answer_kill_replay_line(request.text, connection.kill_replay, now_ms_)) {
    record_.write(stage::kDev, answer->record);
    return Reply{std::move(answer->messages), false};
  }
  if (std::optional<GmLineAnswer> answer = answer_gm_line(request.text, connection.gm, connection.map_key, now_ms_)) {
    record_.write(stage::kDev, answer->record);
    // The link is not cut here. The time is only noted, and the reply goes out first; tick finds
    // the time reached through take_gm_turn and closes the connection then.
    if (answer->end_link) connection.gm.end_link_at_ms = now_ms_ + kEndLinkDelayMs;
    return Reply{std::move(answer->messages), false};
  }
  if (std::optional<StormAnswer> answer =
          answer_storm_line(request.text, connection.storm, {connection.tile_x, connection.tile_y}, now_ms_)) {
    record_.write(stage::kDev, answer->record);
    return Reply{std::move(answer->messages), false};
  }
  if (std::optional<DevCommandAnswer> answer = answer_dev_command(request.text)) {
    record_.write(stage::kDev, answer->record);
    return Reply{std::move(answer->messages), false};
  }
  // A working copy, because aim_whisper is handed the text and may rewrite it. The request stays
  // as the client sent it.
  ChatRequest line = request;
  const auto known = [&](std::string_view name) {
    return whisper_partner(accounts_, name, connection.character) != nullptr;
  };
  // True means the line was used up by choosing whom to whisper to. Nothing is sent and nothing
  // recorded.
  if (aim_whisper(connection.whisper_to, line.text, known)) return Reply{};
  // The length only: a line typed into chat may be anything.
  record_.write(stage::kChat, connection.character + " " + std::to_string(line.text.size()));
  // Asked after the chat line is recorded, so a whisper leaves two lines: its length as chat and
  // the pair of names as a whisper.
  if (std::optional<Reply> whisper = answer_whisper(connection, line)) return std::move(*whisper);
  // With a guild, "^hello" goes out as "hello" on the leader channel. The mark is removed by hand
  // because chat_line_bytes is given its channel and the text as it is. Without a guild the line
  // falls through to the ordinary echo, which reads its first character as the channel.
  if (!line.text.empty() && line.text[0] == '^' && connection.guild.exists) {
    ChatRequest shown = line;
    shown.text.erase(0, 1);
    return Reply{{chat_line_bytes(shown, kLeaderChatKind, view_of(connection))}, false};
  }
  Reply reply{{chat_echo_bytes(line, view_of(connection))}, false};
  // The player's own line stands first in the reply, so the neighbour's answer appears below it.
  if (std::optional<Bytes> answer = neighbour_answer(connection.neighbour, line.text)) {
    reply.messages.push_back(std::move(*answer));
    record_.write(stage::kChatAnswer, "es");
  }
  return reply;
}

// "/to Name text" to another demo character: the sender's own line comes back
// as a whisper, then the partner is seen typing and answers with the same
// words, so the client's whisper round trip can be tried alone.
std::optional<Reply> GameService::answer_whisper(GameConnection& connection, const ChatRequest& request) {
  // For "/to Name hi" the rest after the prefix is "Name hi", the space is at 4, the name is
  // "Name" and the text "hi". A line without a second space, with an empty name or with a name
  // nobody has returns nothing, and on_chat then treats it as ordinary chat.
  constexpr std::string_view kWhisperPrefix = "/to ";
  constexpr std::uint8_t kWhisperChannel = 20;
  constexpr std::uint16_t kTypingNotice = 3034;
  // The views point into the request's text and stay good only while it is unchanged. The words to
  // send are therefore copied into a request of their own before they are used.
  const std::string_view line = request.text;
  // For a line shorter than the prefix substr gives just what is there, so the comparison fails
  // and nothing is read past the end.
  if (line.substr(0, kWhisperPrefix.size()) != kWhisperPrefix) return std::nullopt;
  const std::string_view rest = line.substr(kWhisperPrefix.size());
  const std::size_t space = rest.find(' ');
  if (space == std::string_view::npos || space == 0) return std::nullopt;
  const std::string_view name = rest.substr(0, space);
  const DemoCharacter* partner = whisper_partner(accounts_, name, connection.character);
  if (partner == nullptr) return std::nullopt;

  ChatRequest said = request;
  said.text = std::string(rest.substr(space + 1));
  // The partner is not in the world, so the view is the player's own with the name replaced. The
  // object id is set to 0 so the answer is not tied to the player's own figure.
  PlayerView other = view_of(connection);
  other.name = partner->name;
  other.object_id = 0;
  // The 18 bytes are the six of the header, a flag at byte 6 that says typing is on, and an
  // 11-byte name field. At most ten characters are copied, which leaves a closing zero: a
  // 12-letter name arrives as its first ten.
  Bytes typing(7 + 11, 0);
  net::put_u32(typing.data(), net::kMsgNotify);
  net::put_u16(typing.data() + 4, kTypingNotice);
  typing[6] = 1;
  std::copy_n(partner->name.begin(), std::min<std::size_t>(partner->name.size(), 10), typing.begin() + 7);
  record_.write(stage::kWhisper, connection.character + " " + partner->name);
  // The order makes the conversation: the player's line, the typing notice, then the partner's
  // answer, which ends the typing.
  return Reply{{chat_line_bytes(said, kWhisperChannel, view_of(connection)), std::move(typing),
                chat_line_bytes(said, kWhisperChannel, other)},
               false};
}

Reply GameService::on_news_request() {
  record_.write(stage::kNews, std::to_string(kNewsReplyEntries) + " entries");
  return Reply{{news_reply_bytes()}, false};
}

// Moves everything that runs on time: wars, the arena, watches, walls, traps, fishing, storms,
// monsters, the pet, the crowd and the bots. Each part is stepped once and appends what it has to
// say to one reply. Before the map, and once the connection is closing, nothing runs.
Reply GameService::tick(GameConnection& connection, std::uint64_t now_ms) {
  if (connection.phase != GameConnection::Phase::in_map || connection.closing || connection.closed) return Reply{};
  // The GM turn comes first because it can end the link. In that case its records are written, but
  // its messages and all the other steps are dropped, and the reply only closes.
  GmTurn gm = take_gm_turn(connection.gm, login_, gm_asker(connection), now_ms);
  for (const std::string& line : gm.records) record_.write(kGmStage, line);
  if (gm.end_link) {
    connection.closing = true;
    return Reply{{}, true};
  }
  // This reply is the one everything below adds to. The GM messages are held back until after the
  // war and the crusade, so the order here is the order the client reads them in.
  Reply reply = step_demo_war(connection.war, connection.guild.exists ? connection.guild.name : std::string(), now_ms);
  for (Bytes& report : step_demo_crusade(connection.crusade, now_ms).messages) reply.messages.push_back(std::move(report));
  for (Bytes& notice : gm.messages) reply.messages.push_back(std::move(notice));
  ArenaAnswer arena = step_arena(connection.arena, now_ms);
  if (!arena.record.empty()) record_.write(kArenaStage, arena.record);
  for (Bytes& notice : arena.messages) reply.messages.push_back(std::move(notice));
  // The arena may have decided on this very tick to move the player. That happens before the steps
  // below, so their map tests already see the new map.
  enter_arena_map(connection, arena.enter_map, reply);
  take_watch(connection, step_watch(connection.arena.watch, now_ms), reply);
  for (Bytes& step : step_stroll(connection.stroll, now_ms)) reply.messages.push_back(std::move(step));
  for (Bytes& event : step_fire_walls(connection.fire_walls, now_ms)) reply.messages.push_back(std::move(event));
  TrapAnswer traps = step_traps(connection.traps, now_ms);
  if (!traps.record.empty()) record_.write(kTrapStage, traps.record);
  for (Bytes& notice : traps.messages) reply.messages.push_back(std::move(notice));
  FishingAnswer fishing = step_fishing(connection.fishing, connection.object_id, now_ms);
  if (!fishing.record.empty()) record_.write(stage::kDev, fishing.record);
  for (Bytes& notice : fishing.messages) reply.messages.push_back(std::move(notice));
  for (Bytes& front : step_storm_front(connection.storm, now_ms)) reply.messages.push_back(std::move(front));
  KillReplayAnswer kill = step_kill_replay(connection.kill_replay, now_ms);
  if (!kill.record.empty()) record_.write(stage::kDev, kill.record);
  for (Bytes& notice : kill.messages) reply.messages.push_back(std::move(notice));
  // The Slimes stand still while the player is elsewhere. Here they are walked on the ice map's
  // own ground and told where the player is.
  if (connection.map_key == kIceboundMapKey) {
    for (Bytes& step : connection.ice_slimes.walk(icebound_, {connection.tile_x, connection.tile_y}, {}, now_ms)) {
      reply.messages.push_back(std::move(step));
    }
  }
  // The same two conditions as for a step: the pet was placed on this map and is still out. If the
  // player has left it behind, its fight does not go on.
  if (connection.pet_walk.map_key == connection.map_key && pet_in_world(connection.pets) != nullptr) {
    if (std::optional<Bytes> blow = pet_fight_turn(connection.pet_walk, now_ms)) reply.messages.push_back(std::move(*blow));
  }
  const std::optional<Bytes> attack = viderid_attack(connection.viderid, {connection.tile_x, connection.tile_y}, now_ms);
  if (attack && on_demo_ground(connection)) reply.messages.push_back(*attack);
  // The player's tile and all taken tiles are passed anew on each tick, so the crowd walks around
  // people who have moved since. On other maps the crowd stands still.
  if (!connection.crowd.empty() && on_demo_ground(connection)) {
    for (Bytes& step :
         connection.crowd.walk(map_, {connection.tile_x, connection.tile_y}, tiles_taken(connection), now_ms)) {
      reply.messages.push_back(std::move(step));
    }
  }
  // The bots are stepped on every map and are told whether the player can see them, where the
  // crowd is skipped altogether.
  for (Bytes& step : step_bots(connection.bots, on_demo_ground(connection),
                               [&](Tile t) { return open_for_bot(connection, t); }, now_ms)) {
    reply.messages.push_back(std::move(step));
  }
  return reply;
}

Reply GameService::on_keep_alive(GameConnection& connection, const Bytes& message) {
  // The size must match exactly, longer being as wrong as shorter, because the message is sent
  // back byte for byte as its own answer.
  if (message.size() != net::kKeepAliveSize) {
    return bad_message(connection, "keep-alive of " + std::to_string(message.size()) + " bytes");
  }
  if (!connection.keep_alive_recorded) {
    // Only the first one is recorded; the client sends them for as long as its socket is up.
    connection.keep_alive_recorded = true;
    record_.write(stage::kKeepAlive);
  }
  return Reply{{message}, false};
}

// The precise reason stays in the record, followed by the account if one was read. The client gets
// the refused verdict alone, and the connection closes behind it.
Reply GameService::refuse_entry(GameConnection& connection, const std::string& reason) {
  std::string detail = reason;
  if (!connection.account.empty()) detail += " " + connection.account;
  record_.write(stage::kEntryRefused, detail);
  connection.closing = true;
  return Reply{{init_data(net::kInitDataRefused)}, true};
}

Reply GameService::bad_message(GameConnection& connection, const std::string& what) {
  record_.write(stage::kBadMessage, what);
  Reply reply{{}, true};
  // A client waiting for its entry is told it was refused instead of waiting.
  if (connection.phase == GameConnection::Phase::awaiting_entry && !connection.closing) {
    reply.messages.push_back(init_data(net::kInitDataRefused));
  }
  connection.closing = true;
  return reply;
}

Reply GameService::on_object_request(GameConnection& connection, const Bytes& message) {
  ObjectAnswer answer = answer_object_request(connection, message);
  const std::uint16_t id = message.size() >= net::kMessageHeaderSize ? net::get_u16(message.data() + 4) : 0;
  std::vector<std::uint16_t>& asked = connection.asked_objects;
  // The record takes each object id once and stops at 64 different ones, while the answer is sent
  // every time. A repeated request thus still works but leaves no second line.
  if (std::find(asked.begin(), asked.end(), id) == asked.end() && asked.size() < kAskedObjectsKept) {
    asked.push_back(id);
    record_.write(stage::kObject, answer.record);
  }
  return Reply{std::move(answer.messages), false};
}

Reply GameService::unhandled(GameConnection& connection, std::uint32_t id, const Bytes& message) {
  // A common command is named by its number too: one id carries them all.
  const bool command = id == net::kMsgCommonCommand && message.size() >= 6;
  // The id is widened to 64 bits before the shift; in 32 bits its upper half would be lost. Id
  // 0x01020304 with command 0x0B10 gives the key 0x010203040B10, so two commands under the same id
  // are noted separately. For other messages the low 16 bits are zero.
  const std::uint64_t key = (static_cast<std::uint64_t>(id) << 16) | (command ? net::get_u16(message.data() + 4) : 0u);
  std::vector<std::uint64_t>& seen = connection.unhandled_ids;
  // Each key is noted once, and after 32 of them new ones pass silently. The connection stays open
  // in either case: an unknown message is not treated as a bad one.
  if (std::find(seen.begin(), seen.end(), key) == seen.end() && seen.size() < kUnhandledIdsKept) {
    seen.push_back(key);
    const std::string what = command ? " command " + std::to_string(net::get_u16(message.data() + 4)) : "";
    record_.write(stage::kNotHandled, hex_id(id) + what + " (" + std::to_string(message.size()) + " bytes)");
  }
  return Reply{};
}

void GameService::closed(GameConnection& connection) {
  // Makes a second call harmless: the world is given up once and one closing line is written.
  if (connection.closed) return;
  connection.closed = true;
  // The world is released only by the connection that holds it. One refused because the world was
  // taken has a serial of 0, and its leaving must not free the world under the player still in it.
  if (connection.world_serial != 0 && connection.world_serial == world_holder_) world_holder_ = 0;
  // Before the entry is accepted the name is only the client's claim, so the line is written
  // without it.
  record_.write(stage::kClosed, connection.phase == GameConnection::Phase::awaiting_entry
                                    ? std::string()
                                    : connection.character);
}

}  // namespace qm::dev_world
