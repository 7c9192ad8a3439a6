// Which tables travel: hashes out at game entry, the server's verdict back,
// replays from the cache, requests for the rest and the wait for them.
#include "client/core/engine_glue/static_data_sync.h"

#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/core/static_data/config_cache.h"
#include "client/core/game_state.h"
#include "client/core/player_flags.h"
#include "client/base/logger.h"
#include "client/core/static_data/static_data_state.h"
#include "client/core/static_data/static_data_tables.h"
#include "client/core/static_data/item_list.h"
#include "client/net/messages.h"
#include "client/net/net_session.h"
#include "client/net/net_session_state.h"

namespace qm::shared::net {

namespace {

// The hash of table n starts at 61 + 65 * n, for example at byte 191 for table 2.
constexpr std::size_t kHashesOffset = 61;
constexpr std::size_t kHashField = 65;

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Byte 6 + n of a flag message; a byte beyond the end counts as 0.
bool flag_at(const std::uint8_t* bytes, std::size_t length, int table) {
  const std::size_t at = kTableFlagsOffset + std::size_t(table);
  return bytes != nullptr && at < length && bytes[at] != 0;
}

}  // namespace

// Callers rely on -1 to drop messages that carry no table.
int config_table_of(std::uint32_t id) {
  switch (id) {
    case kMsgItemTable: return kTableItems;
    case kMsgMagicTable: return kTableMagic;
    case kMsgSkillTable: return kTableSkills;
    case kMsgNpcTable: return kTableNpcTypes;
    case kMsgMapNameTable: return kTableMapNames;
    case kMsgBalanceConfig: return kTableBalance;
    case kMsgColorPalette: return kTablePalette;
    case kMsgAttributeTypes: return kTableAttributes;
    default: return -1;
  }
}

// Handles the answer that lets the client into the game. A refusal leads to the login result
// screen, an acceptance sends the entry request with the cache hashes and starts the wait, and any
// other type is ignored.
void StaticDataSync::on_init_data(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr || length < kMessageHeaderSize) return;
  const std::uint16_t type = get_u16(bytes + 4);
  if (type == kInitDataRefused) {
    host_.set_login_result_code("3J");
    host_.change_game_mode(kModeLoginResult);
    return;
  }
  if (type != kInitDataAccepted) return;
  std::uint8_t request[kInitDataRequestSize] = {};
  GameEntryFields fields;
  fields.character_name = session_.m_character_name;
  fields.account_name = session_.m_account_name;
  fields.password = session_.m_password;
  fields.observer_mode = host_.observer_mode();
  fields.entry_ticket = session_.m_entry_ticket;
  make_game_entry(request, fields);
  // Has to follow make_game_entry: the id and type written here turn the filled-in entry message
  // into the request for init data.
  put_u32(request, kMsgInitDataRequest);
  put_u16(request + 4, 0);
  request[60] = 38;
  for (int n = 0; n < kConfigTableCount; ++n) {
    write_text_field(request + kHashesOffset + kHashField * n, kHashField, ConfigCache::get().get_hash(n));
  }
  if (session_.m_game_socket != nullptr) NetSession(session_, host_).send_message(request, sizeof request);
  std::memset(request, 0, sizeof request);  // the password is not kept on the stack
  host_.change_game_mode(kModeWaitInitData);
}

void StaticDataSync::on_static_data_message(std::uint32_t id, const std::uint8_t* bytes,
                                            std::size_t length) {
  // The cache check and the reload notice carry flags instead of a table, so they are taken out
  // before the id is looked up.
  if (id == kMsgCacheCheck) {
    on_cache_check(bytes, length);
    return;
  }
  if (id == kMsgReloadNotice) {
    on_reload(bytes, length);
    return;
  }
  const int table = config_table_of(id);
  if (table < 0) return;
  StaticDataTables(core_, data_).read_table(table, bytes, length);
  after_table(table);
}

void StaticDataSync::on_login_static_table(std::uint32_t id, const std::uint8_t* bytes,
                                           std::size_t length) {
  const int table = config_table_of(id);
  // Only these three tables are accepted at login. after_table is not called, so neither the
  // request states nor the completion of the static data is touched.
  if (table == kTableBalance || table == kTablePalette || table == kTableAttributes) {
    StaticDataTables(core_, data_).read_table(table, bytes, length);
  }
}

bool StaticDataSync::tables_0_to_4_have_entries() const {
  StaticDataTables tables(core_, data_);
  for (int n = kTableItems; n <= kTableMapNames; ++n)
    if (!tables.has_entries(n)) return false;
  return true;
}

// Marks the data complete even before the map is entered, but clears the overlay only once it has
// been.
void StaticDataSync::set_complete() {
  data_.static_data_complete = true;
  if (data_.map_entered) host_.clear_overlay();
}

void StaticDataSync::after_table(int table) {
  // Request states exist only for tables up to the map names, hence the bound. Going back to 0
  // lets ensure_config_table start afresh if the table arrived without entries.
  if (table <= kTableMapNames) data_.config_request_state[table] = 0;
  if (table == kTableBalance || table == kTableAttributes) return;
  if (!data_.static_data_complete && tables_0_to_4_have_entries()) set_complete();
}

// Rebuilds the definitions after the server has compared the hashes. All are cleared first, then
// each table is either replayed from the cache or marked for a request, so nothing from before the
// check remains in use.
void StaticDataSync::on_cache_check(const std::uint8_t* bytes, std::size_t length) {
  StaticDataTables tables(core_, data_);
  tables.clear_definitions();
  TableFlags needed{};
  bool any_needed = false;
  for (int n = 0; n < kConfigTableCount; ++n) {
    if (n == kTableMapNames) core_.map_name_overrides.clear();
    // The order matters: the cache is replayed only if the server calls the table current, and the
    // entries are counted after the replay. A missing flag byte, a failed replay or an empty
    // result all lead to a request.
    const bool current = flag_at(bytes, length, n) && replay_cached_table(tables, n) && tables.has_entries(n);
    if (!current) {
      ConfigCache::get().clear_pending(n);
      needed[n] = true;
      any_needed = true;
    }
    // State 2 means requested, as in ensure_config_table, whose timeout then runs from the time
    // set below.
    if (n <= kTableMapNames) data_.config_request_state[n] = current ? 0 : 2;
  }
  if (any_needed) {
    request_config_tables(needed);
    data_.config_request_ms = now_ms();
    return;
  }
  set_complete();
}

// Empties flagged tables and asks for them again. Items, magic and skills are not emptied here, so
// their present entries stay usable while the new ones travel.
void StaticDataSync::on_reload(const std::uint8_t* bytes, std::size_t length) {
  TableFlags flags{};
  for (int n = 0; n < kConfigTableCount; ++n) {
    flags[n] = flag_at(bytes, length, n);
    if (!flags[n]) continue;
    ConfigCache::get().clear_pending(n);
    switch (n) {
      case kTableNpcTypes:
        for (NpcType& type : core_.npc_types) type = NpcType{};
        data_.npc_type_count = 0;
        break;
      case kTableMapNames: core_.map_name_overrides.clear(); break;
      case kTableBalance: data_.formulas.clear(); break;
      case kTablePalette: core_.palette_loaded = 0; break;
      case kTableAttributes: core_.attribute_params.loaded = false; break;
      default: break;
    }
  }
  request_config_tables(flags);
  if (player_is_game_master(core_.player)) {
    host_.show_notice(kConfigReloadNotice, 5);
  }
}

void StaticDataSync::request_config_tables(const TableFlags& flags) {
  if (session_.m_game_socket == nullptr) return;
  std::uint8_t request[kTableRequestSize];
  make_table_request(request, flags);
  // The result is looked at: a request lost with its connection must end the
  // session like any other send, not wait for a table that cannot come.
  NetSession(session_, host_).on_send_result(session_.m_game_socket->send(request, sizeof request));
}

// Meant to be called repeatedly until it returns true. State 0 tries the cache and moves to 1 if
// that fails; the next call sends the request and moves to 2; later calls wait. A timeout moves to
// 3 and ends the connection once, after which calls just return false. Entries found at the start
// of any call reset the state to 0. Tables outside items to map names are refused.
bool StaticDataSync::ensure_config_table(int table) {
  if (table < kTableItems || table > kTableMapNames) return false;
  StaticDataTables tables(core_, data_);
  std::uint8_t& state = data_.config_request_state[table];
  if (tables.has_entries(table)) {
    state = 0;
    return true;
  }
  switch (state) {
    case 0:
      if (replay_cached_table(tables, table) && tables.has_entries(table)) return true;
      state = 1;
      return false;
    case 1: {
      TableFlags flags{};
      flags[table] = true;
      state = 2;
      data_.config_request_ms = now_ms();
      request_config_tables(flags);
      return false;
    }
    case 2:
      // The unsigned subtraction stays right when the 32-bit clock wraps between request and
      // check.
      if (now_ms() - data_.config_request_ms > kConfigRequestTimeoutMs) {
        state = 3;
        core_.last_socket_value = table;
        session_.m_disconnect_code = table;
        session_.m_disconnect_reason = kReasonConfigTimeout;
        host_.change_game_mode(kModeConnectionLost);
      }
      return false;
    default:
      return false;
  }
}

// Saves the three link tables, fills them with -1 and then applies the list, so links to the old
// bag cannot mix with the new items. True tells CGame::on_item_list that the bag was replaced and
// its holds can go.
bool StaticDataSync::on_item_list(const std::uint8_t* bytes, std::size_t length) {
  const auto kept_order = data_.inventory_order;
  const auto kept_links = core_.equipped_slot_by_position;
  const auto kept_requests = data_.pending_equip_requests;
  data_.inventory_order.fill(-1);
  core_.equipped_slot_by_position.fill(-1);
  data_.pending_equip_requests.fill(-1);
  // The result is ignored on purpose: the call sets off the cache replay or request, and the list
  // is applied whether or not the item table is there yet.
  ensure_config_table(kTableItems);
  if (core_.player == nullptr) {
    qm::logger::write(1, qm::logger::warn, kItemListWithoutPlayer);
    return false;
  }
  if (!apply_item_list(core_, data_, *core_.player, bytes, length)) {
    // A list too short for what it announces is ignored whole: the items
    // stay, and so must the links that say where they are worn.
    data_.inventory_order = kept_order;
    core_.equipped_slot_by_position = kept_links;
    data_.pending_equip_requests = kept_requests;
    qm::logger::write(1, qm::logger::warn,
                      "Item list of " + std::to_string(length) + " bytes is cut short; ignored");
    return false;
  }
  return true;
}

}  // namespace qm::shared::net
