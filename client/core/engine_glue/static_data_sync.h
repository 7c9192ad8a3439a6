// The static-data exchange on the game connection: the init-data request
// with the cached hashes, the cache check, table requests and reloads, the
// readiness rule, `ensure_config_table`, and the item list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/net/net_session_host.h"
#include "client/net/static_data_messages.h"

struct CoreGameState;
struct StaticDataState;
struct NetSessionState;

namespace qm::shared::net {

inline constexpr std::uint32_t kConfigRequestTimeoutMs = 10000;
inline constexpr std::uint8_t kModeWaitInitData = 3;
inline constexpr std::uint8_t kModeLoginResult = 14;
inline constexpr char kReasonConfigTimeout[] = "G:cfgTimeout";
inline constexpr char kConfigReloadNotice[] =
    "Administration kicked off a config reload, some lag may occur.";
inline constexpr char kItemListWithoutPlayer[] = "Item list arrived without a player record; ignored";

// Table number of a static-data message id, or -1.
int config_table_of(std::uint32_t id);

class StaticDataSync {
 public:
  StaticDataSync(CoreGameState& core, StaticDataState& data, NetSessionState& session,
                 INetSessionHost& host)
      : core_(core), data_(data), session_(session), host_(host) {}

  void on_init_data(const std::uint8_t* bytes, std::size_t length);
  // Table messages, cache check and reload from the game connection.
  void on_static_data_message(std::uint32_t id, const std::uint8_t* bytes, std::size_t length);
  // Balance, palette and attribute types from the login connection.
  void on_login_static_table(std::uint32_t id, const std::uint8_t* bytes, std::size_t length);
  void on_cache_check(const std::uint8_t* bytes, std::size_t length);
  void on_reload(const std::uint8_t* bytes, std::size_t length);
  bool ensure_config_table(int table);
  void request_config_tables(const TableFlags& flags);
  // True when the list replaced the bag.
  bool on_item_list(const std::uint8_t* bytes, std::size_t length);

 private:
  void after_table(int table);
  void set_complete();
  bool tables_0_to_4_have_entries() const;

  CoreGameState& core_;
  StaticDataState& data_;
  NetSessionState& session_;
  INetSessionHost& host_;
};

}  // namespace qm::shared::net
