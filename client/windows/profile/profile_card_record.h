// The profile card record (notification 3215): 662 bytes the server sends per
// card request, read field by field. Every read stays inside the zero-filled
// buffer, so a short message reads its missing fields as zero.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace profile_card {

inline constexpr std::size_t kRecordSize = 662;
// The unlock table reaches to here; a shorter own record leaves it alone.
inline constexpr std::size_t kUnlockTableEnd = 272;
// Shorter records are dropped unless they carry the unlock table.
inline constexpr std::size_t kMinimumRecord = 184;
inline constexpr int kFrameCount = 8;
inline constexpr int kStyleCount = 7;
inline constexpr int kEquipmentSlots = 13;
inline constexpr int kShowcaseSlots = 3;
inline constexpr int kPhraseEditLength = 60;

// Which parts of the card others may see.
enum CardVisibility : std::uint16_t {
  kShowLevel = 0x1,
  kShowMajestic = 0x2,
  kShowContribution = 0x4,
  kShowEnemyKills = 0x8,
  kShowPvpDeaths = 0x10,
  kShowAchievements = 0x20,
  kShowWeapon = 0x40,
  kShowCreated = 0x80,
  kShowPlayed = 0x100,
  kShowHallOfFame = 0x200,
  kShowShowcase = 0x400,
  kShowPhrase = 0x800,
  kShowEquipment = 0x1000,
};
inline constexpr std::uint16_t kInitialVisibility = 0x1E2F;

// How a frame or style is unlocked; any other value is locked with no way shown.
enum CardUnlockKind : std::uint8_t {
  kUnlockByPoints = 1,
  kUnlockByCoins = 2,
  kUnlockByAchievement = 3,
};

using RecordBytes = std::array<std::uint8_t, kRecordSize>;

struct EquipmentSlot {
  std::int16_t item_id = 0;  // 0 or less: empty
  std::uint8_t colour_a = 0;
  std::uint8_t colour_b = 0;
  std::int16_t upgrade = 0;
};

// The attribute entry's fields in their stored order: bytes 0..6, words at
// 8, 10 and 12, bytes 14..16, the current durability at 18.
struct EquipmentAttributes {
  std::array<std::uint8_t, 7> bytes{};
  std::array<std::uint16_t, 3> words{};
  std::array<std::uint8_t, 3> tail{};
  std::uint16_t durability = 0;
};

// Copies at most kRecordSize bytes of a message into a zero-filled record.
RecordBytes record_from_message(const std::uint8_t* bytes, std::size_t length);
// The arrival clean-up: bytes 25, 103 and 183 zeroed, frame 8+ and style 7+
// taken as 0.
void sanitise_record(RecordBytes& record);

// Field readers over a stored record (offsets from the message start).
class CardRecord {
 public:
  explicit CardRecord(const RecordBytes& bytes) : b_(bytes) {}
  // The record keeps a reference: a temporary would be gone before it is read.
  explicit CardRecord(RecordBytes&&) = delete;

  std::uint32_t player_id() const { return u32(6); }
  bool own() const { return b_[10] != 0; }
  std::uint16_t flags() const { return u16(12); }
  std::int16_t level() const { return i16(26); }
  std::int16_t majestic() const { return i16(28); }
  std::int32_t contribution() const { return i32(30); }
  std::int32_t enemy_kills() const { return i32(34); }
  std::int32_t pvp_deaths() const { return i32(38); }
  std::int32_t achievement_points() const { return i32(42); }
  std::int16_t achievements_done() const { return i16(46); }
  std::int16_t achievements_total() const { return i16(48); }
  std::int32_t showcase(int slot) const;  // 0 outside 0..2
  std::string weapon_name() const { return text(62, 42); }
  std::int16_t weapon_upgrade() const { return i16(104); }
  std::int64_t created() const;
  std::int32_t played_minutes() const { return i32(116); }
  std::string phrase() const { return text(120, 64); }
  int frame() const { return b_[184] < kFrameCount ? b_[184] : 0; }
  int style() const { return b_[185] < kStyleCount ? b_[185] : 0; }
  std::uint8_t unlocked_frames() const { return b_[186]; }
  std::uint8_t unlocked_styles() const { return b_[187]; }
  std::int32_t coins() const { return i32(188); }
  // kind 0 frames, 1 styles; index 0..7 (outside: 0).
  std::uint8_t unlock_kind(int kind, int index) const;
  std::int32_t unlock_value(int kind, int index) const;
  EquipmentSlot equipment(int slot) const;  // empty outside 0..12
  EquipmentAttributes attributes(int slot) const;

  std::uint16_t u16(std::size_t at) const;
  std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const;
  std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
  // Up to the first zero, never past `width` bytes.
  std::string text(std::size_t at, std::size_t width) const;

 private:
  const RecordBytes& b_;
};

// The own unlock table (record bytes 192..271), kept apart from the record
// so it outlives closing the card.
struct UnlockTable {
  bool received = false;
  std::array<std::uint8_t, 16> kinds{};  // 8 frames, then 8 styles
  std::array<std::int32_t, 16> values{};
};
UnlockTable unlock_table_from(const RecordBytes& record);

// The save message 0x1F000001: 86 bytes.
inline constexpr std::uint32_t kSaveMessageId = 0x1F000001u;
inline constexpr std::size_t kSaveMessageSize = 86;
std::array<std::uint8_t, kSaveMessageSize> make_card_save(std::uint16_t flags, const std::array<std::int32_t, 3>& showcase,
                                                          const std::string& phrase);

}  // namespace profile_card
