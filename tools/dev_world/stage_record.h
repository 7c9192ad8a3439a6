// The development server's record: one line per stage a player reaches, in
// order, so a run can be checked afterwards. It never holds a password or an
// entry ticket.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qm::dev_world {

// Stage names, the first word of each line.
namespace stage {
inline constexpr std::string_view kListening = "listening";
inline constexpr std::string_view kConnected = "connected";
inline constexpr std::string_view kLogin = "login";
inline constexpr std::string_view kLoginRefused = "login-refused";
inline constexpr std::string_view kCharacterList = "character-list";
inline constexpr std::string_view kCreateAccount = "create-account";
inline constexpr std::string_view kTicket = "ticket";
inline constexpr std::string_view kGameEntry = "game-entry";
inline constexpr std::string_view kEntryRefused = "entry-refused";
inline constexpr std::string_view kInitData = "init-data";
inline constexpr std::string_view kCacheCheck = "cache-check";
inline constexpr std::string_view kTables = "tables";
inline constexpr std::string_view kMapEnter = "map-enter";
inline constexpr std::string_view kItemList = "item-list";
inline constexpr std::string_view kSpellLearned = "spell-learned";
inline constexpr std::string_view kRecipes = "recipes";
// How many crowd characters stand around the player once in the map.
inline constexpr std::string_view kCrowd = "crowd";
inline constexpr std::string_view kWalk = "walk";
inline constexpr std::string_view kWalkRefused = "walk-refused";
inline constexpr std::string_view kChat = "chat";
// A whisper to another demo character, answered by it: sender, partner.
inline constexpr std::string_view kWhisper = "whisper";
// A demo character answered a chat line, and the language it spoke.
inline constexpr std::string_view kChatAnswer = "chat-answer";
// A game master's map command ("/settile", ...), its fields and what it did.
inline constexpr std::string_view kMapCommand = "map-command";
// A "/dev " chat line the server answered with what it did.
inline constexpr std::string_view kDev = "dev";
// The news request and how many entries the reply holds.
inline constexpr std::string_view kNews = "news";
// The contents request of the first map enter and what the answer did.
inline constexpr std::string_view kContents = "contents";
// A bag request (equip, take off, drop, use, move) and what it did.
inline constexpr std::string_view kBag = "bag";
// The attribute points spent on the LEVEL SET. tab.
inline constexpr std::string_view kLevelUp = "level-up";
// A shop list, a purchase or another NPC service request, and what it did.
inline constexpr std::string_view kNpc = "npc";
// The fire torch lit or put out, and its seconds left.
inline constexpr std::string_view kTorch = "torch";
inline constexpr std::string_view kCast = "cast";
// An enchanting request (enchant, disenchant, recover, material store) and what it did.
inline constexpr std::string_view kEnchant = "enchant";
inline constexpr std::string_view kSkill = "skill";
// A trade with another demo character opened, an offer, Ready or Cancel, and what it did.
inline constexpr std::string_view kTrade = "trade";
// A party request or invitation, and what the party did.
inline constexpr std::string_view kParty = "party";
// A mail request (list, send, open, delete, claim) and what it did.
inline constexpr std::string_view kMail = "mail";
// A deposit with the warehouse keeper or a withdraw, and what it did.
inline constexpr std::string_view kWarehouse = "warehouse";
// A guild request (create, info, members, donate, ...) and what it did.
inline constexpr std::string_view kGuild = "guild";
// The pet list at map entry, a pet command and what it did.
inline constexpr std::string_view kPet = "pet";
// An auction house command or a demo buyer's offer, and what the market did.
inline constexpr std::string_view kAuction = "auction";
inline constexpr std::string_view kKeepAlive = "keep-alive";
// The client's idle notice: the player went idle, or is active again.
inline constexpr std::string_view kIdle = "idle";
// Requests the world serves without an answer: a ground item's label (the
// world keeps no labels) and the typing indicator (no partner is real).
inline constexpr std::string_view kHover = "hover";
inline constexpr std::string_view kTyping = "typing";
// The client asked for an object it did not know, and what the world told it.
inline constexpr std::string_view kObject = "object";
inline constexpr std::string_view kBadMessage = "bad-message";
// A well-formed request this stand-in does not serve (news, server time, ...).
inline constexpr std::string_view kNotHandled = "not-handled";
inline constexpr std::string_view kClosed = "closed";
// The server ended a connection on its own: idle, not reading, or one too many.
inline constexpr std::string_view kDropped = "dropped";
// The UDP side channel: a peer came or went, its binding held or failed.
inline constexpr std::string_view kUdpPeer = "udp-peer";
inline constexpr std::string_view kUdpBound = "udp-bound";
inline constexpr std::string_view kUdpRefused = "udp-refused";
inline constexpr std::string_view kUdpGone = "udp-gone";
// The kill-replay service kept a clip ("upload N bytes death MS"), was told
// none will come ("failed") or dropped one ("deleted").
inline constexpr std::string_view kKillReplay = "kill-replay";
}  // namespace stage

class StageRecord {
 public:
  // Lines also go to `sink` (flushed each line) when one is given.
  explicit StageRecord(std::ostream* sink = nullptr) : sink_(sink) {}

  // "<stage> <detail>"; control characters in the detail become '?', and a
  // detail is cut at 200 bytes, so one bad message cannot flood the file.
  void write(std::string_view stage, std::string_view detail = {});
  const std::vector<std::string>& lines() const { return lines_; }
  // Only the most recent lines are kept in memory.
  static constexpr std::size_t kKeptLines = 4096;

 private:
  std::ostream* sink_ = nullptr;
  std::vector<std::string> lines_;
};

}  // namespace qm::dev_world
