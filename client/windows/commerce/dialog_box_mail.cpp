// The mailbox's model: opening and closing, the per-frame counters and
// wheel, the compose form's attachments with their inventory locks, and Send.
#include "client/windows/commerce/dialog_box_mail.h"

#include <algorithm>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/mail_recipient_history.h"
#include "client/windows/commerce/mail_texts.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"

namespace {

// The cursor's selection type for an item taken from the bag; selected_id is then read as its
// inventory slot.
constexpr int kHeldItem = 2;
constexpr int kCarried = InventoryManager::kSlots;

// Where each compose field's text box sits, and how much it takes.
struct FieldBox {
  int dx;
  int dy;
  // One byte wide, so the mail:: limits cast into it must stay at 255 or below, or the cast wraps
  // them to a smaller limit.
  unsigned char max_bytes;
};
// The recipient box holds what the send request's name field holds.
constexpr FieldBox kFieldBoxes[] = {
    {61, 39, static_cast<unsigned char>(mail::kNameChars)},
    {61, 65, static_cast<unsigned char>(mail::kSubjectChars)},
    {16, 108, static_cast<unsigned char>(mail::kBodyChars)},
};

// The wheel's step: down a row for a negative delta, up for a positive one.
template <typename T>
void wheel_step(T& position, int delta, int last) {
  // The step is one row however large the delta, worked out in int so that a step up from 0 gives
  // -1 and is clamped before the cast back to T. A list shorter than its view gives a negative
  // `last`, which pins the position at 0.
  const int moved = delta < 0 ? position + 1 : position - 1;
  position = static_cast<T>(std::clamp(moved, 0, std::max(last, 0)));
}

}  // namespace

std::tm DialogBox_Mail::system_local_time(std::time_t seconds) {
  std::tm fields{};
  localtime_r(&seconds, &fields);
  return fields;
}

DialogBox_Mail::DialogBox_Mail(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(300, 80, kWidth, kHeight);
  // -1 marks a free entry, because slot 0 is a real inventory slot and the zeros the arrays start
  // with would name it.
  attached_slots.fill(-1);
  attached_amounts.fill(-1);
}

// The text input may still be bound to one of these strings, which end with the window, so the
// binding has to go first.
DialogBox_Mail::~DialogBox_Mail() { text_input_manager::release_if_bound(recipient, subject, body); }

std::uint32_t DialogBox_Mail::now() const { return game != nullptr ? game->now_ms : 0; }

// Null without a player record, for a slot outside the bag or for an empty one. The pointer is
// borrowed from the record, so look it up again instead of keeping it.
CItem* DialogBox_Mail::carried(int slot) const {
  const CPlayer* record = player();
  if (record == nullptr || slot < 0 || slot >= kCarried) return nullptr;
  return record->inventory[static_cast<std::size_t>(slot)].get();
}

void DialogBox_Mail::post(const std::string& text, char colour) { add_event_message(text.c_str(), colour, true); }

// A newer message replaces the old one and gets the full count of updates again.
void DialogBox_Mail::show_status(const std::string& text) {
  status_text = text;
  status_timer = kStatusUpdates;
}

// A chat line the player is writing beside the window is not the form's to end.
void DialogBox_Mail::end_own_input() {
  const text_input_manager& box = text_input_manager::instance();
  if (box.is_bound_to(recipient) || box.is_bound_to(subject) || box.is_bound_to(body)) {
    text_input_manager::end_input();
  }
}

void DialogBox_Mail::type_into(std::int32_t field) {
  focus = field;
  const FieldBox& box = kFieldBoxes[std::clamp(field, 0, 2)];
  std::string& target = field == kRecipientField ? recipient : field == kSubjectField ? subject : body;
  text_input_manager& input = text_input_manager::instance();
  input.start_input(x + box.dx, y + box.dy, box.max_bytes, target);
  // One line of the box would run past the frame; the body wraps as drawn.
  input.owner_draws = field == kBodyField;
}

bool DialogBox_Mail::on_enable(int, std::int64_t, int, const char*) {
  // A second enable while open changes nothing, so a half-written mail survives it. Attachments
  // aren't reset below because on_disable has already released them.
  if (enabled) return true;
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  set_rect(static_cast<std::int16_t>((screen.logical_width - kWidth) / 2),
           static_cast<std::int16_t>((screen.logical_height - kHeight) / 2), kWidth, kHeight);
  mode = kInbox;
  inbox_scroll = 0;
  recipient.clear();
  subject.clear();
  body.clear();
  focus = kRecipientField;
  blink = false;
  history_open = false;
  recent_recipients = mail::load_recipient_history();
  request_list();
  return true;
}

bool DialogBox_Mail::on_disable() {
  // Closing by any route that reaches here gives the inventory locks back; without it the slots
  // would stay locked with no form to free them.
  end_own_input();
  release_attachments();
  history_open = false;
  return true;
}

void DialogBox_Mail::handle_wheel() {
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  // The wheel is reset only in the branches that use it, so a turn outside these areas stays
  // available to other readers.
  if (input == nullptr || input->get_wheel() == 0) return;
  const int delta = input->get_wheel();
  if (mode == kInbox && is_mouse_in(0, 0, kWidth, kHeight)) {
    // With 20 mails and 14 rows the last scroll position is 6.
    wheel_step(inbox_scroll, delta, static_cast<int>(inbox.size()) - kInboxRows);
    input->reset_wheel();
  } else if (mode == kCompose && attached_count > kAttachmentRows && is_mouse_in(209, 28, 157, 332)) {
    wheel_step(attach_scroll, delta, attached_count - kAttachmentRows);
    input->reset_wheel();
  }
}

void DialogBox_Mail::on_update() {
  if (mode == kInbox && ++blink_counter >= kBlinkUpdates) {
    blink_counter = 0;
    blink = !blink;
  }
  // The count drops first and is tested after, so the text goes in the same update that brings the
  // timer to 0.
  if (!status_text.empty()) {
    if (status_timer > 0) --status_timer;
    if (status_timer == 0) status_text.clear();
  }
  handle_wheel();
  if (mode == kCompose) {
    text_input_manager& box = text_input_manager::instance();
    // Same order as kFieldBoxes and the Focus values, since one index serves both arrays.
    // Repositioning at each update keeps the bound box on its field when the window moves.
    const std::string* fields[] = {&recipient, &subject, &body};
    for (int field = 0; field < 3; ++field) {
      if (!box.is_bound_to(*fields[field])) continue;
      const FieldBox& at = kFieldBoxes[field];
      box.set_position(x + at.dx, y + at.dy);
    }
  }
}

// False means the drop isn't the form's: wrong mode, no held item or a slot outside the bag. True
// means it was dealt with, even when nothing gets attached, as for an equipped item.
bool DialogBox_Mail::on_item_drop() {
  if (mode != kCompose || mouse_cursor::selected_type() != kHeldItem) return false;
  const int slot = mouse_cursor::selected_id();
  if (slot < 0 || slot >= kCarried) return false;
  const CItem* item = carried(slot);
  if (item == nullptr || game == nullptr || game->equipped[static_cast<std::size_t>(slot)] != 0) return true;
  // An attached slot is locked too: it is refused before the lock test would
  // call it in use.
  const auto attached_end = attached_slots.begin() + attached_count;
  if (std::find(attached_slots.begin(), attached_end, slot) != attached_end) return true;
  if (InventoryManager::instance().check_slot_in_use(slot)) return true;
  if (attached_count >= kMostAttachments) {
    show_status(mail_text::kNoMoreSlots);
    return true;
  }
  const CItem* definition = game->get_item_config(item->id);
  // A stack of more than one asks for an amount first and attaches nothing yet; the confirmation
  // arrives through add_attachment. Everything else is attached whole at once.
  if (definition != nullptr && definition->stackable != 0 && item->count > 1) {
    const CPlayer* record = player();
    open_amount_prompt_for(*this, kPromptPurpose, slot, item->count, record->tile_x, record->tile_y);
    return true;
  }
  attach(slot, -1);
  return true;
}

bool DialogBox_Mail::add_attachment(int slot, std::int32_t amount) {
  // The tests from the drop are repeated because the form may have been left, filled up or given
  // this slot while the prompt was open.
  if (mode != kCompose || attached_count >= kMostAttachments) return false;
  const CItem* item = carried(slot);
  if (item == nullptr) return false;
  const auto attached_end = attached_slots.begin() + attached_count;
  if (std::find(attached_slots.begin(), attached_end, slot) != attached_end) return false;
  // Taking the full stack is stored as -1: 50 of 50 becomes -1, 20 of 50 stays 20.
  const bool whole = amount >= 1 && static_cast<std::uint64_t>(amount) >= item->count;
  attach(slot, whole ? -1 : amount);
  return true;
}

// No checks here: the caller must have made sure there is room and that the slot isn't attached
// yet. Lock, mark and list entry are set together, and remove_attachment and release_attachments
// undo all three.
void DialogBox_Mail::attach(int slot, std::int32_t amount) {
  const auto at = static_cast<std::size_t>(attached_count);
  attached_slots[at] = slot;
  attached_amounts[at] = amount;
  InventoryManager& inventory = InventoryManager::instance();
  inventory.lock_slot(slot);
  inventory.mark_mail_attachment(slot);
  ++attached_count;
  // Scrolls to the newest entry: with 12 attached and 10 rows, the view starts at 2.
  attach_scroll = std::max(attached_count - kAttachmentRows, 0);
}

void DialogBox_Mail::mark_attachments() {
  InventoryManager& inventory = InventoryManager::instance();
  // Marks are rebuilt from the list, so the list must be up to date before this is called.
  inventory.clear_mail_attachments();
  for (int i = 0; i < attached_count; ++i) inventory.mark_mail_attachment(attached_slots[static_cast<std::size_t>(i)]);
}

void DialogBox_Mail::remove_attachment(int index) {
  if (index < 0 || index >= attached_count) return;
  // The unlock must come before the shift, which overwrites the slot number. Removing index 1 from
  // 4, 9, 12 leaves 4, 12 and -1 behind them; both arrays shift alike so each amount stays with
  // its slot.
  InventoryManager::instance().unlock_slot(attached_slots[static_cast<std::size_t>(index)]);
  std::copy(attached_slots.begin() + index + 1, attached_slots.end(), attached_slots.begin() + index);
  std::copy(attached_amounts.begin() + index + 1, attached_amounts.end(), attached_amounts.begin() + index);
  attached_slots.back() = -1;
  attached_amounts.back() = -1;
  --attached_count;
  mark_attachments();
}

void DialogBox_Mail::release_attachments() {
  InventoryManager& inventory = InventoryManager::instance();
  // Walks the whole array and not just the counted part, relying on -1 in the free entries.
  // Calling it with nothing attached is harmless.
  for (const std::int32_t slot : attached_slots) {
    if (slot >= 0) inventory.unlock_slot(slot);
  }
  inventory.clear_mail_attachments();
  attached_slots.fill(-1);
  attached_amounts.fill(-1);
  attached_count = 0;
}

void DialogBox_Mail::enter_compose() {
  // Ends input whoever owns it, unlike leave_compose, because type_into binds the box to the
  // recipient field a few lines on.
  text_input_manager::end_input();
  recipient.clear();
  subject.clear();
  body.clear();
  history_open = false;
  release_attachments();
  mode = kCompose;
  type_into(kRecipientField);
}

void DialogBox_Mail::leave_compose() {
  end_own_input();
  release_attachments();
  history_open = false;
  mode = kInbox;
}

void DialogBox_Mail::send() {
  // Tested before the pause is set, so a press without a recipient doesn't delay the next one.
  if (recipient.empty()) return;
  if (now() < next_send_time) return;
  // A send at 10000 ms makes further presses do nothing until 11500.
  next_send_time = now() + kSendPauseMs;
  end_own_input();
  std::vector<mail::MailAttachment> items;
  for (int i = 0; i < attached_count && i < kMostAttachments; ++i) {
    const std::int32_t slot = attached_slots[static_cast<std::size_t>(i)];
    const CItem* item = carried(slot);
    // A slot that has become empty since it was attached is left out of the mail.
    if (item == nullptr) continue;
    const std::int32_t chosen = attached_amounts[static_cast<std::size_t>(i)];
    mail::MailAttachment a;
    a.id = static_cast<std::uint16_t>(item->id);
    // The -1 of a whole stack turns into the count the item has now, not the one it had when
    // attached.
    a.amount = chosen >= 1 ? chosen : static_cast<std::int32_t>(static_cast<std::uint32_t>(item->count));
    a.attribute_words = item->attribute_words;
    a.durability = item->durability;
    a.colour = item->colour;
    a.attribute_bytes = item->attribute_bytes;
    a.gem_id = item->gem_id;
    a.gem_level = item->gem_level;
    a.epic = item->epic;
    items.push_back(a);
  }
  const auto message = mail::send_request(recipient, subject, body, items);
  // The form, its attachments and their locks are left as they are here.
  send_message(message.data(), message.size(), true);
}
