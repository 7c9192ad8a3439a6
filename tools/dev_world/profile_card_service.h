// The development world's profile cards: the own card (2766 with 0) and
// Bram's in the city hall (2766 with his id) answered with the 662-byte card
// record (3215), the editor's save (2769 then 0x1F000001) kept per connection,
// and frames and styles bought with the card's demo coins (2770).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/achievement_service.h"
#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kCardStage = "card";
inline constexpr std::uint16_t kCmdCardRequest = 2766;
inline constexpr std::uint16_t kCmdCardChoice = 2769;
inline constexpr std::uint16_t kCmdCardUnlock = 2770;
inline constexpr std::uint16_t kCardNotice = 3215;
inline constexpr std::uint32_t kMsgCardSave = 0x1F000001u;
inline constexpr std::size_t kCardSaveSize = 86;
inline constexpr std::size_t kCardRecordSize = 662;
inline constexpr int kCardFrames = 8;
inline constexpr int kCardStyles = 7;
inline constexpr int kCardEquipmentSlots = 13;
inline constexpr std::uint16_t kCardInitialFlags = 0x1E2F;
inline constexpr std::int32_t kDemoCardCoins = 400;
// The phrase field is 64 bytes; one stays zero so the stored phrase always ends.
inline constexpr std::size_t kCardPhraseMax = 63;

enum CardUnlockKind : std::uint8_t {
  kCardLockedForGood = 0,
  kCardByPoints = 1,
  kCardByCoins = 2,
  kCardByAchievement = 3,
};

struct CardUnlockEntry {
  std::uint8_t kind = kCardLockedForGood;
  std::int32_t value = 0;
};

// Index 0 of each is the always-available one.
struct CardUnlockTable {
  std::array<CardUnlockEntry, 8> frames{};
  std::array<CardUnlockEntry, 8> styles{};
};
// Frames and styles for coins (one within the demo coins, others above), for
// achievement points (the demo's completed ones reach one) and for the demo
// slime hunter achievement, which "/dev achieve" completes.
CardUnlockTable demo_card_unlocks();

// What the player saved on their card and bought for it.
struct ProfileCardState {
  std::uint16_t flags = kCardInitialFlags;
  std::array<std::int32_t, 3> showcase{};
  std::string phrase;
  int frame = 0;
  int style = 0;
  // Bought with coins; points and achievements unlock by themselves.
  std::uint8_t bought_frames = 0x01;
  std::uint8_t bought_styles = 0x01;
  std::int32_t coins = kDemoCardCoins;
  CardUnlockTable unlocks = demo_card_unlocks();
};

// The card owner's figures the record shows beside the saved choices.
struct CardOwner {
  std::uint32_t object_id = 0;
  std::int32_t level = 0;
  std::int32_t majestic = 0;
  const DemoAchievements* achievements = nullptr;
  const DemoBag* bag = nullptr;
  std::int64_t now_seconds = 0;
};

// Bit i set: frame (style) i may be chosen. Bit 0 always is.
std::uint8_t card_unlocked_frames(const ProfileCardState& card, const DemoAchievements& book);
std::uint8_t card_unlocked_styles(const ProfileCardState& card, const DemoAchievements& book);

// The card slot (0..12) an item worn at `equip_position` shows in; -1 none.
int card_slot_of_position(int equip_position);

Bytes own_card_bytes(const ProfileCardState& card, const CardOwner& owner);
// Bram's card as the player in the hall sees it; `coins` are the requester's.
Bytes guest_card_bytes(std::int32_t guest_level, std::int32_t requester_coins, std::int64_t now_seconds);

struct CardAnswer {
  std::vector<Bytes> messages;
  // Lines for the stage record, each after the stage name.
  std::vector<std::string> records;
};

// 2766: the own card for target 0, Bram's for his id while `guest_here`
// (the player is in the hall with him), nothing for any other.
CardAnswer answer_card_request(const ProfileCardState& card, const CardOwner& owner, const Bytes& message,
                               bool guest_here, std::int32_t guest_level);
// 2769: the frame and style the save chooses, each kept as it was when locked.
CardAnswer answer_card_choice(ProfileCardState& card, const DemoAchievements& book, const Bytes& message);
bool is_card_save(const Bytes& message);
// 0x1F000001: the visibility flags, showcase and phrase.
CardAnswer answer_card_save(ProfileCardState& card, const Bytes& message);
// 2770: buys a coins frame or style the coins cover; the own card follows
// either way so the client shows what the player has.
CardAnswer answer_card_unlock(ProfileCardState& card, const CardOwner& owner, const Bytes& message);

}  // namespace qm::dev_world
