// The Pets detail tab: the selected player's three slots as the server last
// reported them, a release behind a second click, and a gift of any species.
// Nothing changes locally; the server's next reply brings the new slots.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "client/base/logger.h"
#include "client/gm/gm_reply_routing.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/net/messages.h"
#include "client/ui/title_text.h"
#include "client/windows/bounties/lower_copy.h"
#include "client/windows/social/pet_kinds.h"
#include "client/windows/social/pet_tables.h"
#include "common/message_reader.h"

using namespace tester_menu;

namespace {

// Request layout: message id in bytes 0 to 3, request number in 4 and 5, name from 6, operation,
// pet type and slot at 17, 18 and 19. The name may fill ten bytes, 6 to 15, so byte 16 stays zero
// and ends even a full-length name.
constexpr std::uint16_t kPetsRequest = 40;
constexpr std::size_t kRequestLength = 22;
constexpr std::size_t kRequestNameAt = 6;
constexpr std::size_t kRequestNameBytes = 10;
constexpr std::size_t kRequestOperationAt = 17;
constexpr std::size_t kRequestTypeAt = 18;
constexpr std::size_t kRequestSlotAt = 19;

// The length follows from the layout: the text at 22 is 96 wide and ends at 118, where the slots
// begin, and three slots of 36 bytes end at 226. Changing a width or the slot count moves the
// offsets after it and this total.
constexpr std::size_t kReplyLength = 226;
constexpr std::size_t kReplyStatusAt = 6;
constexpr std::size_t kReplyShowAt = 7;
constexpr std::size_t kReplyNameAt = 10;
constexpr std::size_t kReplyNameWidth = 11;
constexpr std::size_t kReplyTextAt = 22;
constexpr std::size_t kReplyTextWidth = 96;
constexpr std::size_t kReplySlotsAt = 118;
constexpr std::size_t kSlotBytes = 36;
// Offsets from the start of one slot; the pet type itself is the slot's first byte. The name ends
// at 33, and the last three bytes of the 36 are not read.
constexpr std::size_t kSlotUpgradeAt = 1;
constexpr std::size_t kSlotOutAt = 2;
constexpr std::size_t kSlotValueAAt = 4;
constexpr std::size_t kSlotValueBAt = 8;
constexpr std::size_t kSlotNameAt = 12;
constexpr std::size_t kSlotNameWidth = 21;

// Status 0 is success and 1 refuses the sender. Other values count as a failed operation, which
// the reply's text may explain.
constexpr std::uint8_t kNotGameMaster = 1;
constexpr std::uint8_t kDoneLineColour = 1;
constexpr std::uint8_t kFailedLineColour = 40;
// The detail tab also sends operation 0 when it opens; it matches neither of these, so type and
// slot then go out as zero.
constexpr int kGiveOperation = 1;
constexpr int kReleaseOperation = 2;

constexpr char kPetsOf[] = "Pets of";
constexpr char kEmptySlot[] = "Empty slot";
constexpr char kUpgradePrefix[] = "Upgrade +";
constexpr char kDot[] = " \xC2\xB7 ";
constexpr char kOut[] = "out";
constexpr char kClickAgain[] = "click again";
constexpr char kGiveAPet[] = "Give a pet";
constexpr char kGiveHint[] = "click to give it (goes to the first empty slot)";
constexpr char kNoElement[] = "-";
constexpr char kEllipsis[] = "...";
constexpr char kReleaseKeyPrefix[] = "pet";
constexpr char kPetsReplyLog[] = "tester menu: pets reply too short: ";

constexpr int kTitleFont = -3;
constexpr int kBodyFont = -4;
constexpr int kIconSize = 28;
constexpr int kTilesPerRow = 6;

constexpr std::uint32_t kCardFill = rgba(0, 0, 0, 82);
constexpr std::uint32_t kCardEdge = rgba(44, 46, 49, 255);
constexpr std::uint32_t kTitleColour = rgba(230, 220, 203, 255);
constexpr std::uint32_t kArmedColour = rgba(255, 138, 120, 255);

// The species' item picture: the first three have old item ids.
int pet_icon_item(int id) { return id <= 3 ? 1111 + id : 6550 + id; }

}  // namespace

namespace tester_menu {

// Element numbers outside 1 to 5 never reach the table and give an empty name. Callers must handle
// that: a slot card drops the element from its line, a gift tile shows a dash.
std::string element_name(int element) {
  if (element < 1 || element > 5) return {};
  const PetNamedColour* e = pet_element(element);
  return e != nullptr && e->name != nullptr ? e->name : std::string();
}

}  // namespace tester_menu

// Sends one pets message for the selected player. The operation decides which argument counts: a
// gift carries the type, a release carries the slot, and the other one is sent as zero. The reply
// arrives later in apply_pets.
void DialogBox_TesterMenu::request_pets(int operation, int type, int slot) {
  if (players.selected_player.empty()) return;
  // Zero-filled first, so the rest of a short name and the bytes not written below go out as zero.
  std::array<std::uint8_t, kRequestLength> m{};
  qm::shared::net::put_u32(m.data(), gm_message::kRequestId);
  m[4] = static_cast<std::uint8_t>(kPetsRequest & 0xFF);
  m[5] = static_cast<std::uint8_t>(kPetsRequest >> 8);
  // Copies the shorter of the name and ten bytes; without the limit a long name would run into the
  // operation byte at 17.
  std::memcpy(m.data() + kRequestNameAt, players.selected_player.data(),
              std::min(players.selected_player.size(), kRequestNameBytes));
  m[kRequestOperationAt] = static_cast<std::uint8_t>(operation);
  m[kRequestTypeAt] = static_cast<std::uint8_t>(operation == kGiveOperation ? type : 0);
  m[kRequestSlotAt] = static_cast<std::uint8_t>(operation == kReleaseOperation ? slot : 0);
  send_message(m.data(), m.size(), true);
}

// Takes a pets reply: first the length, then the refusal, then the slots if the reply is about the
// selected player, and last the event line. draw_pets reads what is stored here on the next draw.
void DialogBox_TesterMenu::apply_pets(const std::uint8_t* message, std::size_t length) {
  // The full length is required up front because the third slot ends exactly at byte 226, so the
  // reads below need no checks of their own.
  if (message == nullptr || length < kReplyLength) {
    // Only the length: the name in it is a player's.
    qm::logger::write(0, qm::logger::error, kPetsReplyLog + std::to_string(message ? length : 0));
    return;
  }
  const qm::common::MessageReader reply(message, length);
  const std::uint8_t status = reply.u8(kReplyStatusAt);
  // A refusal returns before anything is stored, so slots already held stay on show.
  if (status == kNotGameMaster) {
    show_line(ui_text(texts::kPlayersTabGmsOnly), kFailedLineColour);
    return;
  }
  const std::string name = reply.text(kReplyNameAt, kReplyNameWidth);
  // The selection may have changed while the reply was on its way. Slots of another player are
  // then dropped, yet the event line below still appears under the name in the reply.
  if (to_lower_copy(name) == to_lower_copy(players.selected_player)) {
    // Slots are stored with a failing status too, but marked not valid, so the tab shows the
    // waiting text and the tab label counts no pets.
    players.pets_valid = status == 0;
    players.pets_owner = name;
    for (std::size_t k = 0; k < players.pets.size(); ++k) {
      // For the third slot, k is 2 and the start is 118 + 72 = 190.
      const std::size_t at = kReplySlotsAt + kSlotBytes * k;
      tester_menu::PetSlot& slot = players.pets[k];
      slot.type = reply.i8(at);
      slot.upgrade = reply.i8(at + kSlotUpgradeAt);
      slot.out = reply.u8(at + kSlotOutAt) != 0;
      slot.value_a = reply.i32(at + kSlotValueAAt);
      slot.value_b = reply.i32(at + kSlotValueBAt);
      slot.name = reply.text(at + kSlotNameAt, kSlotNameWidth);
    }
  }
  const std::string text = reply.text(kReplyTextAt, kReplyTextWidth);
  // The line needs both the show byte and a text, so the server can send fresh slots without an
  // event line.
  if (reply.u8(kReplyShowAt) != 0 && !text.empty()) {
    show_line(name + ": " + ui_text(text.c_str()),
              status == 0 ? kDoneLineColour : kFailedLineColour);
  }
}

void DialogBox_TesterMenu::draw_pets(const rect& r) {
  const int X = r.x;
  const int Y = r.y;
  const int W = r.w;
  const std::string title = ui_text(kPetsOf) + " " + players.selected_player;
  section_title(X, Y, W, title.c_str());
  // After a change of selection the slots held may still be the previous player's, so the owner
  // must match as well; letter case is ignored.
  if (!players.pets_valid || to_lower_copy(players.pets_owner) != to_lower_copy(players.selected_player)) {
    draw_label(X, Y + 18, ui_text(texts::kWaitingForServer), kMutedText, 10, kBodyFont);
    return;
  }

  // Three cards with two gaps of 6 fill the width: with W = 312 a card is 100 wide and the third
  // starts at 212.
  const int A = (W - 12) / 3;
  for (int k = 0; k < kPetSlots; ++k) {
    const tester_menu::PetSlot& slot = players.pets[static_cast<std::size_t>(k)];
    const rect card{X + (A + 6) * k, Y + 16, A, 40};
    fill(card.x, card.y, card.w, card.h, kCardFill);
    outline(card.x, card.y, card.w, card.h, slot.out ? accent() : kCardEdge);
    const PetKind* kind = pet_kind(slot.type);
    // A type without a known species counts as empty, and the early continue leaves the card
    // without a release button.
    if (kind == nullptr) {
      draw_label_in_rect(card, ui_text(kEmptySlot), kMutedText, 9, kBodyFont, 5);
      continue;
    }
    draw_item_icon(pet_icon_item(kind->id), card.x + 5, card.y + 6, kIconSize, nullptr, 0, 0);
    // A pet without a name of its own is shown under its species name.
    const std::string shown = slot.name.empty() ? to_upper_title(ui_text(kind->name).c_str())
                                                : to_upper_title(slot.name.c_str());
    draw_label(card.x + 38, card.y + 5, shown, kTitleColour, 9, kTitleFont);
    std::string line = kUpgradePrefix + std::to_string(slot.upgrade);
    const std::string element = element_name(kind->element);
    if (!element.empty()) line += kDot + ui_text(element.c_str());
    if (slot.out) line += kDot + ui_text(kOut);
    draw_label(card.x + 38, card.y + 21, line, kMutedText, 8, kBodyFont);

    // The slot number is part of the key, so a click on one slot's button cannot confirm another
    // slot's release.
    const std::string key = kReleaseKeyPrefix + std::to_string(k);
    const rect release{card.x + A - 16, card.y + 3, 13, 13};
    // Only the armed key confirms at the next click: the spent one no longer looks armed.
    const bool armed = armed_key == key;
    std::uint32_t x_colour = is_hovered(release) ? kBrightText : kDimLabel;
    if (armed) {
      x_colour = kArmedColour;
      draw_label_in_rect({card.x, card.y + 40 - 12, A - 4, 11}, ui_text(kClickAgain),
                         kArmedColour, 8, 0, 6);
    }
    draw_label_in_rect(release, "x", x_colour, 9, 0, 5);
    // The first click only stores the key in armed_key; the release goes out when previous_key
    // holds the same key as the click runs. Key and slot are captured by value because the handler
    // runs after this loop has ended.
    add_hit(release, [this, key, k] {
      if (previous_key == key) {
        request_pets(kReleaseOperation, 0, k);
      } else {
        armed_key = key;
      }
    });
  }

  section_title(X, Y + 68, W, kGiveAPet);
  draw_label_in_rect({X, Y + 66, W, 12}, ui_text(kGiveHint), kMutedText, 8, kBodyFont, 6);
  // Six tiles and five gaps of 4 fill a row: with W = 320 a tile is 50 wide and the sixth ends at
  // 320.
  const int B = (W - 20) / kTilesPerRow;
  for (int t = 0; t < kPetKindCount; ++t) {
    // Species numbers start at 1, tile positions at 0.
    const PetKind* kind = pet_kind(t + 1);
    if (kind == nullptr) continue;
    const rect tile{X + (B + 4) * (t % kTilesPerRow), Y + 84 + 62 * (t / kTilesPerRow), B, 58};
    const bool hovered = is_hovered(tile);
    fill(tile.x, tile.y, tile.w, tile.h, hovered ? with_alpha(accent(), 20) : kCardFill);
    outline(tile.x, tile.y, tile.w, tile.h, hovered ? accent() : kCardEdge);
    draw_item_icon(pet_icon_item(kind->id), tile.x + (B - kIconSize) / 2, tile.y + 4, kIconSize,
                   nullptr, 0, 0);
    std::string name = ui_text(kind->name);
    if (text_width(name, 8, 0) > B - 4) {
      // The ellipsis takes its share of the width first, so that the shortened name and the dots
      // together still fit.
      const int room = B - 4 - text_width(kEllipsis, 8, 0);
      while (!name.empty() && text_width(name, 8, 0) > room) {
        // Whole characters: continuation bytes go with their lead.
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) {
          name.pop_back();
        }
        // Removes the lead byte, or a plain one-byte character. For a two-byte letter the inner
        // loop took the second byte and this takes the first, so no broken half stays behind.
        if (!name.empty()) name.pop_back();
      }
      name += kEllipsis;
    }
    draw_label_in_rect({tile.x, tile.y + 34, B, 12}, name, kTitleColour, 8, 0, 5);
    const std::string element = element_name(kind->element);
    draw_label_in_rect({tile.x, tile.y + 45, B, 11},
                       element.empty() ? std::string(kNoElement) : ui_text(element.c_str()),
                       kMutedText, 8, 0, 5);
    const int id = kind->id;
    // A gift goes out on the first click, without arming. The slot argument is a filler, since
    // request_pets sends it as zero for a gift.
    add_hit(tile, [this, id] { request_pets(kGiveOperation, id, 0); });
  }
}
