#include "client/windows/titles/statistics_store.h"

void on_statistics_notify(CGame&, const std::uint8_t*, std::size_t) {}
