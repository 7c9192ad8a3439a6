// The game server's side of the development world: entry by ticket, the
// static tables, map enter, walking and chat for one player at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/achievement_service.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/arena_service.h"
#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/fisherman_service.h"
#include "tools/dev_world/boss_service.h"
#include "tools/dev_world/bounty_service.h"
#include "tools/dev_world/caster_service.h"
#include "tools/dev_world/cave_map.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/common_command_router.h"
#include "tools/dev_world/quest_giver_service.h"
#include "tools/dev_world/quest_officer_service.h"
#include "tools/dev_world/drop_log_service.h"
#include "tools/dev_world/feedback_service.h"
#include "tools/dev_world/enchant_service.h"
#include "tools/dev_world/gm_admin_npc_service.h"
#include "tools/dev_world/gm_bots_service.h"
#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/guild_service.h"
#include "tools/dev_world/pet_service.h"
#include "tools/dev_world/pet_walk.h"
#include "tools/dev_world/mail_service.h"
#include "tools/dev_world/party_service.h"
#include "tools/dev_world/auction_service.h"
#include "tools/dev_world/guild_war_service.h"
#include "tools/dev_world/house_watch.h"
#include "tools/dev_world/fishing_service.h"
#include "tools/dev_world/icebound_map.h"
#include "tools/dev_world/kill_replay_demo.h"
#include "tools/dev_world/kill_replay_store.h"
#include "tools/dev_world/map3d_service.h"
#include "tools/dev_world/majestic_service.h"
#include "tools/dev_world/map_edit_service.h"
#include "tools/dev_world/map_editor_service.h"
#include "tools/dev_world/gm_npc_service.h"
#include "tools/dev_world/mount_service.h"
#include "tools/dev_world/orbit_line.h"
#include "tools/dev_world/recovery_service.h"
#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/portal_line.h"
#include "tools/dev_world/profile_card_service.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/spanish_neighbour.h"
#include "tools/dev_world/crusade_service.h"
#include "tools/dev_world/event_service.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/spectate_service.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/title_service.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/storm_front.h"
#include "tools/dev_world/talent_service.h"
#include "tools/dev_world/tree_talent_service.h"
#include "tools/dev_world/tickets.h"
#include "tools/dev_world/torch_service.h"
#include "tools/dev_world/trade_service.h"
#include "tools/dev_world/trap_service.h"
#include "tools/dev_world/tutorial_service.h"
#include "tools/dev_world/warehouse_service.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

struct ChatRequest;

// A figure a dev line stood on the player's map, which stays there on the
// client's map.
struct StoodFigure {
  std::string map_key;
  NpcPlace place;
};

// Where one game connection stands.
struct GameConnection {
  enum class Phase { awaiting_entry, entered, in_map };
  Phase phase = Phase::awaiting_entry;
  std::string account;
  std::string character;
  std::uint16_t object_id = 0;
  int tile_x = 0;
  int tile_y = 0;
  // The map the player stands on, and the tile the world put them on at
  // entry, where the city hall's gate brings them back.
  std::string map_key = kDemoMapKey;
  Tile home;
  // The portal "/dev portal" opened; stepping in leads to the arena copy.
  DevPortal portal;
  // Where "/dev cave" typed again brings the player back to on the demo map.
  Tile before_cave;
  // Likewise for "/dev ice", and the Slimes wandering on the ice map, set
  // out anew at each arrival there.
  Tile before_ice;
  Crowd ice_slimes;

  // The sandstorm front "/dev storm" started over the player, while it blows.
  StormFront storm;
  // The character entered as the world's game master.
  bool game_master = false;
  // The map commands the game master sent and the tiles they changed.
  MapEdits map_edits;
  // The character's body model (1..6) and facing.
  std::uint16_t player_type = 1;
  std::uint8_t direction = kArrivalDirection;
  // Hits dealt to the demo Slime, 1..3 (every third is a crush).
  int slime_hits = 0;
  // The NPCs standing around this player; their tiles count as occupied.
  std::vector<NpcPlace> npcs;
  // The lookout and the sentry by a house of the demo map's 3D copy, placed
  // at each arrival there; shown and counted only while the player is on it.
  std::vector<NpcPlace> house_watch;
  // The Viderid "/dev boss" stood beside the demon; shown with the NPCs.
  StandingViderid viderid;
  // The caster "/dev caster" stood near the player; shown with the NPCs too.
  StandingCaster caster;
  // Orla "/dev orbit" stood beside the player, while she carries the mark.
  OrbitFigure orbit;
  // The extra characters around this player (none unless the server was
  // started with a crowd); their tiles count as occupied too.
  Crowd crowd;
  // The Spanish-speaking character near the start, when the server has her;
  // her tile counts as occupied.
  SpanishNeighbour neighbour;
  // Cora on her mount near the start, when the server has her; her tile
  // counts as occupied.
  MountedRider rider;
  // The cache check went out; the table request may follow.
  bool cache_checked = false;
  // Keep-alives come every second: only the first is recorded.
  bool keep_alive_recorded = false;
  // The clock is asked every minute: only the first answer is recorded.
  bool server_time_recorded = false;
  // A reply asked for the connection to be closed: nothing more is answered.
  bool closing = false;
  bool closed = false;
  // Non-zero while this connection holds the world's one place.
  std::uint64_t world_serial = 0;
  // Ids (with the command, for common commands) recorded once as not handled here.
  std::vector<std::uint64_t> unhandled_ids;
  // Objects the client asked for, recorded once each.
  std::vector<std::uint16_t> asked_objects;
  // What the player carries; the item list at map enter shows it.
  DemoBag bag = demo_bag();
  // The round of fishing under way, if any.
  FishingSession fishing;
  // The mount the player summoned from the bag, while there is one.
  MountRecord mount;
  // The mount "/dev mount" put the player on, drawn by the client; 0 on foot.
  std::uint8_t drawn_mount = 0;
  // The enchanting materials and the items that can be recovered.
  MaterialStore materials = demo_materials();
  // The attributes and level-up points the stats messages show.
  PlayerSheet sheet;
  TorchState torch;
  // What the player sold, to buy back.
  SoldItems sold;
  // The player's contribution as the Fisherman counts it.
  FishermanLedger fisherman;
  // The trade with another demo character, while one is open.
  TradeState trade;
  // The party the player formed or joined with other demo characters.
  PartyState party;
  // The mail the server keeps for this player.
  MailStore mailbox = demo_mailbox();
  // What the player put into safekeeping with the warehouse keeper.
  WarehouseStore warehouse;
  // The guild the player founded on this connection, while it stands.
  DemoGuild guild;
  // The window polls its lists every few seconds: a guild line repeated
  // unchanged is recorded once.
  std::string last_guild_record;
  // The player's three pets, set out when the player enters the map.
  DemoPets pets;
  // The equipped one beside the player on the map it came out on; its tile
  // counts as occupied.
  PetInWorld pet_walk;
  // Bram of "/dev hit", Bram and Cora of "/dev lunge", where the lines last
  // stood them; their tiles count as occupied.
  std::vector<StoodFigure> stood_figures;
  // The demo market, set out when the player first asks for it.
  AuctionHouse auction;
  // The war "/dev war" started, while it runs.
  DemoWar war;
  // The crusade "/dev crusade" started, while it runs.
  DemoCrusade crusade;
  DemoTalents talents;
  // The character's Majestic point total, which "/dev majestic" raises.
  std::int32_t majestic_points = kDemoMajesticTotal;
  DemoTreeTalents tree_talents;
  // The demo character a bare "/to Name" named for the next line.
  std::string whisper_to;
  // The rare drops waiting to be claimed.
  DropLogState drop_log;
  // The arena match "/dev arena" found, while it waits for an answer.
  ArenaDemo arena;
  // The demo character "/spec" follows, while it strolls.
  SpecStroll stroll;
  // When the player's last report was taken.
  FeedbackState feedback;
  // The quest the player took from the quest giver.
  QuestGiverState quest_giver;
  // The quests the player took from the quest officer's board.
  QuestOfficerState quest_officer;
  // The trap belt the client reported and the traps laid on the map.
  DemoTraps traps;
  // The tiles Flame Wall and Frostfire Wall set burning.
  FireWalls fire_walls;
  DemoAchievements achievements = demo_achievements();
  // What the player saved on their profile card and bought for it.
  ProfileCardState card;
  // The title counters and the worn title.
  DemoTitles titles = demo_titles();
  // The bounties on the city hall's board, with the player's own stakes.
  BountyBoard bounties = demo_bounty_board();
  // The events "/dev events" opened.
  DemoEvents events;
  // Where the player stands in the guide's tutorial.
  TutorialProgress tutorial;
  // Gravestones: the id of the next one "/dev grave" lays (the arrival's is 1).
  std::uint16_t next_grave_id = 2;
  // The upload request "/dev kill" has yet to send.
  KillReplayDemo kill_replay;
  // The login's countdown as told to this player, "/dev closing" and a link
  // the server is about to end.
  GmDesk gm;
  // The bots the game master made from the tester menu.
  GmBots bots;
  // The monsters of the spots the map editor saved on the demo map, as the
  // world had them at entry and after each edit made on this connection.
  std::vector<SpotMonster> spot_monsters;
};

class GameService {
 public:
  // `crowd` extra characters (0..kMaxCrowd) stand around each player that
  // enters, with `spanish_neighbour` Lucia near the start and with
  // `mounted_rider` Cora on her mount. `login_control` is the login state
  // and `bans` the bans, both shared with the login service; without them the
  // service keeps its own. The game master's map editor blocks and frees
  // tiles of `map`.
  GameService(const AccountBook& accounts, DemoMap& map, TicketBook& tickets,
              StageRecord& record, int crowd = 0, bool spanish_neighbour = false, bool mounted_rider = false,
              LoginControl* login_control = nullptr, BanBook* bans = nullptr)
      : accounts_(accounts), map_(map), tickets_(tickets), record_(record), crowd_size_(crowd),
        spanish_neighbour_(spanish_neighbour), mounted_rider_(mounted_rider),
        login_(login_control != nullptr ? *login_control : own_login_),
        bans_(bans != nullptr ? *bans : own_bans_) {
    add_command_routes();
  }
  GameService(const GameService&) = delete;
  GameService& operator=(const GameService&) = delete;

  // Answers one message of `connection`; never throws.
  Reply handle(GameConnection& connection, const Bytes& message, std::uint64_t now_ms);
  // What the server says of its own accord, called every turn: the crowd's
  // steps while the player is in the map.
  Reply tick(GameConnection& connection, std::uint64_t now_ms);
  // The connection ended (closed by either side). Must be called for every
  // connection that ends, so its place in the world is given up.
  void closed(GameConnection& connection);

  // Whether a player is in the world now (one at a time: a second entry is
  // refused while the first stays).
  bool world_taken() const { return world_holder_ != 0; }
  // The clips the kill-replay service keeps (its HTTP side serves them).
  KillReplayStore& kill_replays() { return kill_replays_; }
  // Whether players may log in; the game master's Server tab changes it.
  LoginControl& login_control() { return login_; }
  // The accounts banned from the Players tab.
  BanBook& bans() { return bans_; }

 private:
  Reply dispatch(GameConnection& connection, const Bytes& message, std::uint64_t now_ms);
  Reply on_entry(GameConnection& connection, const Bytes& message, std::uint64_t now_ms);
  Reply on_init_data_request(GameConnection& connection, const Bytes& message);
  Reply on_table_request(GameConnection& connection, const Bytes& message);
  Reply on_motion(GameConnection& connection, const Bytes& message);
  // The map the player walks on: the hall's, the chasm's, the cave's, the ice map's, else the demo map
  // (whose 3D copy shares its tiles).
  const DemoMap& walk_map(const GameConnection& connection) const;
  // A tile of that map a figure can be placed on: walkable and nobody there.
  bool free_to_stand(const GameConnection& connection, Tile tile) const;
  // The step onto a gate: the player enters the map on its other side.
  void pass_gate(GameConnection& connection, Reply& reply);
  // An attack of the player's on a monster of the pet's map (the Slime, a
  // spot's monster or one of the crowd): the pet fights it too.
  void pet_joins_fight(GameConnection& connection, const std::vector<NpcPlace>& npcs, const MotionRequest& request,
                       Reply& reply);
  // A step onto a teleport of the map editor's demo map copy leading to the
  // demo map or the arena's copy: the player is moved as the tester menu's
  // teleport moves her. False when no such teleport stands there.
  bool take_editor_teleport(GameConnection& connection, Reply& reply);
  // Into the city hall, as the demo map's gate leads.
  void send_to_city(GameConnection& connection, Reply& reply);
  // After a map enter: the closed card when the map entered is closed to the player.
  void note_closed_map(GameConnection& connection, Reply& reply);
  Reply answer_map_editor(GameConnection& connection, const Bytes& message);
  Reply on_chat(GameConnection& connection, const Bytes& message);
  std::optional<Reply> answer_whisper(GameConnection& connection, const ChatRequest& request);
  Reply on_news_request();
  Reply on_keep_alive(GameConnection& connection, const Bytes& message);
  // Map enter and the item list; the connection is then in the map.
  void enter_map(GameConnection& connection, Reply& reply);
  void teleport_to(GameConnection& connection, const DemoDestination& destination, Reply& reply);
  // The tester menu's teleport: a new map enter on the demo map, or the
  // arena's copy entered as the arena does.
  void take_tester_teleport(GameConnection& connection, const TesterTeleport& order, Reply& reply);
  // A tile of the demo ground nobody stands on, where a teleport may land.
  bool open_demo_ground(const GameConnection& connection, Tile tile) const;
  // The same, away from the player: where a bot may stand or step.
  bool open_for_bot(const GameConnection& connection, Tile tile) const;
  void enter_city_hall_with_guest(GameConnection& connection, Reply& reply);
  // "/dev cave": into the cave, or out of it to where the player stood.
  void take_cave_trip(GameConnection& connection, Reply& reply);
  // "/dev ice": onto the ice map among its Slimes, or back the same way.
  void take_ice_trip(GameConnection& connection, Reply& reply);
  void take_fishing_trip(GameConnection& connection, Reply& reply);
  // The profile card commands and the card save.
  void add_card_routes();
  Reply card_reply(CardAnswer answer);
  void enter_arena_map(GameConnection& connection, const std::string& map, Reply& reply,
                       const std::vector<Bytes>& objects = {});
  // A trip "/dev map3d" asked for: the player stands on its map and tile.
  void take_map3d_trip(GameConnection& connection, const Map3dTrip& trip, Reply& reply);
  // Appends the watch's answer in its order: before the map, the map, the rest.
  void take_watch(GameConnection& connection, WatchAnswer answer, Reply& reply);
  // The time of the message being answered, for replies built further in.
  std::uint64_t now_ms_ = 0;
  Reply refuse_entry(GameConnection& connection, const std::string& reason);
  // A message that is malformed or comes out of order: recorded, and the
  // connection is closed (with the entry refusal while none was accepted).
  Reply bad_message(GameConnection& connection, const std::string& what);
  // An object the client did not know, described again; recorded once per id.
  Reply on_object_request(GameConnection& connection, const Bytes& message);
  Reply unhandled(GameConnection& connection, std::uint32_t id, const Bytes& message);
  // The common commands served by number.
  void add_command_routes();
  CommonCommandRouter commands_;

  const AccountBook& accounts_;
  DemoMap& map_;
  const DemoMap city_hall_ = city_hall_map();
  const DemoMap chasm_ = chasm_map();
  const DemoMap frost_ = frost_map();
  const DemoMap middle_land_ = middle_land_map(map_);
  const DemoMap cave_ = cave_map();
  const DemoMap icebound_ = icebound_map();
  TicketBook& tickets_;
  StageRecord& record_;
  int crowd_size_ = 0;
  bool spanish_neighbour_ = false;
  bool mounted_rider_ = false;
  std::uint64_t next_serial_ = 0;
  std::uint64_t world_holder_ = 0;
  KillReplayStore kill_replays_;
  // The map editor's copies of the maps, kept for the whole run; its
  // blocked-tile batches on the demo map change `map_`, which walking reads.
  MapEditorDesk map_editor_{map_};
  // The NPC types' values, drop tables and spell lists, changed for the whole run.
  NpcDesk npc_desk_;
  // The live NPCs' values the game master changed, per object for the run.
  AdminNpcDesk admin_npcs_;
  LoginControl own_login_;
  LoginControl& login_;
  BanBook own_bans_;
  BanBook& bans_;
};

}  // namespace qm::dev_world
