#include "client/windows/titles/statistics_store.h"

#include <algorithm>

#include "client/base/logger.h"

namespace {

constexpr std::size_t kValuesAt = 6;
constexpr std::size_t kCountAt = 406;
constexpr std::size_t kRecordsAt = 408;
constexpr std::size_t kRecordBytes = 7;

std::uint64_t le(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

StatisticsStore& statistics_store() {
  static StatisticsStore store;
  return store;
}

void on_statistics_notify(CGame&, const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kStatisticsNoticeBytes) {
    qm::logger::write(0, qm::logger::warn, "Statistics notice too short, ignored");
    return;
  }
  StatisticsStore& store = statistics_store();
  for (std::size_t i = 0; i < StatisticsStore::kValues; ++i) {
    store.values[i] = static_cast<std::int64_t>(le(message + kValuesAt + 8 * i, 8));
  }
  const auto count = static_cast<std::int16_t>(le(message + kCountAt, 2));
  const auto shown = static_cast<std::size_t>(std::clamp<int>(count, 0, StatisticsStore::kMaxBossKills));
  store.boss_kills.clear();
  for (std::size_t k = 0; k < shown; ++k) {
    const std::uint8_t* r = message + kRecordsAt + kRecordBytes * k;
    store.boss_kills.push_back({static_cast<std::int16_t>(le(r, 2)), r[2], static_cast<std::int32_t>(le(r + 3, 4))});
  }
  store.loaded = 1;
}
