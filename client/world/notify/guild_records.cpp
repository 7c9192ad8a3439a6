// The guild record and the lists of the guild window as the server sends
// them: each list is zeroed, refilled within its cap and counted last.
#include <algorithm>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/guild/guild_state.h"
#include "client/world/notify/guild_notices.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// Entry i of a list starts at 10 + i times its entry size, so roster entry 2 starts at 10 + 2 * 52
// = 114. The bytes before 10 hold the counts.
constexpr std::size_t kListStart = 10;
constexpr std::size_t kRosterEntry = 52;
constexpr std::size_t kWarehouseSlot = 92;
// An entry size is the distance between entries and may be more than the fields read. A join
// request uses 33 of its 34 bytes, a bank log entry 66 of 68. Summing the field widths instead
// would shift the entries after the first.
constexpr std::size_t kJoinRequestEntry = 34;
constexpr std::size_t kSearchEntry = 41;
constexpr std::size_t kBankLogEntry = 68;
constexpr std::size_t kJoinLogEntry = 42;
constexpr std::size_t kDonorEntry = 28;
// Record i starts at 82 + i * 26. Records 0 to 4 would fill bytes 82 to 211, right up to the
// leader look word read at 212.
constexpr std::size_t kWarHistoryStart = 82;
constexpr std::size_t kWarHistoryEntry = 26;
constexpr int kWarChallengeWindow = 59;

// The text of the field at `at`, `width` bytes wide, into `field`.
template <std::size_t N>
void read_text(GuildText<N>& field, const NotifyReader& m, std::size_t at, std::size_t width) {
  // `width` is the field's size in the message and N the size of the destination, so the two may
  // differ.
  set_guild_text(field, m.text(at, width));
}

// An unsigned count byte, cut to the list's size.
std::size_t capped(std::uint8_t count, std::size_t cap) {
  return std::min<std::size_t>(count, cap);
}

// A signed count: kept as received when 0 or less (an empty list), else cut.
std::int32_t signed_count(std::int16_t count, std::size_t cap) {
  // The sign is tested before the conversion to size_t. A count of -1 passed straight to std::min
  // would turn into a huge unsigned number and come out as the full cap.
  return count <= 0 ? count : static_cast<std::int32_t>(std::min<std::size_t>(count, cap));
}

// Gives the loops an unsigned bound: a negative count becomes 0 instead of wrapping to a huge
// number of entries.
std::size_t entries_of(std::int32_t count) { return count > 0 ? static_cast<std::size_t>(count) : 0; }

}  // namespace

namespace guild_notices {

// Reads fixed offsets up to byte 346 and so expects a whole record of kGuildRecordSize bytes. The
// window's state is filled first, then the few values that the rest of the client reads from CGame
// are copied over.
void on_guild_record(CGame& game, GuildState& state, const NotifyReader& m) {
  read_text(state.name, m, 6, 21);
  read_text(state.founder, m, 27, 11);
  read_text(state.city, m, 38, 16);
  state.own_rank = m.u8(54);
  state.member_count = m.u16(55);
  state.member_max = m.u16(57);
  state.gold = m.i32(60);
  state.majestics = m.i32(64);
  state.contribution = m.i32(68);
  state.eks = m.i32(72);
  state.war_wins = m.i16(76);
  state.war_losses = m.i16(78);
  state.war_history = {};
  for (std::size_t i = 0; i < kGuildWarHistory; ++i) {
    const std::size_t at = kWarHistoryStart + i * kWarHistoryEntry;
    GuildWarHistoryEntry& entry = state.war_history[i];
    read_text(entry.opponent, m, at, 21);
    entry.own_score = m.u16(at + 21);
    entry.enemy_score = m.u16(at + 23);
    entry.won = m.u8(at + 25);
  }
  // The loop above fills each history slot whatever the server counted. This count, cut to the
  // array's size, tells readers how many of them are meaningful.
  state.war_history_count = static_cast<std::int32_t>(std::min<std::size_t>(m.u8(80), kGuildWarHistory));
  state.leader_look_kind = m.i16(212);
  // The destination array sets how many bytes are copied, so changing its size also changes what
  // is read from the message.
  m.copy(214, state.leader_look.data(), state.leader_look.size());
  read_text(state.motd, m, 282, 38);
  state.level = m.i16(320);
  state.exp = m.i32(322);
  state.exp_next = m.i32(326);
  state.icon = m.u8(330);
  // The levels are 16-bit words, so upgrade 2 is read at 332 + 4 = 336. The array's size sets how
  // many are read.
  for (std::size_t i = 0; i < state.upgrade_levels.size(); ++i) {
    state.upgrade_levels[i] = m.u16(332 + i * 2);
  }
  state.recruitment_open = m.u8(343);
  state.captains_in_use = m.u8(344);
  state.raid_masters_in_use = m.u8(345);
  state.hunt_masters_in_use = m.u8(346);
  // Set once the fields above are filled. Losing the membership in GuildState::on_member_event
  // sets it back to 0.
  state.info_loaded = 1;

  // on_member_event quotes this copy of the name when the player is removed from the guild.
  set_guild_text(game.guild_name, guild_field_text(state.name));
  // Byte 54 is read a second time, now as signed, because guild_rank uses -1 for a player without
  // a guild.
  game.guild_rank = m.i8(54);
  game.guild_mark = state.icon;
  // The role bits go to CGame alone; this function keeps no copy of them in the guild state.
  game.guild_role_bits = m.u8(342);
}

void on_roster(GuildState& state, const NotifyReader& m) {
  state.members = {};
  const std::size_t count = capped(m.u8(6), kGuildRosterSize);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kListStart + i * kRosterEntry;
    GuildMember& member = state.members[i];
    read_text(member.name, m, at, 11);
    member.rank = m.u8(at + 11);
    member.extra_word = m.u16(at + 12);
    // Any nonzero byte becomes 1, here and for the two role flags below, so readers can compare
    // with 1.
    member.online = m.u8(at + 14) != 0 ? 1 : 0;
    member.joined_at = m.i32(at + 16);
    member.last_seen_at = m.i32(at + 20);
    member.donated = m.i32(at + 24);
    member.war_kills = m.u16(at + 28);
    member.raid_master = m.u8(at + 30) != 0 ? 1 : 0;
    member.hunt_master = m.u8(at + 31) != 0 ? 1 : 0;
    read_text(member.map, m, at + 32, 16);
    member.summon_cooldown_s = m.u16(at + 48);
  }
  state.members_listed = static_cast<std::int32_t>(count);
}

// The vault comes as a fixed grid without a count: slot i of the message is slot i of the state,
// and gaps stay where they are. Slot 3, for example, is read at 10 + 3 * 92 = 286.
void on_vault(GuildState& state, const NotifyReader& m) {
  state.vault = {};
  state.withdrawals_today = m.u8(7);
  std::int32_t present = 0;
  for (std::size_t i = 0; i < kGuildWarehouseSlots; ++i) {
    const std::size_t at = kListStart + i * kWarehouseSlot;
    GuildVaultSlot& slot = state.vault[i];
    // The first byte of a slot is also the first character of its item name, so 0 means an empty
    // slot. It is skipped and stays zeroed from the reset above.
    if (m.u8(at) == 0) continue;
    slot.occupied = 1;
    ++present;
    read_text(slot.item_name, m, at, 42);
    slot.amount = m.i32(at + 42);
    slot.value_a = m.i32(at + 46);
    slot.colour = m.u8(at + 50);
    slot.display_id = m.u16(at + 51);
    slot.value_b = m.u16(at + 53);
    read_text(slot.added_by, m, at + 55, 11);
    slot.item_id = m.u16(at + 66);
    slot.durability = m.u16(at + 68);
    slot.added_at = static_cast<std::int64_t>(m.u64(at + 70));
    m.copy(at + 78, slot.attributes.data(), slot.attributes.size());
    for (std::size_t v = 0; v < slot.instance_words.size(); ++v) {
      slot.instance_words[v] = m.u16(at + 86 + v * 2);
    }
  }
  // This is the number of occupied slots, not the end of the used range. With slots 0 and 5 filled
  // it is 2, so a reader has to test `occupied` rather than stop at the count.
  state.vault_count = present;
}

void on_join_requests(GuildState& state, const NotifyReader& m) {
  state.join_requests = {};
  const std::size_t count = capped(m.u8(6), kGuildJoinRequests);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kListStart + i * kJoinRequestEntry;
    GuildJoinRequest& entry = state.join_requests[i];
    read_text(entry.name, m, at, 11);
    entry.level = m.u16(at + 11);
    read_text(entry.requested, m, at + 13, 20);
  }
  state.join_request_count = static_cast<std::int32_t>(count);
}

// The level is a single byte here, while the player's own guild record carries it as a 16-bit
// word.
void on_guild_list(GuildState& state, const NotifyReader& m) {
  state.guild_list = {};
  const std::size_t count = capped(m.u8(6), kGuildSearchResults);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kListStart + i * kSearchEntry;
    GuildListEntry& entry = state.guild_list[i];
    read_text(entry.name, m, at, 21);
    entry.members = m.u16(at + 21);
    read_text(entry.city, m, at + 23, 16);
    entry.level = m.u8(at + 39);
    entry.icon = m.u8(at + 40);
  }
  state.guild_list_count = static_cast<std::int32_t>(count);
}

void on_bank_log(GuildState& state, const NotifyReader& m) {
  state.bank_log = {};
  // The log counts are signed words, unlike the byte counts of the roster and the join requests,
  // and may be 0 or less.
  const std::int32_t count = signed_count(m.i16(6), kGuildBankLogSize);
  for (std::size_t i = 0; i < entries_of(count); ++i) {
    const std::size_t at = kListStart + i * kBankLogEntry;
    GuildBankLogEntry& entry = state.bank_log[i];
    read_text(entry.player, m, at, 11);
    entry.withdrawal = m.u8(at + 11);
    read_text(entry.item, m, at + 12, 42);
    entry.value = m.u32(at + 54);
    entry.time = static_cast<std::int64_t>(m.u64(at + 58));
  }
  // May be negative, since signed_count keeps such values; readers have to treat anything up to 0
  // as an empty log.
  state.bank_log_count = count;
}

void on_join_log(GuildState& state, const NotifyReader& m) {
  state.join_log = {};
  const std::int32_t count = signed_count(m.i16(6), kGuildJoinLogSize);
  for (std::size_t i = 0; i < entries_of(count); ++i) {
    const std::size_t at = kListStart + i * kJoinLogEntry;
    GuildJoinLogEntry& entry = state.join_log[i];
    read_text(entry.player, m, at, 11);
    read_text(entry.accepted_by, m, at + 11, 11);
    // The date arrives as finished text and is kept that way, whereas the bank log carries its
    // time as a 64-bit number.
    read_text(entry.date, m, at + 22, 20);
  }
  state.join_log_count = count;
}

void on_top_donors(GuildState& state, const NotifyReader& m) {
  state.top_donors = {};
  const std::int32_t count = signed_count(m.i16(6), kGuildTopDonors);
  for (std::size_t i = 0; i < entries_of(count); ++i) {
    const std::size_t at = kListStart + i * kDonorEntry;
    GuildDonor& entry = state.top_donors[i];
    read_text(entry.name, m, at, 11);
    // The name takes bytes 0 to 10 of the entry and gold starts at 12; byte 11 is not read.
    entry.gold = m.i32(at + 12);
    entry.majestics = m.i32(at + 16);
    entry.contribution = m.i32(at + 20);
    entry.eks = m.i32(at + 24);
  }
  state.top_donor_count = count;
}

// Fills the war fields of the state first and copies them from there to CGame, so both hold the
// same flag, enemy and kills.
void on_war_status(CGame& game, GuildState& state, const NotifyReader& m) {
  read_text(state.war_own_guild, m, 6, 21);
  read_text(state.war_enemy_guild, m, 27, 21);
  state.war_own_kills = m.i16(48);
  state.war_enemy_kills = m.i16(50);
  state.war_extra = m.i32(52);
  state.war_active = m.u8(56) != 0 ? 1 : 0;
  // The local time of arrival, cut to 32 bits. It wraps after about 49.7 days, so an age has to be
  // computed as an unsigned 32-bit difference.
  state.war_updated_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  game.guild_war = state.war_active;
  game.enemy_guild = state.war_enemy_guild;
  game.guild_own_kills = state.war_own_kills;
  game.guild_enemy_kills = state.war_enemy_kills;
  game.guild_kills_to_win = state.war_extra;
}

// The state keeps the final kills from the message while the running war in CGame is reset to
// zero. The guild names in the state stay as the last war status left them.
void on_war_ended(CGame& game, GuildState& state, const NotifyReader& m) {
  state.war_active = 0;
  state.war_own_kills = m.i16(48);
  state.war_enemy_kills = m.i16(50);
  game.guild_war = 0;
  game.enemy_guild.fill('\0');
  game.guild_own_kills = 0;
  game.guild_enemy_kills = 0;
  game.guild_kills_to_win = 0;
}

void on_war_challenge(GuildState& state, const NotifyReader& m) {
  // The challenge is recorded before the screen is looked up, so it stays pending even when there
  // is no dialog manager to open the window.
  state.war_challenge.pending = 1;
  read_text(state.war_challenge.guild, m, 6, 21);
  read_text(state.war_challenge.declared_by, m, 27, 11);
  Screen_OnGame* screen = get_game_screen();
  if (screen != nullptr && screen->dialogs() != nullptr) {
    screen->dialogs()->enable_dialog(kWarChallengeWindow, 0, 0, 0, nullptr);
  }
}

// Only records the summon as pending with its sender and map; unlike a war challenge, it opens no
// window here.
void on_summon(GuildState& state, const NotifyReader& m) {
  state.summon.pending = 1;
  read_text(state.summon.summoner, m, 6, 11);
  read_text(state.summon.map, m, 17, 16);
}

void on_founder_status(GuildState& state, const NotifyReader& m) {
  const std::string name = m.text(6, 11);
  if (name.empty()) return;
  const auto known = state.founder_status.find(name);
  // A known candidate is updated even when the table is full; the limit holds back new names only.
  // A message without a name changes nothing.
  if (known != state.founder_status.end()) {
    known->second = m.u8(17);
  } else if (state.founder_status.size() < kGuildCandidateLimit) {
    state.founder_status.emplace(name, m.u8(17));
  }
}

}  // namespace guild_notices
