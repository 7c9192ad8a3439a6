/*
 * Hands out the one set of trade entries, built on first use, and registers a callback that puts a
 * default set in its place.
 */
#include "client/windows/trade/exchange_entries.h"

#include "client/base/static_reset.h"

ExchangeEntries& exchange_entries() {
  static ExchangeEntries entries;
  return entries;
}

namespace {
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { exchange_entries() = ExchangeEntries{}; });
}  // namespace
