/*
 * Moves an object's look and status between fixed byte offsets in two server blocks and the fields
 * of its render state. The load and store functions share one set of offset constants, so a field
 * that moves is changed in one place for both. They keep no state between calls and rely only on
 * the two little-endian word helpers. Wider fields are assembled byte by byte, so the result does
 * not depend on the host's byte order or alignment. The static asserts stop the build when some
 * neighbouring ranges no longer fit together.
 */
#include "client/world/render/render_state_blocks.h"

#include <cstddef>

namespace {

// Appearance block
constexpr std::size_t kHairStyle = 0;
constexpr std::size_t kHairColour = 1;
constexpr std::size_t kUnderwearStyle = 2;
constexpr std::size_t kCombatMode = 4;
constexpr std::size_t kRightGlow = 5;
constexpr std::size_t kLeftGlow = 6;
constexpr std::size_t kHideBody = 8;
constexpr std::size_t kBootsUnderLeggings = 9;
constexpr std::size_t kColours = 10;
constexpr std::size_t kKindA = 26;
constexpr std::size_t kKindB = 27;
constexpr std::size_t kEquipment = 28;
// Two bytes of item id, then two of appearance. Slot 3 thus starts at 28 + 3 * 4 = 40 and its
// appearance at 42.
constexpr std::size_t kPairBytes = 4;
constexpr std::size_t kCapeKey = 60;

// Status block
constexpr std::size_t kSparkle = 1;
constexpr std::size_t kInvisible = 2;
constexpr std::size_t kBerserk = 3;
constexpr std::size_t kFrozen = 4;
constexpr std::size_t kGroundCircle = 7;
constexpr std::size_t kMarker = 8;
constexpr std::size_t kStatusIconsA = 9;
// Takes bytes 10 and 11, so 11 is not free although no constant names it; kLevel claims byte 31 in
// the same way.
constexpr std::size_t kStatusIconsB = 10;
constexpr std::size_t kQuestMarker = 12;
constexpr std::size_t kPetrified = 13;
constexpr std::size_t kOrbitMark = 14;
constexpr std::size_t kGhostForm = 15;
constexpr std::size_t kRevealed = 16;
constexpr std::size_t kSide = 17;
constexpr std::size_t kCompanions = 18;
constexpr std::size_t kCorpseTint = 25;
constexpr std::size_t kLevel = 30;
constexpr std::size_t kTrait = 32;
constexpr std::size_t kTown = 33;
constexpr std::size_t kTitleRank = 34;
constexpr std::size_t kGuildRole = 35;
constexpr std::size_t kGuildMarkKind = 36;
constexpr std::size_t kWantedA = 37;
constexpr std::size_t kWantedB = 38;
// A fresh cell holds 255 here and at the title kind: -1, none.
constexpr std::size_t kGuildRank = 39;
constexpr std::size_t kAtWar = 40;
constexpr std::size_t kGuildName = 41;
constexpr std::size_t kAfterimage = 61;
constexpr std::size_t kTitleKind = 62;
constexpr std::size_t kHeroAura = 63;
constexpr std::size_t kRightAuraColour = 64;
constexpr std::size_t kBounty = 65;

// The asserts spell the array lengths as literals (16 colours, 8 slots, 7 companions, 20 name
// bytes), while the loops below run to the size of the state's own arrays. Resizing one of those
// arrays means updating its literal too, or the loop could run into the next field unnoticed.
static_assert(kColours + 16 <= kKindA);
static_assert(kEquipment + 8 * kPairBytes == kCapeKey);
static_assert(kCapeKey + 8 == std::tuple_size_v<AppearanceBlock>);
static_assert(kCompanions + 7 <= 26);
static_assert(kRightAuraColour < std::tuple_size_v<StatusBlock>);
static_assert(kGuildName + 20 == kAfterimage && kAfterimage + 1 == kTitleKind);
static_assert(kBounty + 4 <= std::tuple_size_v<StatusBlock>);

template <std::size_t N>
std::uint16_t get_u16(const std::array<std::uint8_t, N>& b, std::size_t at) {
  // The low byte comes first: 34 12 in hex gives 0x1234. Indexing is unchecked, so at + 1 must lie
  // inside the block.
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

template <std::size_t N>
void put_u16(std::array<std::uint8_t, N>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

// Copies the bytes as they are, with no range checks, so a reader of the state has to cope with
// any value a byte can hold. Both blocks have their size fixed by type, which is why no length is
// tested.
void load_render_state_blocks(CEntityRenderState& out, const AppearanceBlock& appearance,
                              const StatusBlock& status) {
  out.hair_style = appearance[kHairStyle];
  out.hair_colour = appearance[kHairColour];
  out.underwear_style = appearance[kUnderwearStyle];
  out.combat_mode = appearance[kCombatMode];
  out.right_glow_kind = appearance[kRightGlow];
  out.left_glow_kind = appearance[kLeftGlow];
  out.hide_body_item = appearance[kHideBody];
  out.boots_under_leggings = appearance[kBootsUnderLeggings];
  for (std::size_t i = 0; i < out.colours.size(); ++i) out.colours[i] = appearance[kColours + i];
  out.kind_a = appearance[kKindA];
  out.kind_b = appearance[kKindB];
  for (std::size_t s = 0; s < out.equipment.size(); ++s) {
    const std::size_t at = kEquipment + s * kPairBytes;
    // The signed cast restores negatives: FF FF reads as 65535 and becomes -1.
    out.equipment[s].item_id = static_cast<std::int16_t>(get_u16(appearance, at));
    out.equipment[s].appearance = static_cast<std::int16_t>(get_u16(appearance, at + 2));
  }
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    // Each byte is widened to 64 bits before the shift; as a plain int, shifts of 32 and more
    // would be undefined. Byte 60 ends up lowest and byte 67 highest.
    key |= static_cast<std::uint64_t>(appearance[kCapeKey + i]) << (8 * i);
  }
  out.custom_cape_key = key;

  out.sparkle = status[kSparkle];
  out.invisible = status[kInvisible];
  out.berserk = status[kBerserk];
  out.frozen = status[kFrozen];
  out.ground_circle = status[kGroundCircle];
  out.marker = status[kMarker];
  out.status_icons_a = status[kStatusIconsA];
  out.status_icons_b = get_u16(status, kStatusIconsB);
  out.quest_marker = status[kQuestMarker];
  out.petrified = status[kPetrified];
  out.orbit_mark = status[kOrbitMark];
  out.ghost_form = status[kGhostForm];
  out.revealed = status[kRevealed];
  out.side = status[kSide];
  for (std::size_t i = 0; i < out.companions.size(); ++i) {
    out.companions[i] = status[kCompanions + i];
  }
  out.hero_aura = status[kHeroAura];
  out.right_aura_colour = status[kRightAuraColour];

  out.level = static_cast<std::int16_t>(get_u16(status, kLevel));
  out.trait = status[kTrait];
  out.town = status[kTown];
  out.title_rank = status[kTitleRank];
  out.guild_role = status[kGuildRole];
  out.guild_mark_kind = status[kGuildMarkKind];
  // Through int8_t a stored 255 becomes -1, the value for no rank; kept unsigned it would look
  // like rank 255.
  out.guild_rank = static_cast<std::int8_t>(status[kGuildRank]);
  // Copies the full width and adds no terminator, so a name that fills the field has no zero at
  // its end. Readers must stop at the array's size as well as at a zero.
  for (std::size_t i = 0; i < out.guild_name.size(); ++i) {
    out.guild_name[i] = static_cast<char>(status[kGuildName + i]);
  }
  out.title_kind = static_cast<std::int8_t>(status[kTitleKind]);
  out.corpse_tint = status[kCorpseTint];
  out.afterimage = status[kAfterimage];
  out.wanted_a = status[kWantedA];
  out.wanted_b = status[kWantedB];
  out.at_war = status[kAtWar];
  // The high word is made unsigned before it moves up 16 bits, so its top bit never lands in the
  // sign of an int. For 100000 the bytes are A0 86 01 00: low word 0x86A0, high word 1.
  out.bounty = static_cast<std::int32_t>(get_u16(status, kBounty) |
                                         (static_cast<std::uint32_t>(get_u16(status, kBounty + 2)) << 16));
}

// Writes into blocks the caller already owns. Appearance bytes 3 and 7, for example, are not
// assigned here, so a newly made block must be initialised before the call or those bytes stay
// indeterminate.
void store_render_state_blocks(const CEntityRenderState& in, AppearanceBlock& appearance,
                               StatusBlock& status) {
  appearance[kHairStyle] = in.hair_style;
  appearance[kHairColour] = in.hair_colour;
  appearance[kUnderwearStyle] = in.underwear_style;
  appearance[kCombatMode] = in.combat_mode;
  appearance[kRightGlow] = in.right_glow_kind;
  appearance[kLeftGlow] = in.left_glow_kind;
  appearance[kHideBody] = in.hide_body_item;
  appearance[kBootsUnderLeggings] = in.boots_under_leggings;
  for (std::size_t i = 0; i < in.colours.size(); ++i) appearance[kColours + i] = in.colours[i];
  appearance[kKindA] = in.kind_a;
  appearance[kKindB] = in.kind_b;
  for (std::size_t s = 0; s < in.equipment.size(); ++s) {
    const std::size_t at = kEquipment + s * kPairBytes;
    // Going through uint16_t keeps the bit pattern, so -1 is written as FF FF and loads as -1
    // again.
    put_u16(appearance, at, static_cast<std::uint16_t>(in.equipment[s].item_id));
    put_u16(appearance, at + 2, static_cast<std::uint16_t>(in.equipment[s].appearance));
  }
  for (std::size_t i = 0; i < 8; ++i) {
    // The narrowing cast keeps just the lowest eight bits of the shifted key, so no mask is
    // needed.
    appearance[kCapeKey + i] = static_cast<std::uint8_t>(in.custom_cape_key >> (8 * i));
  }

  status[kSparkle] = in.sparkle;
  status[kInvisible] = in.invisible;
  status[kBerserk] = in.berserk;
  status[kFrozen] = in.frozen;
  status[kGroundCircle] = in.ground_circle;
  status[kMarker] = in.marker;
  status[kStatusIconsA] = in.status_icons_a;
  put_u16(status, kStatusIconsB, in.status_icons_b);
  status[kQuestMarker] = in.quest_marker;
  status[kPetrified] = in.petrified;
  status[kGhostForm] = in.ghost_form;
  status[kRevealed] = in.revealed;
  status[kSide] = in.side;
  for (std::size_t i = 0; i < in.companions.size(); ++i) {
    status[kCompanions + i] = in.companions[i];
  }
  status[kHeroAura] = in.hero_aura;
  status[kRightAuraColour] = in.right_aura_colour;

  put_u16(status, kLevel, static_cast<std::uint16_t>(in.level));
  status[kTrait] = in.trait;
  status[kTown] = in.town;
  status[kTitleRank] = in.title_rank;
  status[kGuildRole] = in.guild_role;
  status[kGuildMarkKind] = in.guild_mark_kind;
  status[kGuildRank] = static_cast<std::uint8_t>(in.guild_rank);
  for (std::size_t i = 0; i < in.guild_name.size(); ++i) {
    status[kGuildName + i] = static_cast<std::uint8_t>(in.guild_name[i]);
  }
  status[kTitleKind] = static_cast<std::uint8_t>(in.title_kind);
  status[kCorpseTint] = in.corpse_tint;
  status[kAfterimage] = in.afterimage;
  status[kWantedA] = in.wanted_a;
  status[kWantedB] = in.wanted_b;
  status[kAtWar] = in.at_war;
  // Splitting an unsigned copy makes the right shift fill with zeros and keeps negative amounts
  // intact: -1 is written as four FF bytes.
  const auto bounty = static_cast<std::uint32_t>(in.bounty);
  put_u16(status, kBounty, static_cast<std::uint16_t>(bounty & 0xFFFF));
  put_u16(status, kBounty + 2, static_cast<std::uint16_t>(bounty >> 16));
}
