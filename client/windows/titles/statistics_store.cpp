/*
 * Turns a statistics notice into the one shared store that the window reads when it draws; each
 * accepted notice replaces the values and boss cards but leaves the chosen page alone.
 */
#include "client/windows/titles/statistics_store.h"

#include <algorithm>

#include "client/base/logger.h"
#include "common/message_reader.h"

namespace {

constexpr std::size_t kValuesAt = 6;
constexpr std::size_t kCountAt = 406;
constexpr std::size_t kRecordsAt = 408;
constexpr std::size_t kRecordBytes = 7;

}  // namespace

StatisticsStore& statistics_store() {
  static StatisticsStore store;
  return store;
}

void on_statistics_notify(CGame&, const std::uint8_t* message, std::size_t length) {
  // The full length holds 50 values of 8 bytes from 6 to 406 and 32 records of 7 bytes from 408 to
  // 632, so this one check covers every read below.
  if (message == nullptr || length < kStatisticsNoticeBytes) {
    qm::logger::write(0, qm::logger::warn, "Statistics notice too short, ignored");
    return;
  }
  const qm::common::MessageReader in(message, length);
  StatisticsStore& store = statistics_store();
  for (std::size_t i = 0; i < StatisticsStore::kValues; ++i) store.values[i] = in.i64(kValuesAt + 8 * i);
  const auto shown = static_cast<std::size_t>(std::clamp<int>(in.i16(kCountAt), 0, StatisticsStore::kMaxBossKills));
  store.boss_kills.clear();
  for (std::size_t k = 0; k < shown; ++k) {
    const std::size_t at = kRecordsAt + kRecordBytes * k;
    store.boss_kills.push_back({in.i16(at), in.u8(at + 2), in.i32(at + 3)});
  }
  store.loaded = 1;
}
