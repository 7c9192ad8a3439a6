/*
 * Builds profile card records and applies the client's card commands to a connection's
 * ProfileCardState. Requests only read that state; choices, saves and unlocks change it. What is
 * unlocked is worked out afresh from the bought bits and the achievement book, so the card shown,
 * the choice check and the unlock check follow the same rule. Own and guest cards share one record
 * layout and the same slot writers. Each answer carries log records beside the messages, and a
 * refusal is told through those records.
 */
#include "tools/dev_world/profile_card_service.h"

#include <algorithm>
#include <cstdio>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kShowWeapon = 0x40;
constexpr std::uint16_t kShowPlayed = 0x100;
constexpr std::uint32_t kGuestId = 902;
constexpr std::int64_t kDaySeconds = 24 * 3600;
// The equip position the weapon is worn at.
constexpr int kWeaponPosition = 8;

// Record offsets.
constexpr std::size_t kPlayerAt = 6;
constexpr std::size_t kOwnAt = 10;
constexpr std::size_t kFlagsAt = 12;
constexpr std::size_t kLevelAt = 26;
constexpr std::size_t kMajesticAt = 28;
constexpr std::size_t kContributionAt = 30;
constexpr std::size_t kEnemyKillsAt = 34;
constexpr std::size_t kPvpDeathsAt = 38;
constexpr std::size_t kPointsAt = 42;
constexpr std::size_t kDoneAt = 46;
constexpr std::size_t kTotalAt = 48;
constexpr std::size_t kShowcaseAt = 50;
constexpr std::size_t kWeaponAt = 62;
constexpr std::size_t kWeaponBytes = 41;  // the 42nd stays zero
constexpr std::size_t kWeaponUpgradeAt = 104;
constexpr std::size_t kCreatedAt = 108;
constexpr std::size_t kPlayedAt = 116;
constexpr std::size_t kPhraseAt = 120;
constexpr std::size_t kFrameAt = 184;
constexpr std::size_t kStyleAt = 185;
constexpr std::size_t kFrameBitsAt = 186;
constexpr std::size_t kStyleBitsAt = 187;
constexpr std::size_t kCoinsAt = 188;
// Eight kind bytes each for frames and styles, then eight 32-bit values each: 192, 200, 208 and
// 240, ending at 272 where the slots begin.
constexpr std::size_t kFrameKindsAt = 192;
constexpr std::size_t kStyleKindsAt = 200;
constexpr std::size_t kFrameValuesAt = 208;
constexpr std::size_t kStyleValuesAt = 240;
// Card slots 0 to 12 take 8 bytes each, so they end at 376, where the attribute entries start.
constexpr std::size_t kSlotsAt = 272;
constexpr std::size_t kSlotSize = 8;
constexpr std::size_t kAttributesAt = 376;
constexpr std::size_t kAttributeSize = 22;

// Save message offsets.
constexpr std::size_t kSaveFlagsAt = 6;
constexpr std::size_t kSaveShowcaseAt = 10;
constexpr std::size_t kSavePhraseAt = 22;

// The own card's figures the statistics window also shows: 38 days old,
// 61 h 07 m played.
constexpr std::int32_t kOwnContribution = 1875;
constexpr std::int32_t kOwnEnemyKills = 19;
constexpr std::int32_t kOwnPvpDeaths = 9;
constexpr std::int64_t kOwnAgeDays = 38;
constexpr std::int32_t kOwnPlayedMinutes = 61 * 60 + 7;

// The slot is the card's own slot number, as card_slot_of_position returns it, not an equip
// position: the sword is in slot 9.
struct GuestItem {
  int slot;
  std::int16_t item;
  std::int16_t upgrade;
};
// Bram's gear: all items of the dev item table.
constexpr std::array<GuestItem, 6> kGuestGear{{
    {0, kDemoHeroHelm, 3},
    {2, kDemoHeroHauberk, 2},
    {7, kDemoPendant, 0},
    {8, kDemoHeroCape, 1},
    {9, kDemoSword, 5},
    {10, kDemoShield, 0},
}};
constexpr const char* kGuestPhrase = "Fair trades only. Ask before you haggle.";
constexpr int kGuestFrame = 2;
constexpr int kGuestStyle = 4;

// Coin entries give false here, since a purchase is held in the bought bits that unlocked_bits
// starts from.
bool unlocked_by(const CardUnlockEntry& entry, const DemoAchievements& book) {
  if (entry.kind == kCardByPoints) return achievement_points(book) >= entry.value;
  if (entry.kind == kCardByAchievement) {
    return std::any_of(book.list.begin(), book.list.end(),
                       [&](const DemoAchievement& a) { return a.id == entry.value && a.completed; });
  }
  return false;
}

std::uint8_t unlocked_bits(const std::array<CardUnlockEntry, 8>& table, std::uint8_t bought, int count,
                           const DemoAchievements& book) {
  // Bit 0 is set for everyone, so the first frame and style need no table entry. With frame 1
  // bought, 60 points and the slime achievement still open, the demo table gives 0x01 | 0x02 |
  // 0x10 = 0x13.
  std::uint8_t bits = static_cast<std::uint8_t>(bought | 0x01);
  for (int i = 1; i < count; ++i) {
    if (unlocked_by(table[static_cast<std::size_t>(i)], book)) bits = static_cast<std::uint8_t>(bits | (1u << i));
  }
  return bits;
}

// All eight rows are written whatever kCardFrames and kCardStyles are, because the record has room
// for eight of each.
void put_unlock_table(qm::test::MessageBuilder& m, const CardUnlockTable& table) {
  for (std::size_t i = 0; i < 8; ++i) {
    m.u8(kFrameKindsAt + i, table.frames[i].kind).i32(kFrameValuesAt + 4 * i, table.frames[i].value);
    m.u8(kStyleKindsAt + i, table.styles[i].kind).i32(kStyleValuesAt + 4 * i, table.styles[i].value);
  }
}

// The item id fills the slot's first two bytes and the upgrade sits at offset 4, so slot 9 writes
// at 344 and 348.
void put_slot(qm::test::MessageBuilder& m, int slot, std::int16_t item, std::int16_t upgrade) {
  m.i16(kSlotsAt + kSlotSize * static_cast<std::size_t>(slot), item)
      .i16(kSlotsAt + kSlotSize * static_cast<std::size_t>(slot) + 4, upgrade);
}

// The attribute entry holds the item data notice's fields in the card's
// order, so the tooltip shows the worn item as the bag does.
void put_attributes(qm::test::MessageBuilder& m, int slot, const BagEntry& entry) {
  const Bytes notice = item_data_bytes(entry, 0);
  const std::size_t at = kAttributesAt + kAttributeSize * static_cast<std::size_t>(slot);
  // Position in this list is the card's byte, value is the notice's byte: card byte 0 comes from
  // notice byte 9, card byte 4 from notice byte 8. A change to the layout of item_data_bytes must
  // be followed here and in the two loops below.
  constexpr std::array<std::size_t, 7> kBytesFrom{9, 10, 11, 12, 8, 23, 24};
  for (std::size_t i = 0; i < kBytesFrom.size(); ++i) m.u8(at + i, notice[kBytesFrom[i]]);
  for (std::size_t i = 0; i < 3; ++i) m.u16(at + 8 + 2 * i, net::get_u16(notice.data() + 14 + 2 * i));
  for (std::size_t i = 0; i < 3; ++i) m.u8(at + 14 + i, notice[20 + i]);
  // Durability is taken from the entry itself, not from the notice.
  m.u16(at + 18, entry.durability);
}

// An owner without a book gets a shared empty one, so callers need no null check. It is static
// because the reference outlives this call.
const DemoAchievements& book_of(const CardOwner& owner) {
  static const DemoAchievements kNone;
  return owner.achievements != nullptr ? *owner.achievements : kNone;
}

qm::test::MessageBuilder card_start(std::uint32_t player, bool own, std::uint16_t flags) {
  qm::test::MessageBuilder m(net::kMsgNotify, kCardNotice);
  m.u32(kPlayerAt, player).u8(kOwnAt, own ? 1 : 0).u16(kFlagsAt, flags);
  return m.length(kCardRecordSize);
}

// The text is six characters and a terminator, which fits the eight bytes.
std::string hex16(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

// Both values stay untouched when the size is wrong, so callers keep the defaults they set and
// must look at the result first.
bool read_command_values(const Bytes& message, std::int32_t& first, std::int32_t& second) {
  if (message.size() != net::kCommonCommandSize) return false;
  first = static_cast<std::int32_t>(net::get_u32(message.data() + 11));
  second = static_cast<std::int32_t>(net::get_u32(message.data() + 15));
  return true;
}

}  // namespace

// Entries 0 and 7 keep their defaults. Entry 0 is open to everyone through the bit set in
// unlocked_bits.
CardUnlockTable demo_card_unlocks() {
  CardUnlockTable t;
  t.frames[1] = {kCardByCoins, 300};
  t.frames[2] = {kCardByCoins, 900};
  t.frames[3] = {kCardByAchievement, kSlimeAchievementId};
  t.frames[4] = {kCardByPoints, 50};
  t.frames[5] = {kCardByPoints, 500};
  t.frames[6] = {kCardByCoins, 250};
  t.styles[1] = {kCardByCoins, 200};
  t.styles[2] = {kCardByAchievement, kSlimeAchievementId};
  t.styles[3] = {kCardByPoints, 500};
  t.styles[4] = {kCardByCoins, 1200};
  t.styles[5] = {kCardByPoints, 50};
  t.styles[6] = {kCardByCoins, 350};
  return t;
}

std::uint8_t card_unlocked_frames(const ProfileCardState& card, const DemoAchievements& book) {
  return unlocked_bits(card.unlocks.frames, card.bought_frames, kCardFrames, book);
}

std::uint8_t card_unlocked_styles(const ProfileCardState& card, const DemoAchievements& book) {
  return unlocked_bits(card.unlocks.styles, card.bought_styles, kCardStyles, book);
}

// Hand positions 8 and 9 both map to slot 9, so two bag entries can claim the same slot;
// own_card_bytes settles that. An unlisted position gives -1, which must be tested before it is
// used as an index.
int card_slot_of_position(int equip_position) {
  // Head, body, arms, legs, boots, neck; then ring, angel, back, weapon
  // (either hand position), shield, quiver and torch.
  switch (equip_position) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    case 10: return 6;
    case 11: return 7;
    case 12: return 8;
    case 8:
    case 9: return 9;
    case 7: return 10;
    case 13: return 11;
    case 15: return 12;
    default: return -1;
  }
}

Bytes own_card_bytes(const ProfileCardState& card, const CardOwner& owner) {
  const DemoAchievements& book = book_of(owner);
  qm::test::MessageBuilder m = card_start(owner.object_id, true, card.flags);
  const auto done = std::count_if(book.list.begin(), book.list.end(), [](const DemoAchievement& a) { return a.completed; });
  // Clamping comes before the narrowing cast: a level of 40000 is sent as 32767 and not as a
  // negative number.
  m.i16(kLevelAt, static_cast<std::int16_t>(std::clamp(owner.level, 0, 32767)))
      .i16(kMajesticAt, static_cast<std::int16_t>(std::clamp(owner.majestic, 0, 32767)))
      .i32(kContributionAt, kOwnContribution)
      .i32(kEnemyKillsAt, kOwnEnemyKills)
      .i32(kPvpDeathsAt, kOwnPvpDeaths)
      .i32(kPointsAt, achievement_points(book))
      .i16(kDoneAt, static_cast<std::int16_t>(done))
      .i16(kTotalAt, static_cast<std::int16_t>(book.list.size()));
  for (std::size_t i = 0; i < card.showcase.size(); ++i) m.i32(kShowcaseAt + 4 * i, card.showcase[i]);
  // The creation time is counted back from the current time, 38 * 86400 = 3283200 seconds, so the
  // age on the card stays at 38 days whenever it is asked for.
  m.u64(kCreatedAt, static_cast<std::uint64_t>(owner.now_seconds - kOwnAgeDays * kDaySeconds))
      .i32(kPlayedAt, kOwnPlayedMinutes);
  m.text(kPhraseAt, card.phrase, kCardPhraseMax);
  m.u8(kFrameAt, static_cast<std::uint8_t>(card.frame))
      .u8(kStyleAt, static_cast<std::uint8_t>(card.style))
      .u8(kFrameBitsAt, card_unlocked_frames(card, book))
      .u8(kStyleBitsAt, card_unlocked_styles(card, book))
      .i32(kCoinsAt, card.coins);
  put_unlock_table(m, card.unlocks);
  // Without a bag the card is still sent, with no equipment written.
  if (owner.bag != nullptr) {
    std::array<bool, kCardEquipmentSlots> filled{};
    for (const BagEntry& entry : *owner.bag) {
      if (entry.id == 0 || !entry.equipped) continue;
      const int slot = card_slot_of_position(entry.position);
      // The first worn entry in bag order takes the slot and later ones for the same slot are
      // passed over, which keeps the item and its attributes from different entries from mixing.
      if (slot < 0 || filled[static_cast<std::size_t>(slot)]) continue;
      filled[static_cast<std::size_t>(slot)] = true;
      put_slot(m, slot, entry.id, entry.upgrade_level);
      put_attributes(m, slot, entry);
      // The name and upgrade of the weapon line are written for position 8 only; an item worn at
      // position 9 fills slot 9 without them.
      if (entry.position == kWeaponPosition) {
        m.text(kWeaponAt, demo_item_terms(entry.id).name, kWeaponBytes);
        m.i16(kWeaponUpgradeAt, entry.upgrade_level);
      }
    }
  }
  return m.bytes();
}

// The guest's figures are fixed apart from the level. The coins are the requester's own, so a
// client that reads its balance from the latest card still sees the right number. The unlock
// tables are written on the own card only.
Bytes guest_card_bytes(std::int32_t guest_level, std::int32_t requester_coins, std::int64_t now_seconds) {
  qm::test::MessageBuilder m = card_start(kGuestId, false, kCardInitialFlags | kShowWeapon | kShowPlayed);
  m.i16(kLevelAt, static_cast<std::int16_t>(std::clamp(guest_level, 0, 32767)))
      .i16(kMajesticAt, 120)
      .i32(kContributionAt, 5400)
      .i32(kEnemyKillsAt, 77)
      .i32(kPvpDeathsAt, 12)
      .i32(kPointsAt, 65)
      .i16(kDoneAt, 3)
      .i16(kTotalAt, 7)
      .i32(kShowcaseAt, 1)
      .i32(kShowcaseAt + 4, 3)
      .i32(kShowcaseAt + 8, 7)
      .i16(kWeaponUpgradeAt, 5)
      .u64(kCreatedAt, static_cast<std::uint64_t>(now_seconds - 120 * kDaySeconds))
      .i32(kPlayedAt, 9000);
  // The weapon line repeats the sword in slot 9 of kGuestGear, and the upgrade of 5 above must
  // change together with the one there.
  m.text(kWeaponAt, demo_item_terms(kDemoSword).name, kWeaponBytes);
  m.text(kPhraseAt, kGuestPhrase, kCardPhraseMax);
  // Only the first entry and the one worn are marked unlocked: frame bits 0x01 | 0x04 = 0x05,
  // style bits 0x01 | 0x10 = 0x11.
  m.u8(kFrameAt, kGuestFrame)
      .u8(kStyleAt, kGuestStyle)
      .u8(kFrameBitsAt, 0x01 | (1u << kGuestFrame))
      .u8(kStyleBitsAt, 0x01 | (1u << kGuestStyle))
      .i32(kCoinsAt, requester_coins);
  for (const GuestItem& gear : kGuestGear) {
    put_slot(m, gear.slot, gear.item, gear.upgrade);
    // A bag entry is made up for each piece so that the guest's attributes go through the same
    // writer as the player's. Fields not set here keep the BagEntry defaults.
    BagEntry entry;
    entry.id = gear.item;
    entry.upgrade_level = static_cast<std::uint8_t>(gear.upgrade);
    entry.durability = demo_item_terms(gear.item).max_durability;
    put_attributes(m, gear.slot, entry);
  }
  return m.bytes();
}

CardAnswer answer_card_request(const ProfileCardState& card, const CardOwner& owner, const Bytes& message,
                               bool guest_here, std::int32_t guest_level) {
  std::int32_t target = 0;
  std::int32_t unused = 0;
  if (!read_command_values(message, target, unused)) {
    return {{}, {"request refused: " + std::to_string(message.size()) + " bytes"}};
  }
  CardAnswer answer;
  answer.records.push_back("request " + std::to_string(target));
  // Target 0 asks for the player's own card. The guest's id counts only while guest_here is true;
  // any other target gets a record and no message.
  if (target == 0) {
    answer.messages.push_back(own_card_bytes(card, owner));
  } else if (guest_here && target == static_cast<std::int32_t>(kGuestId)) {
    answer.messages.push_back(guest_card_bytes(guest_level, card.coins, owner.now_seconds));
  } else {
    answer.records.push_back("refused " + std::to_string(target));
  }
  return answer;
}

// Frame and style are judged separately, so one can be taken while the other is refused and keeps
// its earlier value. No message is sent in either case.
CardAnswer answer_card_choice(ProfileCardState& card, const DemoAchievements& book, const Bytes& message) {
  std::int32_t frame = 0;
  std::int32_t style = 0;
  if (!read_command_values(message, frame, style)) {
    return {{}, {"choice refused: " + std::to_string(message.size()) + " bytes"}};
  }
  CardAnswer answer;
  const std::uint8_t frames = card_unlocked_frames(card, book);
  const std::uint8_t styles = card_unlocked_styles(card, book);
  // The range test has to come before the shift, since shifting by a negative or too large number
  // is undefined.
  if (frame >= 0 && frame < kCardFrames && (frames & (1u << frame)) != 0) {
    card.frame = frame;
  } else {
    answer.records.push_back("choice refused frame " + std::to_string(frame));
  }
  if (style >= 0 && style < kCardStyles && (styles & (1u << style)) != 0) {
    card.style = style;
  } else {
    answer.records.push_back("choice refused style " + std::to_string(style));
  }
  return answer;
}

bool is_card_save(const Bytes& message) {
  // The size test comes first because get_u32 reads four bytes.
  return message.size() >= 4 && net::get_u32(message.data()) == kMsgCardSave;
}

CardAnswer answer_card_save(ProfileCardState& card, const Bytes& message) {
  // The exact size is what keeps every read below inside the message.
  if (message.size() != kCardSaveSize) {
    return {{}, {"save refused: " + std::to_string(message.size()) + " bytes"}};
  }
  card.flags = net::get_u16(message.data() + kSaveFlagsAt);
  for (std::size_t i = 0; i < card.showcase.size(); ++i) {
    card.showcase[i] = static_cast<std::int32_t>(net::get_u32(message.data() + kSaveShowcaseAt + 4 * i));
  }
  const auto* phrase = reinterpret_cast<const char*>(message.data() + kSavePhraseAt);
  const std::size_t field = kCardSaveSize - kSavePhraseAt;
  // The search ends at the first zero byte or at the end of the field, so a phrase that fills the
  // field without a terminator is still read within bounds.
  card.phrase.assign(phrase, std::find(phrase, phrase + field, '\0'));
  if (card.phrase.size() > kCardPhraseMax) card.phrase.resize(kCardPhraseMax);
  // A save message has no frame or style; the record shows those already on the card from the last
  // accepted choice.
  return {{},
          {"save frame " + std::to_string(card.frame) + " style " + std::to_string(card.style) + " flags " +
           hex16(card.flags) + " phrase " + card.phrase}};
}

CardAnswer answer_card_unlock(ProfileCardState& card, const CardOwner& owner, const Bytes& message) {
  // The -1 defaults remain when the message has the wrong size, and the read flag then picks the
  // wording of the refusal.
  std::int32_t kind = -1;
  std::int32_t index = -1;
  CardAnswer answer;
  const bool read = read_command_values(message, kind, index);
  const bool frame = kind == 0;
  // Any kind other than 0 gets the style count for the moment; the check below refuses kinds other
  // than 0 and 1 before the count matters.
  const int count = frame ? kCardFrames : kCardStyles;
  const DemoAchievements& book = book_of(owner);
  const char* what = frame ? "frame " : "style ";
  if (!read || (kind != 0 && kind != 1) || index < 0 || index >= count) {
    answer.records.push_back(read ? "unlock refused kind " + std::to_string(kind) + " index " + std::to_string(index)
                                  : "unlock refused: " + std::to_string(message.size()) + " bytes");
  } else {
    const CardUnlockEntry& entry = (frame ? card.unlocks.frames : card.unlocks.styles)[static_cast<std::size_t>(index)];
    const std::uint8_t unlocked = frame ? card_unlocked_frames(card, book) : card_unlocked_styles(card, book);
    const std::string item = what + std::to_string(index);
    // Asked before the price, so an entry that is already open is not charged again, whether it
    // was bought or earned.
    if ((unlocked & (1u << index)) != 0) {
      answer.records.push_back("unlock refused " + item + ": already unlocked");
    } else if (entry.kind != kCardByCoins) {
      answer.records.push_back("unlock refused " + item + ": not for coins");
    } else if (card.coins < entry.value) {
      answer.records.push_back("unlock refused " + item + ": " + std::to_string(entry.value) + " coins, " +
                               std::to_string(card.coins) + " held");
    } else {
      // With 1000 coins, frame 2 at 900 leaves 100 and sets bit 0x04 in bought_frames. Price and
      // bit change together, after every refusal has been ruled out.
      card.coins -= entry.value;
      // This must be a reference, so that the new bit is stored in the card itself.
      std::uint8_t& bought = frame ? card.bought_frames : card.bought_styles;
      bought = static_cast<std::uint8_t>(bought | (1u << index));
      answer.records.push_back("unlock " + item + " for " + std::to_string(entry.value) + " coins, " +
                               std::to_string(card.coins) + " left");
    }
  }
  // The card goes out after a refusal too, and it is built last so that it carries the coins and
  // unlock bits as they stand after the purchase.
  answer.messages.push_back(own_card_bytes(card, owner));
  return answer;
}

}  // namespace qm::dev_world
