// The game server's routes for the common command: each command id the
// client sends while on a map, answered by its service.
#include "tools/dev_world/game_service.h"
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
#include "tools/dev_world/fisherman_service.h"
#include "tools/dev_world/fishing_service.h"
#include "tools/dev_world/game_requests.h"
#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/grave_service.h"
#include "tools/dev_world/magic_shop_service.h"
#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/monster_magic.h"
#include "tools/dev_world/rift_line.h"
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

namespace net = qm::shared::net;

namespace {

// The client's notice that the mouse rested two seconds, or moved again.
constexpr std::uint16_t kCmdIdleNotice = 2943;
// The notice is read as a four-byte value at byte 11, so 15 bytes is the shortest message that
// read stays inside.
constexpr std::size_t kIdleNoticeSize = 15;
// Its two values are a tile's x at byte 11 and y at byte 15, four bytes each, which is how a full
// message comes to 19 bytes.
constexpr std::uint16_t kCmdItemLabel = 2614;
// The first value tells whether typing started (not zero) or stopped (zero). The second is not
// looked at, yet the message must still be long enough to hold it.
constexpr std::uint16_t kCmdTyping = 2736;
// Both carry their values in the common command's first two fields.
constexpr std::size_t kCommandValuesSize = 19;

}  // namespace

// The common ending of the card routes. A card answer may carry several record lines, or none, and
// they are written in the order the answer lists them.
Reply GameService::card_reply(CardAnswer answer) {
  for (const std::string& line : answer.records) record_.write(kCardStage, line);
  return Reply{std::move(answer.messages), false};
}

// The handlers capture this and stay in commands_ for as long as the service lives, so they rely
// on the service staying at one address; its deleted copy operations keep it there.
void GameService::add_card_routes() {
  // Gathers what a card answer needs from the connection at the moment of the message. It holds
  // pointers into the connection, so the result must not be kept past the call it is built for.
  // The time is the wall clock in whole seconds, not the service's now_ms_. Handlers copy this
  // lambda, because the local itself is gone once the routes are added.
  const auto owner_of = [](const GameConnection& connection) {
    return CardOwner{connection.object_id, connection.sheet.level, connection.majestic_points,
                     &connection.achievements, &connection.bag, static_cast<std::int64_t>(std::time(nullptr))};
  };
  // Bram's card is there to be seen while he stands beside the player in the hall.
  commands_.add(kCmdCardRequest, [this, owner_of](GameConnection& connection, const Bytes& message) {
    // Null when the character has no partner among the accounts; the guest then counts as absent
    // and the level passed on is 0.
    const DemoCharacter* guest = trade_partner(accounts_, connection.character);
    const bool guest_here = guest != nullptr && connection.map_key == kCityHallMapKey;
    return card_reply(answer_card_request(connection.card, owner_of(connection), message, guest_here,
                                          guest != nullptr ? guest->level : 0));
  });
  // A choice works on the saved card and the achievements alone, so no owner is put together for
  // it.
  commands_.add(kCmdCardChoice, [this](GameConnection& connection, const Bytes& message) {
    return card_reply(answer_card_choice(connection.card, connection.achievements, message));
  });
  commands_.add(kCmdCardUnlock, [this, owner_of](GameConnection& connection, const Bytes& message) {
    return card_reply(answer_card_unlock(connection.card, owner_of(connection), message));
  });
}

// Called from the constructor's body, when every member is already set up. The small helpers below
// are locals of this function, so handlers take them by value; a reference to one would dangle by
// the time the first command arrives.
void GameService::add_command_routes() {
  add_card_routes();
  // Works on the service's clip store and not on the connection, so clips are shared by everyone
  // the service answers and outlast the player who sent them.
  commands_.add(kCmdEnemyCamera, [this](GameConnection&, const Bytes& message) {
    KillReplayAnswer answer = answer_enemy_camera(message, kill_replays_);
    record_.write(stage::kDev, answer.record);
    return Reply{std::move(answer.messages), false};
  });
  // Takes the answer by value so that its messages can be moved into the reply once the record is
  // written. The trap handlers share it so that they record and reply in one way.
  const auto trap_reply = [this](TrapAnswer answer) {
    record_.write(kTrapStage, answer.record);
    return Reply{std::move(answer.messages), false};
  };
  commands_.add(kCmdTrapBelt, [this, trap_reply](GameConnection& connection, const Bytes& message) {
    // The foreign trap's tile is the player's tile plus a fixed offset, pulled back so that it
    // stays off the map's outermost tiles: on a map 100 wide, x ends up between 1 and 98.
    // std::clamp needs its lower bound not above the upper, so the map must be at least 3 tiles
    // each way.
    const int x = std::clamp(connection.tile_x + kForeignTrapOffsetX, 1, map_.width() - 2);
    const int y = std::clamp(connection.tile_y + kForeignTrapOffsetY, 1, map_.height() - 2);
    return trap_reply(answer_trap_belt(connection.traps, message, x, y));
  });
  commands_.add(kCmdTrapThrow, [this, trap_reply](GameConnection& connection, const Bytes& message) {
    return trap_reply(answer_trap_throw(connection.traps, message, now_ms_));
  });
  // Captures no this of its own: trap_reply already carries the service pointer it writes the
  // record with.
  commands_.add(kCmdAdjacentTrap, [trap_reply](GameConnection& connection, const Bytes& message) {
    return trap_reply(answer_adjacent_trap(connection.traps, message));
  });
  // In the hall Bram answers a trade ask with his own request; accepting it
  // opens the demo trade with him.
  commands_.add(kCmdAskTrade, [this](GameConnection& connection, const Bytes& message) {
    TradeAskCommand ask;
    const DemoCharacter* guest = trade_partner(accounts_, connection.character);
    // The order matters: the target means something only once the message has been read. The null
    // test here is also what allows guest->name to be used below.
    if (!read_trade_ask_command(message, ask) || ask.target != kHallGuestObjectId || guest == nullptr) {
      record_.write(stage::kTrade, "ask refused");
      return Reply{};
    }
    record_.write(stage::kTrade, "ask " + guest->name);
    return Reply{{trade_ask_bytes(kHallGuestObjectId, guest->name)}, false};
  });
  // The answer comes in the same layout as an ask, with value as the yes or no. Refused and
  // declined both send nothing back; the record is what tells them apart.
  commands_.add(kCmdAnswerTradeAsk, [this](GameConnection& connection, const Bytes& message) {
    TradeAskCommand answer;
    if (!read_trade_ask_command(message, answer) || answer.target != kHallGuestObjectId) {
      record_.write(stage::kTrade, "answer refused");
      return Reply{};
    }
    // Exactly 1 accepts. Any other value, not just 0, counts as declining and leaves
    // connection.trade as it was.
    if (answer.value != 1) {
      record_.write(stage::kTrade, "ask declined");
      return Reply{};
    }
    TradeAnswer opened = open_trade(connection.trade, trade_partner(accounts_, connection.character));
    record_.write(stage::kTrade, "ask accepted, " + opened.record);
    return Reply{std::move(opened.messages), false};
  });
  commands_.add(kCmdWearAchievement, [this](GameConnection& connection, const Bytes& message) {
    AchievementAnswer answer = answer_wear_achievement(connection.achievements, message);
    record_.write(kAchievementStage, answer.record);
    return Reply{std::move(answer.messages), false};
  });
  commands_.add(kCmdWearTitle, [this](GameConnection& connection, const Bytes& message) {
    Reply reply = answer_wear_title(connection.titles, message);
    // Written after the answer, so it names the title worn once the message has been dealt with,
    // whether or not the message changed it.
    record_.write(stage::kDev, "title worn " + std::to_string(connection.titles.worn));
    return reply;
  });
  commands_.add(kCmdTutorialProgress, [this](GameConnection& connection, const Bytes& message) {
    TutorialAnswer answer = answer_tutorial_progress(connection.tutorial, message);
    record_.write(kTutorialStage, answer.record);
    return Reply{std::move(answer.messages), false};
  });
  commands_.add(kCmdFishAttempt, [this](GameConnection& connection, const Bytes& message) {
    // The round lives in the connection, so repeated attempts work on the same one. Position,
    // ground and time are handed in because the fishing code does not see the connection itself.
    FishingAnswer answer =
        answer_fish_attempt(connection.fishing, connection.bag, connection.object_id,
                            {connection.tile_x, connection.tile_y}, on_demo_ground(connection), message, now_ms_);
    record_.write(stage::kDev, answer.record);
    return Reply{std::move(answer.messages), false};
  });
  // One handler body serves all four commands and is not told which one it was added for, so
  // answer_fisherman has only the message to tell them apart.
  for (const std::uint16_t command :
       {kCmdFishermanData, kCmdFishermanBuy, kCmdFishermanSell, kCmdFishermanCombine}) {
    commands_.add(command, [this](GameConnection& connection, const Bytes& message) {
      FishermanAnswer answer = answer_fisherman(connection.bag, connection.fisherman, message);
      record_.write(stage::kNpc, answer.record);
      return Reply{std::move(answer.messages), false};
    });
  }
  // Only the bag is handed over, so a purchase cannot touch connection.mount, the mount that is
  // summoned.
  commands_.add(kCmdBuyMount, [this](GameConnection& connection, const Bytes& message) {
    StableAnswer answer = answer_buy_mount(connection.bag, message);
    record_.write(stage::kNpc, answer.record);
    return Reply{std::move(answer.messages), false};
  });
  // Makes a handler from a plain function on the bounty board, so the four commands differ only in
  // the function named. The returned handler copies the pointer, since the parameter ends with
  // this call.
  const auto bounty_route = [this](BountyAnswer (*answer)(BountyBoard&, const Bytes&)) {
    return [this, answer](GameConnection& connection, const Bytes& message) {
      BountyAnswer a = answer(connection.bounties, message);
      // An answer may leave its record empty to keep a request out of the stage record; its
      // messages are sent all the same.
      if (!a.record.empty()) record_.write(kBountyStage, a.record);
      return Reply{std::move(a.messages), false};
    };
  };
  // This function takes no message, so a small lambda fits it to the shape bounty_route expects.
  // It must capture nothing, as only such a lambda turns into a function pointer.
  commands_.add(kCmdWantedList, bounty_route([](BountyBoard& b, const Bytes&) { return answer_wanted_list(b); }));
  commands_.add(kCmdBountyBoard, bounty_route([](BountyBoard& b, const Bytes&) { return answer_bounty_board(b); }));
  commands_.add(kCmdPlaceBounty, bounty_route(&answer_place_bounty));
  commands_.add(kCmdCancelBounty, bounty_route(&answer_cancel_bounty));
  // The list of join commands comes from the event service, so a command added there gets its
  // route without a change here. The handler does not know its command and leaves telling the
  // events apart to the message.
  for (const std::uint16_t command : event_join_commands()) {
    commands_.add(command, [this](GameConnection& connection, const Bytes& message) {
      EventAnswer answer = answer_event_join(connection.events, message);
      record_.write(kEventStage, answer.record);
      return Reply{std::move(answer.messages), false};
    });
  }
  commands_.add(kCmdEventTeleport, [this](GameConnection& connection, const Bytes& message) {
    EventAnswer answer = answer_event_teleport(connection.events, message);
    record_.write(kEventStage, answer.record);
    Reply reply{std::move(answer.messages), false};
    // Null means the message names no destination, and the player stays put. The answer's messages
    // are already in the reply when the move gets to work on it.
    if (const DemoDestination* d = teleport_destination(message)) teleport_to(connection, *d, reply);
    return reply;
  });
  // The idle notice needs no answer; only its turns are recorded.
  commands_.add(kCmdIdleNotice, [this](GameConnection&, const Bytes& message) {
    // get_u32 gets a bare pointer and cannot check the length, so a short message has to be turned
    // away before the read at byte 11.
    if (message.size() < kIdleNoticeSize) {
      record_.write(stage::kIdle, "refused: " + std::to_string(message.size()) + " bytes");
      return Reply{};
    }
    record_.write(stage::kIdle, net::get_u32(message.data() + 11) != 0 ? "idle" : "active");
    return Reply{};
  });
  commands_.add(kCmdItemLabel, [this](GameConnection&, const Bytes& message) {
    if (message.size() < kCommandValuesSize) {
      record_.write(stage::kHover, "refused: " + std::to_string(message.size()) + " bytes");
      return Reply{};
    }
    // The wire values are read as unsigned and cast back to signed, so a tile of -1 is recorded as
    // -1 and not as 4294967295.
    record_.write(stage::kHover, "item at " + std::to_string(static_cast<std::int32_t>(net::get_u32(message.data() + 11))) +
                                     "," + std::to_string(static_cast<std::int32_t>(net::get_u32(message.data() + 15))) +
                                     " served");
    return Reply{};
  });
  commands_.add(kCmdTyping, [this](GameConnection&, const Bytes& message) {
    if (message.size() < kCommandValuesSize) {
      record_.write(stage::kTyping, "refused: " + std::to_string(message.size()) + " bytes");
      return Reply{};
    }
    record_.write(stage::kTyping, net::get_u32(message.data() + 11) != 0 ? "started" : "stopped");
    return Reply{};
  });
  commands_.add(kCmdHallOfFame, [this](GameConnection& connection, const Bytes&) {
    record_.write(kEventStage, "hall of fame");
    return Reply{{hall_of_fame_bytes(connection.character)}, false};
  });
  commands_.add(kCmdStatistics, [this](GameConnection& connection, const Bytes&) {
    record_.write(stage::kDev, "statistics");
    return Reply{{statistics_bytes(connection.sheet.level)}, false};
  });
  commands_.add(kCmdTitleLeaders, [this](GameConnection&, const Bytes&) {
    record_.write(stage::kDev, "title leaders");
    return Reply{{title_leaders_bytes()}, false};
  });
  // Makes a handler from a quest function, as bounty_route does for bounties. The giver's id is
  // looked up anew for each message, because it depends on the connection.
  const auto quest_route = [this](QuestAnswer (*answer)(QuestGiverState&, std::uint16_t, const Bytes&)) {
    return [this, answer](GameConnection& connection, const Bytes& message) {
      QuestAnswer a = answer(connection.quest_giver, quest_giver_id(connection), message);
      record_.write(kQuestStage, a.record);
      // The giver lists its own quest only; the log holds the officer's too.
      for (Bytes& m : a.messages) {
        // Bytes 4 and 5 hold the message id, so anything under 6 bytes is passed on unread. A
        // matching notice is replaced where it stands, which keeps the order of the messages, and
        // the log is built after the answer has run, so it shows the quests as they are now.
        if (m.size() >= 6 && net::get_u16(m.data() + 4) == kActiveQuestsNotice)
          m = quest_log_bytes(connection.quest_officer, connection.quest_giver);
      }
      return Reply{std::move(a.messages), false};
    };
  };
  commands_.add(kCmdAcceptQuest, quest_route(&answer_accept_quest));
  commands_.add(kCmdChooseReward, quest_route(&answer_choose_reward));
  // The talent service hands back a finished Reply without a record line, so a fixed one is
  // written first and says nothing of the outcome.
  commands_.add(kCmdClassTalent, [this](GameConnection& connection, const Bytes& message) {
    record_.write(stage::kDev, "talent request");
    return answer_talent_command(connection.talents, message);
  });
  // Here the command is captured, by value, because the message is not read: the captured number
  // alone tells accepting from cancelling.
  for (const std::uint16_t trial : {kCmdTrialAccept, kCmdTrialCancel}) {
    commands_.add(trial, [this, trial](GameConnection& connection, const Bytes&) {
      record_.write(stage::kDev, trial == kCmdTrialAccept ? "trial accepted" : "trial cancelled");
      return answer_trial_command(connection.talents, trial);
    });
  }
  commands_.add(kCmdLeaveObserver, [this](GameConnection& connection, const Bytes&) {
    Reply reply;
    // Ends the "/spec" stroll along with the watch, so the followed character is forgotten before
    // the watch's closing messages are put in the reply.
    connection.stroll = SpecStroll{};
    take_watch(connection, leave_observer(connection.arena.watch), reply);
    return reply;
  });
  commands_.add(kCmdTalentTree, [this](GameConnection& connection, const Bytes& message) {
    record_.write(stage::kDev, "talent tree request");
    return answer_tree_command(connection.tree_talents, message);
  });
  commands_.add(kCmdTalentUse, [this](GameConnection& connection, const Bytes&) {
    record_.write(stage::kDev, "talent used");
    return answer_talent_use(connection.talents);
  });
  commands_.add(kCmdQuestWindowClosed, [this](GameConnection& connection, const Bytes& message) {
    // The answer is used for its record alone; closing the window sends nothing back to the
    // client.
    record_.write(kQuestStage, answer_quest_window_closed(quest_giver_id(connection), message).record);
    return Reply{};
  });
  // Shared by the five officer commands. They capture this helper and no this, since writing the
  // record is all they need the service for.
  const auto officer_reply = [this](OfficerAnswer answer) {
    record_.write(kQuestStage, answer.record);
    return Reply{std::move(answer.messages), false};
  };
  // Talking is checked against the officer's own id, while the accept and claim commands below are
  // given the quest giver's id.
  commands_.add(kCmdTalkToOfficer, [officer_reply](GameConnection& connection, const Bytes& message) {
    return officer_reply(answer_officer_talk(connection.quest_officer, quest_officer_id(connection), message));
  });
  // Both quest states go in, here and in the next three commands, because the player's one quest
  // log is drawn from the two together.
  commands_.add(kCmdAcceptOffer, [officer_reply](GameConnection& connection, const Bytes& message) {
    return officer_reply(answer_accept_offer(connection.quest_officer, connection.quest_giver,
                                             quest_giver_id(connection), message));
  });
  commands_.add(kCmdAcceptBoardQuest, [officer_reply](GameConnection& connection, const Bytes& message) {
    return officer_reply(answer_accept_board_quest(connection.quest_officer, connection.quest_giver,
                                                   quest_giver_id(connection), message));
  });
  commands_.add(kCmdClaimReward, [officer_reply](GameConnection& connection, const Bytes& message) {
    return officer_reply(answer_claim_reward(connection.quest_officer, connection.quest_giver,
                                             quest_giver_id(connection), message));
  });
  // Takes no figure's id, so cancelling does not depend on who stands near the player.
  commands_.add(kCmdCancelQuest, [officer_reply](GameConnection& connection, const Bytes& message) {
    return officer_reply(answer_cancel_quest(connection.quest_officer, connection.quest_giver, message));
  });
  // The functions given here see the crusade state and the message, nothing else of the
  // connection. A command that needs more, such as kCmdRecruit at the end, has its route written
  // out.
  const auto crusade_route = [this](CrusadeAnswer (*answer)(DemoCrusade&, const Bytes&)) {
    return [this, answer](GameConnection& connection, const Bytes& message) {
      CrusadeAnswer a = answer(connection.crusade, message);
      if (!a.record.empty()) record_.write(kCrusadeStage, a.record);
      return Reply{std::move(a.messages), false};
    };
  };
  commands_.add(kCmdChooseDuty, crusade_route(&answer_choose_duty));
  commands_.add(kCmdCrusadeMapInfo, crusade_route(&answer_crusade_map_info));
  commands_.add(kCmdSetTeleportPoint, crusade_route(&answer_set_teleport_point));
  commands_.add(kCmdSetBuildSpot, crusade_route(&answer_set_build_spot));
  commands_.add(kCmdTeleport, crusade_route(&answer_teleport));
  commands_.add(kCmdFeedMount, [this](GameConnection& connection, const Bytes& message) {
    // A message too short to hold the food gives 0. The search below skips bag entries with id 0,
    // so such a message always counts as food not carried.
    const auto food = static_cast<std::int16_t>(message.size() >= 15 ? net::get_u32(message.data() + 11) : 0);
    const bool carried = std::any_of(connection.bag.begin(), connection.bag.end(),
                                     [food](const BagEntry& e) { return e.id != 0 && e.id == food; });
    MountAnswer a = answer_feed_mount(connection.mount, carried, message);
    record_.write(kMountStage, a.record);
    return Reply{std::move(a.messages), false};
  });
  // The tester menu of the world's game master.
  const auto gm_reply = [this](GmAnswer answer) {
    record_.write(kGmStage, answer.record);
    return Reply{std::move(answer.messages), false};
  };
  // The game master flag travels with the message; the route itself turns nobody away, so a
  // refusal has to come from the answering function.
  commands_.add(kCmdMapList, [gm_reply](GameConnection& connection, const Bytes& message) {
    return gm_reply(answer_map_list(connection.game_master, message));
  });
  commands_.add(kCmdTesterCommand, [this](GameConnection& connection, const Bytes& message) {
    // Two tests of a tile go along: the first asks for open ground nobody stands on, the second
    // only whether the tile lies inside the map. Both capture by reference, so they may be called
    // during this call but not stored.
    TesterAnswer answer = answer_tester_command(connection.game_master, connection.sheet, message,
                                                [&](Tile t) { return open_demo_ground(connection, t); },
                                                [&](Tile t) { return map_.inside(t.x, t.y); });
    record_.write(kGmStage, answer.record);
    Reply reply{std::move(answer.messages), false};
    // The move is optional and comes last: the command's record is already written, and its own
    // messages are in the reply before the teleport adds to it.
    if (answer.teleport) take_tester_teleport(connection, *answer.teleport, reply);
    return reply;
  });
  commands_.add(kCmdCreateItem, [gm_reply](GameConnection& connection, const Bytes& message) {
    return gm_reply(answer_create_item(connection.game_master, connection.bag, message));
  });
  // A search is given no bag, so unlike creating an item it cannot change what the player carries.
  commands_.add(kCmdItemSearch, [gm_reply](GameConnection& connection, const Bytes& message) {
    return gm_reply(answer_item_search(connection.game_master, message));
  });
  commands_.add(kCmdRecruit, [this](GameConnection& connection, const Bytes& message) {
    // Needs a third argument that crusade_route has no room for: the builder, worked out from the
    // connection and the demo map at the time of the message.
    CrusadeAnswer a = answer_build_or_recruit(connection.crusade, crusade_builder(connection, map_), message);
    if (!a.record.empty()) record_.write(kCrusadeStage, a.record);
    return Reply{std::move(a.messages), false};
  });
}


}  // namespace qm::dev_world
