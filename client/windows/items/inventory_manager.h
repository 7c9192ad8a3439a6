// The rule book of the 50 carried slots: equipping and its refusals, locks,
// mail marks, the drawing order, removals and the batched equip notices.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/core/game_link.h"

class CPlayer;
class CItem;

class InventoryManager : public GameLink {
 public:
  static InventoryManager& instance();
  static constexpr int kSlots = 50;

  // The equip toggle: refusals are posted, an accepted equip sends 2562.
  void equip_item(int slot);
  // The checks before a consumable is used; posts its own refusal.
  bool can_use_item(int slot);
  std::int32_t total_weight() const;
  std::int32_t count_inventory_items() const;
  static int count_warehouse_items(const CPlayer& player);

  bool is_slot_locked(int slot) const;
  void lock_slot(int slot);
  void unlock_slot(int slot);
  bool try_lock_slot(int slot);
  void unlock_all_slots() { locked_.fill(false); }
  void unlock_all() { unlock_all_slots(); }
  bool check_slot_in_use(int slot);

  void mark_mail_attachment(int slot);
  bool is_mail_attachment(int slot) const;
  void clear_mail_attachments() { mail_marks_.fill(0); }
  // Every lock and mail mark: they belong to one stay in the world and one
  // bag, and a window torn down with its screen never lets go of its own.
  void release_all_holds() {
    unlock_all_slots();
    clear_mail_attachments();
  }

  void bring_to_front(bool skip, int slot);
  void queue_release_notice(const std::string& name, std::uint32_t now);
  void flush_notices(std::uint32_t now);
  void flush_equip_notice();
  void flush_release_notice();
  // The slot leaves every item hotkey, each release posted.
  void release_item_hotkeys(int slot);
  // The server took the slot's item away.
  void remove_item(int slot);

  // Back to the first-use state: no locks, marks or batches.
  void reset();

 private:
  InventoryManager() = default;
  CItem* carried(int slot) const;
  void send_equip_toggle(int slot);
  void post(const std::string& text);
  // Moves the slot out of the drawing order and closes every gap.
  void take_out_of_order(int slot);

  std::array<bool, kSlots> locked_{};
  std::array<std::uint8_t, kSlots> mail_marks_{};
  std::int32_t equip_batch_count_ = 0;
  std::string equip_batch_text_;
  std::uint32_t equip_batch_time_ = 0;
  std::int32_t release_batch_count_ = 0;
  std::string release_batch_text_;
  std::uint32_t release_batch_time_ = 0;
};
