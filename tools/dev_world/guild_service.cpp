// The guild service's replies, written at the offsets the client's guild
// notice readers take them from. Only a vault deposit touches the bag: a
// donation grows the pool without taking the player's gold, a withdrawal
// gives nothing back, and a summon's fee is never charged.
#include "tools/dev_world/guild_service.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

#include "client/net/messages.h"
#include "common/message_reader.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/guild_roster_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;
using qm::common::MessageReader;
using qm::test::MessageBuilder;
using guild_roster::field_text;
using guild_roster::result;
using guild_roster::result_reply;

// Request sub-types; each is answered under the next sub-code.
constexpr std::uint16_t kCreate = 1;
// Replies go out under the request's sub-code plus one, so disband (3) is answered under 4. The
// handlers pass these constants to result() or write `+ 1` themselves, which ties a reply's
// sub-code to the value here.
constexpr std::uint16_t kDisband = 3;
constexpr std::uint16_t kLeave = 5;
constexpr std::uint16_t kAnswerInvitation = 9;
constexpr std::uint16_t kJoinRequest = 15;
constexpr std::uint16_t kSearch = 35;
constexpr std::uint16_t kAcceptWar = 41;
constexpr std::uint16_t kDeclineWar = 43;
constexpr std::uint16_t kAcceptSummon = 73;
constexpr std::uint16_t kDeclineSummon = 74;
constexpr std::uint16_t kListMembers = 23;
constexpr std::uint16_t kInfo = 25;
constexpr std::uint16_t kDonate = 27;
constexpr std::uint16_t kListVault = 29;
constexpr std::uint16_t kDeposit = 31;
constexpr std::uint16_t kWithdraw = 33;
constexpr std::uint16_t kDeclareWar = 37;
constexpr std::uint16_t kBankLog = 54;
constexpr std::uint16_t kUploadLogo = 58;
constexpr std::uint16_t kCancelWar = 76;
constexpr std::uint16_t kSetMotd = 52;
constexpr std::uint16_t kSetIcon = 56;
constexpr std::uint16_t kBuyUpgrade = 61;
constexpr std::uint16_t kSetRecruitment = 65;
constexpr std::uint16_t kInviteFounder = 78;

// Pairs a request sub-type with the fewest bytes it may have. answer_guild_message checks this
// before any handler runs, so handlers read their offsets without checking again. A donation, for
// example, reads an i32 at 10 and so needs 14 bytes. A handler that starts reading further on
// needs its entry raised too.
struct RequestSize {
  std::uint16_t type;
  std::size_t bytes;
};
// The sizes the client sends; anything shorter lacks a field.
constexpr RequestSize kRequestSizes[] = {
    {kCreate, 30}, {kDisband, 6},    {kLeave, 6},   {kListMembers, 6}, {kInfo, 6},             {kDonate, 14},
    {kListVault, 6}, {kSetMotd, 44}, {kSetIcon, 7}, {kBuyUpgrade, 10}, {kSetRecruitment, 10}, {kInviteFounder, 18},
    {kAnswerInvitation, 30}, {kJoinRequest, 30}, {kSearch, 30}, {kAcceptWar, 30}, {kDeclineWar, 30},
    {kAcceptSummon, 6}, {kDeclineSummon, 6}, {kWithdraw, 10},
    // Rank, kick, the join requests and their log, role, leadership, donors
    // and summon, which the roster answers.
    {11, 20}, {13, 18}, {17, 6}, {19, 18}, {21, 18}, {49, 6}, {63, 21}, {67, 20}, {69, 6}, {71, 20},
    // The logo's length field; its image is checked against that length.
    {kDeposit, 14}, {kDeclareWar, 30}, {kBankLog, 6}, {kUploadLogo, 8}, {kCancelWar, 6},
};

// Results the client tells apart.
constexpr std::uint8_t kDone = 0;
constexpr std::uint8_t kRefused = 1;
constexpr std::uint8_t kNoResources = 2;
constexpr std::uint8_t kAlreadyInGuild = 5;
constexpr std::uint8_t kGuildNotFound = 7;
constexpr std::uint8_t kNotAllowed = 10;
// Founder candidates: a demo character accepts at once; nobody else can.
constexpr std::uint8_t kFounderAccepted = 0;
constexpr std::uint8_t kFounderUnknown = 1;
// A preset icon request cannot pick the custom logo.
constexpr std::uint8_t kCustomLogoIcon = 255;

// Field widths count a closing zero: field_text cuts to one less than the width, so a guild name
// holds 20 characters and a character name 10. The `substr(0, kCharacterField - 1)` calls keep the
// same limit for names that come from the accounts.
constexpr std::size_t kNameField = guild_roster::kNameField;
constexpr std::size_t kCharacterField = guild_roster::kCharacterField;
constexpr std::size_t kCityField = 16;
// Leaves 37 characters of text. kSetMotd's smallest request, 44 bytes, is the 6 bytes before the
// text plus this width.
constexpr std::size_t kMotdField = 38;

// The guild info reply (26); shorter than kInfoSize means no guild.
constexpr std::size_t kInfoSize = 348;
// The six bytes before the body and one status byte at 6.
constexpr std::size_t kNoGuildSize = 7;
// The offsets follow from the widths before them: the guild name takes 21 bytes from 6 and ends at
// 27, the founder 11 bytes and ends at 38, the city 16 bytes and ends at 54. Changing one width
// would move what follows away from where the client reads it.
constexpr std::size_t kFounderAt = 27;
constexpr std::size_t kCityAt = 38;
constexpr std::size_t kOwnRankAt = 54;
constexpr std::size_t kMemberCountAt = 55;
constexpr std::size_t kMemberLimitAt = 57;
constexpr std::size_t kPoolAt = 60;
constexpr std::size_t kWarWinsAt = 76;
constexpr std::size_t kWarLossesAt = 78;
constexpr std::size_t kWarHistoryCountAt = 80;
// Entries of 26 bytes from here reach kLookKindAt (212) after five, so a sixth past war would
// overwrite the leader's look.
constexpr std::size_t kWarHistoryAt = 82;
constexpr std::size_t kWarHistoryEntry = 26;
constexpr std::size_t kLookKindAt = 212;
constexpr std::size_t kLookAt = 214;
constexpr std::size_t kMotdAt = 282;
constexpr std::size_t kLevelAt = 320;
constexpr std::size_t kExperienceAt = 322;
constexpr std::size_t kExperienceNextAt = 326;
constexpr std::size_t kIconAt = 330;
constexpr std::size_t kUpgradesAt = 332;
constexpr std::size_t kRoleBitsAt = 342;
constexpr std::size_t kRecruitingAt = 343;
constexpr std::size_t kCaptainsInUseAt = 344;
constexpr std::size_t kRaidMastersInUseAt = 345;
constexpr std::size_t kHuntMastersInUseAt = 346;

// The leader's look: eight entries of item id and display id; a display id
// of -1 wears nothing there.
constexpr std::size_t kLookEntriesAt = kLookAt + 28;
constexpr std::size_t kLookEntries = 8;
constexpr std::size_t kLookEntryBytes = 4;
constexpr std::int16_t kNothingWorn = -1;

// Shared by the member-independent list replies below: entry i starts at 10 plus i times the entry
// size, with counts or totals written in the bytes before it.
constexpr std::size_t kListStart = 10;

// The vault reply (30): the withdrawals made today, then 100 slots of 92
// bytes, each empty while its first byte is 0.
constexpr std::size_t kVaultSlots = 100;
constexpr std::size_t kVaultSlot = 92;

using guild_roster::kCaptain;
using guild_roster::kLeader;
using guild_roster::kMember;

// What a new demo guild holds.
constexpr std::array<std::int32_t, kGuildCurrencies> kStartingPool = {25000, 120, 300, 8};
// The Warehouse at level 2 gives the vault 50 slots.
constexpr std::array<std::uint16_t, kGuildUpgrades> kStartingUpgrades = {2, 1, 1, 0, 0};
// 35 characters, which fits the 37 that kMotdField leaves for text.
constexpr std::string_view kStartingMotd = "Welcome! Hunt together, share loot.";
constexpr std::uint16_t kMemberLimit = 128;
constexpr std::int16_t kLevel = 3;
constexpr std::int32_t kExperience = 350;
constexpr std::int32_t kExperienceNext = 1000;

// One finished war as the info reply shows it. The wins and losses there are counted from `won`,
// not stored apart.
struct PastWar {
  std::string_view enemy;
  std::uint16_t own_kills;
  std::uint16_t enemy_kills;
  bool won;
};
constexpr PastWar kPastWars[] = {{"Ashen Oath", 12, 7, true}, {"Red Lanterns", 4, 9, false}};

// The other guilds: twelve, so the search list scrolls; one without an
// emblem, the rest with emblems of the demo sheet's 24.
struct OtherGuild {
  // `name` and `city` are written into fields of 21 and 16 bytes, so they should stay within 20
  // and 15 characters. `name` is also the key that other_guild looks up, without regard to case.
  std::string_view name;
  std::uint16_t members;
  std::string_view city;
  std::uint8_t level;
  std::uint8_t icon;
};
constexpr OtherGuild kOtherGuilds[] = {
    {"Silver Hawks", 34, "Vuzariv", 6, 3},   {"Ashen Oath", 61, "Zazuvi", 9, 7},
    {"Red Lanterns", 18, "Vuzariv", 4, 12},  {"Iron Vow", 97, "Zazuvi", 14, 1},
    {"Moss Wardens", 8, "Vuzariv", 2, 0},    {"Dune Riders", 45, "Zazuvi", 7, 18},
    {"Night Bell", 23, "Vuzariv", 5, 5},     {"Gilded Keys", 128, "Zazuvi", 20, 24},
    {"Frost Hollow", 12, "Vuzariv", 3, 9},   {"Amber Court", 76, "Zazuvi", 11, 15},
    {"Quiet Blades", 5, "Vuzariv", 1, 21},   {"Stone Choir", 52, "Zazuvi", 8, 2},
};
// Adding or removing a guild above also needs kDemoGuildCount changed, or the build stops here.
static_assert(std::size(kOtherGuilds) == kDemoGuildCount);
// The guild list reply (36): a count, then 41-byte entries from 10.
constexpr std::size_t kGuildEntry = 41;
// Who invites, summons and challenges: the guild the lines name.
constexpr std::size_t kInvitingGuild = 0;
// An index into kOtherGuilds, as is kInvitingGuild: 2 is Red Lanterns and 0 is Silver Hawks.
// Reordering that table changes who challenges and who invites.
constexpr std::size_t kChallengingGuild = 2;
constexpr std::size_t kNoticeSize = 40;
constexpr std::string_view kStandInSender = "Warden";
// The war an accepted challenge starts.
constexpr std::size_t kWarSize = 57;
constexpr std::int32_t kKillsToWin = 20;

// Tests bytes, not characters: control codes below 0x20 and 0x7F fail, while bytes from 0x80 up
// pass. Taking them as unsigned char matters, since a signed char would make those high bytes
// negative and fail them. Empty text passes, so a caller that needs a name must test for that
// itself, as answer_create does.
bool printable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c != 0x7F; });
}

// The vault log (55): 68-byte lines from 10; the withdrawals' bag and the
// mark image (60) that confirms an uploaded logo.
constexpr std::size_t kBankLogEntry = 68;
// One byte past the list's start, so an empty vault log is still sent as 11 bytes.
constexpr std::size_t kEmptyListSize = kListStart + 1;
constexpr std::uint16_t kMarkImage = 60;
// Follows the guild name, which takes 21 bytes from 6; the two-byte length then puts the image at
// 29.
constexpr std::size_t kMarkLengthAt = 27;
constexpr std::size_t kMarkImageAt = 29;
constexpr std::size_t kLogoAt = 8;
// The vault log's item text, as the vault's names are cut.
constexpr std::size_t kVaultItemText = 41;
// The bag notices a deposit sends: the slot used up, or its count changed.
constexpr std::uint16_t kUsedUp = 2848;
constexpr std::uint16_t kCountChanged = 2853;
// Bounds the slot number taken from a deposit request, a byte that can reach 255, before it
// indexes the bag.
constexpr std::size_t kBagSlots = 50;
// Vault slots per Warehouse level, up to the whole vault at level 5.
constexpr std::size_t kVaultSlotsPerLevel = 25;

// Declared early because declare_war needs it before its definition further down.
const OtherGuild* other_guild(std::string_view name);

// How many slots, counted from 0, a deposit may fill. The Warehouse is upgrade 0: level 2 gives 2
// * 25 = 50 slots, level 5 gives 100, and a higher level still gives 100. Slots past the capacity
// are still listed and can still be withdrawn from.
std::size_t vault_capacity(const DemoGuild& guild) {
  const std::size_t level = guild.upgrades[0];
  return std::min(level * kVaultSlotsPerLevel, kVaultSlots);
}

// Counts the members for whom `holds` is true and adds the player when `own` is set, because
// guild.members leaves the player out. The total is capped at 255 to fit its single byte. `holds`
// is a plain function pointer, so the lambdas passed in cannot capture anything.
std::uint8_t count_of(const DemoGuild& guild, bool own, bool (*holds)(const DemoGuildMember&)) {
  const auto others = std::count_if(guild.members.begin(), guild.members.end(), holds);
  return static_cast<std::uint8_t>(std::min<std::ptrdiff_t>(others + (own ? 1 : 0), 255));
}

Bytes info_reply(const DemoGuild& guild, const GuildAsker& asker) {
  MessageBuilder m(kGuildReplyId, kInfo + 1);
  m.text(6, guild.name, kNameField).text(kFounderAt, guild.founder, kCharacterField);
  m.text(kCityAt, kDemoMapKey, kCityField).u8(kOwnRankAt, guild.own_rank);
  // The player is not in guild.members, hence the one added; the sum is then held to the cap
  // before it is narrowed to 16 bits.
  const std::size_t members = std::min(guild.members.size() + 1, kGuildMemberCap);
  m.i16(kMemberCountAt, static_cast<std::int16_t>(members)).i16(kMemberLimitAt, kMemberLimit);
  // Four currencies of 4 bytes run from 60 to 76, right up to the war wins. A fifth would
  // overwrite them.
  for (std::size_t i = 0; i < kGuildCurrencies; ++i) m.i32(kPoolAt + 4 * i, guild.pool[i]);
  std::int16_t wins = 0;
  for (std::size_t i = 0; i < std::size(kPastWars); ++i) {
    const PastWar& war = kPastWars[i];
    const std::size_t at = kWarHistoryAt + i * kWarHistoryEntry;
    m.text(at, std::string(war.enemy), kNameField).u16(at + 21, war.own_kills).u16(at + 23, war.enemy_kills);
    m.u8(at + 25, war.won ? 1 : 0);
    wins = static_cast<std::int16_t>(wins + (war.won ? 1 : 0));
  }
  // Losses are whatever is not a win: with the two wars above, one win leaves 2 - 1 = 1 loss.
  m.i16(kWarWinsAt, wins).i16(kWarLossesAt, static_cast<std::int16_t>(std::size(kPastWars) - wins));
  m.u8(kWarHistoryCountAt, static_cast<std::uint8_t>(std::size(kPastWars)));
  m.u16(kLookKindAt, asker.player_type);
  for (std::size_t entry = 0; entry < kLookEntries; ++entry) {
    // Only the display id, the second half of each entry, is set. Without this loop the entries
    // would not carry the -1 that means nothing is worn.
    m.i16(kLookEntriesAt + entry * kLookEntryBytes + 2, kNothingWorn);
  }
  m.text(kMotdAt, guild.motd, kMotdField);
  m.i16(kLevelAt, kLevel).i32(kExperienceAt, kExperience).i32(kExperienceNextAt, kExperienceNext);
  m.u8(kIconAt, guild.icon);
  for (std::size_t i = 0; i < kGuildUpgrades; ++i) m.u16(kUpgradesAt + 2 * i, guild.upgrades[i]);
  // Bit 0 is the raid master role and bit 1 the hunt master role, so a player with both sends 3.
  const std::uint8_t roles = (guild.own_raid_master ? 1 : 0) | (guild.own_hunt_master ? 2 : 0);
  m.u8(kRoleBitsAt, roles).u8(kRecruitingAt, guild.recruiting ? 1 : 0);
  m.u8(kCaptainsInUseAt,
       count_of(guild, guild.own_rank == kCaptain, [](const DemoGuildMember& l) { return l.rank == kCaptain; }));
  m.u8(kRaidMastersInUseAt, count_of(guild, guild.own_raid_master, [](const DemoGuildMember& l) { return l.raid_master; }));
  m.u8(kHuntMastersInUseAt, count_of(guild, guild.own_hunt_master, [](const DemoGuildMember& l) { return l.hunt_master; }));
  // Sets the full 348 bytes even though the last field written is at 346, since the client takes a
  // shorter reply to mean there is no guild.
  return m.length(kInfoSize).bytes();
}

// What the members left in the vault, in slots 0, 1, 2 and 5.
std::vector<DemoVaultItem> demo_vault(const std::string& founder, std::uint32_t now) {
  // Makes the slots first, each with the default item, so the assignments below fill places by
  // index and the gaps at 3 and 4 stay free for deposits.
  std::vector<DemoVaultItem> vault(kDemoVaultSlots);
  vault[0] = {kDemoSword, 1, 700, "Bram", now - 3 * 86400};
  vault[1] = {kDemoPotion, 12, 0, "Cora", now - 7200};
  vault[2] = {kDemoRing, 1, 0, founder, now - 600};
  // With no depositor this item gets no line in the vault log; seat_bank_log skips it.
  vault[5] = {kDemoShield, 1, 450, "", 0};
  return vault;
}

// Writes the vault by position: item i goes to 10 + i * 92, so slot 5 starts at 470. Empty slots
// are skipped without moving the later ones up, which keeps the slot numbers the client sends back
// in step with guild.vault. The reply has the same size however few items there are: 10 + 100 * 92
// = 9210 bytes.
Bytes vault_reply(const DemoGuild& guild) {
  MessageBuilder m(kGuildReplyId, kListVault + 1);
  m.u8(7, guild.withdrawals_today);
  for (std::size_t i = 0; i < std::min(guild.vault.size(), kVaultSlots); ++i) {
    const DemoVaultItem& item = guild.vault[i];
    if (item.item == 0) continue;
    const std::size_t at = kListStart + i * kVaultSlot;
    m.text(at, demo_item_terms(item.item).name, 42).i32(at + 42, item.amount).i16(at + 51, item.item);
    m.text(at + 55, item.depositor, kCharacterField).i16(at + 66, item.item).i16(at + 68, item.durability);
    m.u64(at + 70, item.added_at);
  }
  return m.length(kListStart + kVaultSlots * kVaultSlot).bytes();
}

// Keeps the log newest first by inserting at the front, so the cut at kGuildLogCap drops the
// oldest line from the back. bank_log_reply sends the lines in this order without sorting.
void log_bank(DemoGuild& guild, DemoBankLogLine line) {
  guild.bank_log.insert(guild.bank_log.begin(), std::move(line));
  if (guild.bank_log.size() > kGuildLogCap) guild.bank_log.resize(kGuildLogCap);
}

// Cuts to 41 characters, which with the closing zero fills the 42-byte item field in
// bank_log_reply.
std::string item_name(std::int16_t item) { return demo_item_terms(item).name.substr(0, kVaultItemText); }

// The vault's demo items as the log tells of their deposits, newest first.
void seat_bank_log(DemoGuild& guild) {
  // Rebuilds the log from the vault, so it must run after guild.vault is filled. log_bank puts
  // later slots in front whatever their age; the sort below then orders them by time. For the demo
  // vault that gives the ring (600 seconds old), the potions (7200), then the sword (three days).
  guild.bank_log.clear();
  for (const DemoVaultItem& item : guild.vault) {
    if (item.item != 0 && !item.depositor.empty()) {
      log_bank(guild, {item.depositor, false, item_name(item.item), item.amount, item.added_at});
    }
  }
  std::stable_sort(guild.bank_log.begin(), guild.bank_log.end(),
                   [](const DemoBankLogLine& a, const DemoBankLogLine& b) { return a.time > b.time; });
}

// Empties a vault slot and logs it under the player's name. The answer carries no message, only a
// record, on success as well as on refusal, so the client sees the change when it next asks for
// the vault or its log.
GuildAnswer withdraw(DemoGuild& guild, const GuildAsker& asker, const MessageReader& request) {
  const std::size_t slot = request.u8(6);
  if (!guild.exists) return {{}, "withdraw: no guild"};
  // The range test must come first: the slot is a byte from the request and may lie past the end
  // of the vault.
  if (slot >= guild.vault.size() || guild.vault[slot].item == 0) return {{}, "withdraw slot " + std::to_string(slot) + " empty"};
  // A copy, since the slot is cleared below while the log line needs the item's name and amount.
  const DemoVaultItem taken = guild.vault[slot];
  log_bank(guild, {asker.name.substr(0, kCharacterField - 1), true, item_name(taken.item), taken.amount, asker.now_seconds});
  guild.vault[slot] = DemoVaultItem{};
  // Stops at 255 because vault_reply sends the number in one byte; wrapping would show 0
  // withdrawals.
  if (guild.withdrawals_today < 255) ++guild.withdrawals_today;
  return {{}, "withdraw slot " + std::to_string(slot)};
}

// The whole item, or part of a stack, leaves the bag for the first free slot
// the Warehouse level opens.
GuildAnswer deposit(DemoGuild& guild, const GuildAsker& asker, const MessageReader& request) {
  // The checks run from guild to rank to bag slot to free vault slot, and each refusal returns
  // before the bag or the vault's items change. On success the vault slot is filled first and the
  // bag reduced last, because the log line and the answer's text still need the carried item's id.
  const std::size_t slot = request.u8(6);
  const std::int32_t asked = request.i32(10);
  const std::string what = "deposit from bag slot " + std::to_string(slot);
  if (!guild.exists) return result(kDeposit, kRefused, what + ": no guild");
  if (guild.own_rank == kMember) return result(kDeposit, kNotAllowed, what + ": not allowed");
  // The order matters: a missing bag and a slot past its end are ruled out before the slot is
  // read.
  if (asker.bag == nullptr || slot >= kBagSlots || (*asker.bag)[slot].id == 0) {
    return result(kDeposit, kRefused, what + ": empty");
  }
  // A reference into the caller's bag: although `asker` is const, the changes made through it
  // below reach the player's real bag.
  BagEntry& carried = (*asker.bag)[slot];
  if (carried.equipped) return result(kDeposit, kRefused, what + ": worn");
  guild.vault.resize(kDemoVaultSlots);
  // Searches only the slots the Warehouse opens. At level 2 these are 0 to 49, and since a new
  // demo vault fills 0, 1, 2 and 5, its first deposit goes to slot 3.
  const auto open = std::find_if(guild.vault.begin(), guild.vault.begin() + static_cast<std::ptrdiff_t>(vault_capacity(guild)),
                                 [](const DemoVaultItem& v) { return v.item == 0; });
  // Compares with the end of the searched range, not of the vault: at level 2 "not found" is slot
  // 50, which is a real slot and must not be filled.
  if (open == guild.vault.begin() + static_cast<std::ptrdiff_t>(vault_capacity(guild))) {
    return result(kDeposit, kRefused, what + ": the vault is full");
  }
  // An amount counts only for a stackable item and only when it is from 1 up to one less than the
  // stack. With 12 potions, asking for 5 moves 5; asking for 0, -1, 12 or 40 moves all 12. Testing
  // for at least 1 before the cast keeps a negative number from turning into a huge unsigned one.
  const bool part = demo_item_terms(carried.id).stackable && asked >= 1 && static_cast<std::uint64_t>(asked) < carried.count;
  const std::uint64_t amount = part ? static_cast<std::uint64_t>(asked) : carried.count;
  const auto kept = static_cast<std::int32_t>(std::min<std::uint64_t>(amount, std::numeric_limits<std::int32_t>::max()));
  const std::string depositor = asker.name.substr(0, kCharacterField - 1);
  *open = {carried.id, kept, static_cast<std::int16_t>(carried.durability), depositor, asker.now_seconds};
  log_bank(guild, {depositor, false, item_name(carried.id), kept, asker.now_seconds});

  GuildAnswer answer = result(kDeposit, kDone, what + ": " + item_name(carried.id) + " x" + std::to_string(amount) +
                                                   " to slot " + std::to_string(open - guild.vault.begin()));
  // Cannot fall below zero, since `amount` is either the whole count or less than it. Of 12
  // potions with 5 deposited, 7 stay and the count notice carries 7; when nothing is left the slot
  // is cleared and the used-up notice goes out instead.
  carried.count -= amount;
  if (carried.count == 0) {
    carried = BagEntry{};
    answer.messages.push_back(
        MessageBuilder(net::kMsgNotify, kUsedUp).i16(6, static_cast<std::int16_t>(slot)).i16(8, 0).bytes());
  } else {
    // With the release byte: the amount window locked the stack.
    answer.messages.push_back(MessageBuilder(net::kMsgNotify, kCountChanged)
                                  .i16(6, static_cast<std::int16_t>(slot))
                                  .u64(8, carried.count)
                                  .u8(16, 1)
                                  .bytes());
  }
  return answer;
}

// Sends the lines in stored order, newest first, with line i at 10 + i * 68. Three lines make 10 +
// 3 * 68 = 214 bytes, and an empty log is padded to 11.
Bytes bank_log_reply(const DemoGuild& guild) {
  MessageBuilder m(kGuildReplyId, kBankLog + 1);
  m.i16(6, static_cast<std::int16_t>(guild.bank_log.size()));
  for (std::size_t i = 0; i < guild.bank_log.size(); ++i) {
    const DemoBankLogLine& line = guild.bank_log[i];
    const std::size_t at = kListStart + i * kBankLogEntry;
    m.text(at, line.player, kCharacterField).u8(at + 11, line.withdrawal ? 1 : 0).text(at + 12, line.item, 42);
    m.i32(at + 54, line.amount).u64(at + 58, line.time);
  }
  return m.length(std::max(kEmptyListSize, kListStart + guild.bank_log.size() * kBankLogEntry)).bytes();
}

// The Leader's logo becomes the guild's mark; the mark image answers, as it
// would anyone who asks for the guild's mark.
GuildAnswer upload_logo(DemoGuild& guild, const MessageReader& request, std::size_t size) {
  // The table in kRequestSizes guarantees only the 8 bytes up to the image, so the length claimed
  // here is checked against the real message size below before anything is copied.
  const std::uint16_t length = request.u16(6);
  const std::string what = "logo of " + std::to_string(length) + " bytes";
  if (!guild.exists || guild.own_rank != kLeader) return {{}, what + " refused: not the Leader"};
  // A claimed length of 1000 needs a message of at least 1008 bytes. Refusing here, before
  // guild.logo is touched, leaves an earlier logo and icon as they were.
  if (length == 0 || length > kGuildLogoBytes || kLogoAt + length > size) {
    return {{}, what + " refused: " + std::to_string(size) + " bytes sent"};
  }
  guild.logo.assign(length, 0);
  request.copy(kLogoAt, guild.logo.data(), length);
  // The one place that sets this icon value: kSetIcon refuses it, so it does not appear without an
  // uploaded image behind it.
  guild.icon = kCustomLogoIcon;
  MessageBuilder m(kGuildReplyId, kMarkImage);
  m.text(6, guild.name, kNameField).u16(kMarkLengthAt, length);
  for (std::size_t i = 0; i < guild.logo.size(); ++i) m.u8(kMarkImageAt + i, guild.logo[i]);
  return {{m.bytes()}, what};
}

// Leaves the guild unchanged and reports a started war through war_declared_on, for the caller to
// act on. The checks go from the player's own standing to the target, so a plain member is told
// "not allowed" even when the named guild does not exist.
GuildAnswer declare_war(const DemoGuild& guild, const GuildAsker& asker, const MessageReader& request) {
  const std::string enemy = field_text(request, 6, kNameField);
  const std::string what = "war on " + enemy;
  if (!guild.exists) return result(kDeclareWar, kRefused, what + ": no guild");
  // Ranks count downward from the Leader at 0, so "greater than Captain" means Veteran and Member.
  if (guild.own_rank > kCaptain) return result(kDeclareWar, kNotAllowed, what + ": not allowed");
  const OtherGuild* other = other_guild(enemy);
  if (other == nullptr) return result(kDeclareWar, kGuildNotFound, what + ": no such guild");
  if (asker.at_war) return result(kDeclareWar, kRefused, what + ": already at war");
  // The other guild takes up the war at once.
  GuildAnswer answer = result(kDeclareWar, kDone, "war on " + std::string(other->name));
  answer.war_declared_on = std::string(other->name);
  return answer;
}

// Follows the same pattern as declare_war: the rank is checked before the war, and the result
// leaves through war_cancelled rather than by changing the guild.
GuildAnswer cancel_war(const DemoGuild& guild, const GuildAsker& asker) {
  if (!guild.exists) return result(kCancelWar, kRefused, "cancel war: no guild");
  if (guild.own_rank > kCaptain) return result(kCancelWar, kNotAllowed, "cancel war: not allowed");
  if (!asker.at_war) return result(kCancelWar, kRefused, "cancel war: no war");
  GuildAnswer answer = result(kCancelWar, kDone, "war cancelled");
  answer.war_cancelled = true;
  return answer;
}

GuildAnswer answer_create(DemoGuild& guild, const AccountBook& accounts, const GuildAsker& asker,
                          const MessageReader& request) {
  const std::string name = field_text(request, 6, kNameField);
  // Tested before the reset below, which would otherwise wipe the guild the player is already in.
  if (guild.exists) return result(kCreate, kAlreadyInGuild, "create " + name + ": already in " + guild.name);
  if (name.empty() || !printable(name)) return result(kCreate, kRefused, "create refused: no name");
  // Starts from defaults so nothing from an earlier guild carries over. own_rank is not set here
  // and keeps its default, unlike in answer_invitation.
  guild = DemoGuild{};
  guild.exists = true;
  guild.name = name;
  guild.founder = asker.name.substr(0, kCharacterField - 1);
  guild.founded_at = asker.now_seconds;
  guild.pool = kStartingPool;
  guild.upgrades = kStartingUpgrades;
  guild.motd = std::string(kStartingMotd);
  // The order of these three steps matters: the vault needs the founder's name, the log is built
  // from the vault, and the members must be seated before the replies below count and list them.
  guild.vault = demo_vault(guild.founder, asker.now_seconds);
  seat_bank_log(guild);
  guild_roster::seat_members(guild, accounts, asker);
  // The new guild's record and members follow at once, so the guild window
  // shows them without asking.
  GuildAnswer answer = result(kCreate, kDone, "create " + name);
  answer.messages.push_back(info_reply(guild, asker));
  answer.messages.push_back(guild_roster::members_reply(guild, asker));
  return answer;
}

// Adds to three running totals: the pool for that currency, what the player has given of it, and
// one sum over all currencies. The currency is checked before it indexes the arrays, and zero or
// negative amounts are refused, so a donation cannot lower the pool.
GuildAnswer answer_donate(DemoGuild& guild, const MessageReader& request) {
  const std::uint8_t currency = request.u8(6);
  const std::int32_t amount = request.i32(10);
  const std::string what = "donate " + std::to_string(amount) + " of " + std::to_string(currency);
  if (!guild.exists) return result(kDonate, kRefused, what + ": no guild");
  if (currency >= kGuildCurrencies || amount <= 0) return result(kDonate, kRefused, what + " refused");
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  std::int32_t& pool = guild.pool[currency];
  // Holds the total at the largest int32 without overflowing: the room left is compared, not the
  // sum. With 25000 in the pool, giving 500 makes 25500, while giving 2147483647 exceeds the
  // 2147458647 still free and sets the maximum.
  pool = amount > kMost - pool ? kMost : pool + amount;
  guild.donated = amount > kMost - guild.donated ? kMost : guild.donated + amount;
  std::int32_t& given = guild.given[currency];
  given = amount > kMost - given ? kMost : given + amount;
  return result(kDonate, kDone, what + ": " + std::to_string(pool) + " in the pool");
}

// Tells whether a named co-founder would accept. An unknown name still gets a reply, with status
// 1; an empty name gets none.
GuildAnswer answer_founder(const AccountBook& accounts, const GuildAsker& asker, const MessageReader& request) {
  const std::string name = field_text(request, 6, kCharacterField);
  if (name.empty()) return {{}, "founder without a name"};
  const DemoCharacter* character = accounts.character_of(lowered(name));
  // The found character counts only if its own name matches the one asked for, ignoring case, and
  // is not the player, who cannot be their own co-founder.
  const bool demo = character != nullptr && lowered(character->name) == lowered(name) &&
                    lowered(name) != lowered(asker.name);
  const std::uint8_t status = demo ? kFounderAccepted : kFounderUnknown;
  // The name goes back as it was sent: the client keys its list by it.
  Bytes reply = MessageBuilder(kGuildReplyId, kInviteFounder + 1)
                    .text(6, name, kCharacterField)
                    .u8(17, status)
                    .length(18)
                    .bytes();
  return {{std::move(reply)}, "founder " + name + " " + std::to_string(status)};
}

// Finds a guild by its whole name, ignoring case, or returns null. The pointer leads into the
// constant table above, so it stays valid after the call and must not be freed.
const OtherGuild* other_guild(std::string_view name) {
  const std::string wanted = lowered(name);
  for (const OtherGuild& other : kOtherGuilds) {
    if (lowered(other.name) == wanted) return &other;
  }
  return nullptr;
}

// The first demo character besides the player: the founder of a guild the
// player joins.
std::string first_other_character(const AccountBook& accounts, const GuildAsker& asker) {
  for (const DemoCharacter* character : accounts.characters()) {
    if (lowered(character->name) != lowered(asker.name)) return character->name.substr(0, kCharacterField - 1);
  }
  return std::string(kStandInSender);
}

// Matches the text anywhere in a guild's name, ignoring case; an empty filter lists them all.
// Since `count` moves on only for a match, entries are packed without gaps: "ow" finds Iron Vow
// and Frost Hollow, placed at 10 and 51, in a reply of 10 + 2 * 41 = 92 bytes.
GuildAnswer answer_search(const MessageReader& request) {
  const std::string filter = lowered(field_text(request, 6, kNameField));
  MessageBuilder m(kGuildReplyId, kSearch + 1);
  std::size_t count = 0;
  for (const OtherGuild& other : kOtherGuilds) {
    if (!filter.empty() && lowered(other.name).find(filter) == std::string::npos) continue;
    const std::size_t at = kListStart + count * kGuildEntry;
    m.text(at, std::string(other.name), kNameField).u16(at + 21, other.members);
    m.text(at + 23, std::string(other.city), kCityField).u8(at + 39, other.level).u8(at + 40, other.icon);
    ++count;
  }
  m.u8(6, static_cast<std::uint8_t>(count));
  // The client takes a reply of 10 bytes or fewer for no list at all, and an
  // empty result must still replace the last one.
  m.length(kListStart + std::max<std::size_t>(count * kGuildEntry, 1));
  return {{m.bytes()}, "search \"" + filter + "\": " + std::to_string(count)};
}

GuildAnswer answer_invitation(DemoGuild& guild, const AccountBook& accounts, const GuildAsker& asker,
                              const MessageReader& request) {
  const std::string name = field_text(request, 6, kNameField);
  // The answer byte follows the 21-byte guild name that starts at 6. Declining returns before any
  // lookup, changes nothing and sends no message.
  if (request.u8(27) == 0) return {{}, "invitation of " + name + " declined"};
  const OtherGuild* other = other_guild(name);
  if (other == nullptr) return result(kAnswerInvitation, kGuildNotFound, "invitation of " + name + ": no such guild");
  if (guild.exists) return result(kAnswerInvitation, kAlreadyInGuild, "invitation of " + name + ": already in " + guild.name);
  // Fills the guild much as answer_create does, but with the other guild's name and icon, another
  // character as founder, and the player as a plain Member. Here only the result is sent; the
  // record and members wait until the client asks.
  guild = DemoGuild{};
  guild.exists = true;
  guild.name = std::string(other->name);
  guild.founder = first_other_character(accounts, asker);
  guild.founded_at = asker.now_seconds;
  guild.pool = kStartingPool;
  guild.upgrades = kStartingUpgrades;
  guild.motd = std::string(kStartingMotd);
  guild.vault = demo_vault(guild.founder, asker.now_seconds);
  guild.icon = other->icon;
  // Set after the reset and before seat_members, which treats a guild the player founded
  // differently from one they joined.
  guild.own_rank = kMember;
  seat_bank_log(guild);
  guild_roster::seat_members(guild, accounts, asker);
  return result(kAnswerInvitation, kDone, "joined " + guild.name);
}

// Only checks the request and confirms it. Nothing is stored, so repeating it gives the same
// answer.
GuildAnswer answer_join_request(const DemoGuild& guild, const MessageReader& request) {
  const std::string name = field_text(request, 6, kNameField);
  if (guild.exists) return result(kJoinRequest, kAlreadyInGuild, "join request to " + name + ": already in " + guild.name);
  if (other_guild(name) == nullptr) return result(kJoinRequest, kGuildNotFound, "join request to " + name + ": no such guild");
  return result(kJoinRequest, kDone, "join request to " + name);
}

// An accepted challenge starts the war at once when the player has a guild.
GuildAnswer answer_challenge(const DemoGuild& guild, std::uint16_t type, const MessageReader& request) {
  const std::string enemy = field_text(request, 6, kNameField);
  // Both answers share this handler, so `type` is passed on to give each its own reply sub-code:
  // 44 for declining, 42 for accepting.
  if (type == kDeclineWar) return result(type, kDone, "challenge of " + enemy + " declined");
  GuildAnswer answer = result(type, kDone, "challenge of " + enemy + " accepted");
  if (guild.exists) {
    // The war notice: own guild at 6, the enemy at 27, the kills needed at 52 and a last byte at
    // 56, which makes the 57 bytes of kWarSize. It follows the result reply in the same answer.
    answer.messages.push_back(MessageBuilder(kGuildReplyId, 45)
                                  .text(6, guild.name, kNameField)
                                  .text(27, enemy, kNameField)
                                  .i32(52, kKillsToWin)
                                  .u8(56, 1)
                                  .length(kWarSize)
                                  .bytes());
  }
  return answer;
}

// Builds a 40-byte notice from two texts whose places the caller gives. An invitation or a
// challenge puts a guild name at 6 and a character at 27, ending at 38; a summon puts the
// character at 6 and the city at 17, ending at 33.
Bytes notice(std::uint16_t sub_code, std::size_t first_at, const std::string& first, std::size_t first_width,
             std::size_t second_at, const std::string& second, std::size_t second_width) {
  return MessageBuilder(kGuildReplyId, sub_code)
      .text(first_at, first, first_width)
      .text(second_at, second, second_width)
      .length(kNoticeSize)
      .bytes();
}

}  // namespace

bool is_guild_message(const Bytes& message) {
  // The size is tested first so that the id is not read from a message too short to hold it.
  return message.size() >= net::kMessageHeaderSize && net::get_u32(message.data()) == kGuildRequestId;
}

GuildAnswer answer_guild_message(DemoGuild& guild, const AccountBook& accounts, const GuildAsker& asker,
                                 const Bytes& message) {
  const MessageReader request(message.data(), message.size());
  // Read before the size check because the size required depends on it.
  const std::uint16_t type = request.u16(4);
  const auto size = std::find_if(std::begin(kRequestSizes), std::end(kRequestSizes),
                                 [type](const RequestSize& s) { return s.type == type; });
  // A sub-type missing from kRequestSizes stops here with only a record, so a new request needs an
  // entry in that table as well as a case below.
  if (size == std::end(kRequestSizes)) return {{}, "request of type " + std::to_string(type)};
  if (message.size() < size->bytes) {
    return {{}, "request " + std::to_string(type) + " of " + std::to_string(message.size()) + " bytes"};
  }
  // The roster is asked first, and what it answers does not reach the switch. An empty optional
  // means the type is not one of its own.
  if (std::optional<GuildAnswer> answer = guild_roster::answer_roster_request(guild, asker, type, request)) {
    return std::move(*answer);
  }
  switch (type) {
    case kCreate:
      return answer_create(guild, accounts, asker, request);
    case kDisband:
    case kLeave: {
      const char* what = type == kDisband ? "disband" : "leave";
      if (!guild.exists) return result(type, kRefused, std::string(what) + ": no guild");
      // Copied before the reset, which clears it, so the record can still name the guild.
      const std::string name = guild.name;
      guild = DemoGuild{};
      return result(type, kDone, std::string(what) + " " + name);
    }
    case kInfo:
      if (!guild.exists) {
        // Unlike the vault and its log, which send nothing without a guild, this request still
        // gets a short reply. The client tells it from a real record by its length.
        const Bytes none = MessageBuilder(kGuildReplyId, kInfo + 1).u8(6, kRefused).length(kNoGuildSize).bytes();
        return {{none}, "info: no guild"};
      }
      return {{info_reply(guild, asker)}, "info " + guild.name};
    case kListMembers:
      if (!guild.exists) return {{}, "members: no guild"};
      // One more than guild.members, for the player.
      return {{guild_roster::members_reply(guild, asker)}, "members " + std::to_string(guild.members.size() + 1)};
    case kDonate:
      return answer_donate(guild, request);
    case kListVault:
      if (!guild.exists) return {{}, "vault: no guild"};
      return {{vault_reply(guild)}, "vault of " + std::to_string(std::count_if(guild.vault.begin(), guild.vault.end(),
                                                                                 [](const DemoVaultItem& v) { return v.item != 0; })) + " items"};
    case kWithdraw:
      return withdraw(guild, asker, request);
    case kDeposit:
      return deposit(guild, asker, request);
    case kBankLog:
      if (!guild.exists) return {{}, "vault log: no guild"};
      return {{bank_log_reply(guild)}, "vault log " + std::to_string(guild.bank_log.size())};
    case kUploadLogo:
      return upload_logo(guild, request, message.size());
    case kDeclareWar:
      return declare_war(guild, asker, request);
    case kCancelWar:
      return cancel_war(guild, asker);
    case kSetMotd: {
      if (!guild.exists) return {{}, "motd: no guild"};
      std::string text = field_text(request, 6, kMotdField);
      // Checked before the move, so a refused text leaves the old one in place. Empty text passes
      // and clears the message.
      if (!printable(text)) return {{}, "motd refused: control characters"};
      guild.motd = std::move(text);
      return {{}, "motd of " + std::to_string(guild.motd.size()) + " characters"};
    }
    case kSetIcon: {
      const std::uint8_t icon = request.u8(6);
      const std::string what = "icon " + std::to_string(icon);
      if (!guild.exists || icon == kCustomLogoIcon) return result(type, kRefused, what + " refused");
      guild.icon = icon;
      return result(type, kDone, what);
    }
    case kSetRecruitment:
      if (!guild.exists) return result(type, kRefused, "recruitment: no guild");
      guild.recruiting = request.u8(6) != 0;
      return result(type, kDone, guild.recruiting ? "recruitment open" : "recruitment by invitation");
    case kBuyUpgrade:
      // The demo pool never reaches an upgrade's price.
      return result(type, kNoResources, "upgrade " + std::to_string(request.i32(6)) + ": not enough");
    case kInviteFounder:
      return answer_founder(accounts, asker, request);
    case kSearch:
      return answer_search(request);
    case kAnswerInvitation:
      return answer_invitation(guild, accounts, asker, request);
    case kJoinRequest:
      return answer_join_request(guild, request);
    case kAcceptWar:
    case kDeclineWar:
      return answer_challenge(guild, type, request);
    case kAcceptSummon:
    case kDeclineSummon:
      // The summon travels nowhere here; the answer is only noted.
      return {{}, type == kAcceptSummon ? "summon accepted" : "summon declined"};
    default:
      return {{}, "request of type " + std::to_string(type)};
  }
}

// Turns a typed developer line into the notice that another player's action would cause. It
// returns no value for a line it does not know, and it changes no guild, so the player's later
// accept or decline is handled as a request of its own.
std::optional<GuildAnswer> answer_guild_dev_line(std::string_view line, const DemoCharacter* sender) {
  const std::string from = sender != nullptr ? sender->name.substr(0, kCharacterField - 1) : std::string(kStandInSender);
  if (line == kGuildInviteLine) {
    const std::string guild_name(kOtherGuilds[kInvitingGuild].name);
    return GuildAnswer{{notice(8, 6, guild_name, kNameField, 27, from, kCharacterField)},
                       "invitation to " + guild_name + " from " + from};
  }
  if (line == kGuildSummonLine) {
    return GuildAnswer{{notice(72, 6, from, kCharacterField, 17, kDemoMapKey, kCityField)},
                       "summon by " + from + " to " + kDemoMapKey};
  }
  if (line == kGuildChallengeLine) {
    const std::string enemy(kOtherGuilds[kChallengingGuild].name);
    return GuildAnswer{{notice(39, 6, enemy, kNameField, 27, from, kCharacterField)},
                       "challenge from " + enemy + " by " + from};
  }
  return std::nullopt;
}

// Handles the one developer line that changes the guild: it adds a player asking to join and sends
// the whole updated list. No value means the line was not meant for it, while an answer without
// messages means the line was recognized but could not be carried out.
std::optional<GuildAnswer> answer_guild_ask_line(std::string_view line, DemoGuild& guild, std::uint32_t now_seconds) {
  if (line != kGuildAskLine) return std::nullopt;
  if (!guild.exists) return GuildAnswer{{}, "join request: no guild to ask"};
  if (!guild_roster::add_asker(guild, now_seconds)) return GuildAnswer{{}, "join request: the list is full"};
  // Reading the last entry relies on add_asker having returned true just above; with a full list
  // the code has already left.
  return GuildAnswer{{guild_roster::join_requests_reply(guild)}, "join request from " + guild.join_requests.back().name};
}

}  // namespace qm::dev_world
