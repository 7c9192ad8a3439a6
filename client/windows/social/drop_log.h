// The rare-drop log: what the server reported as a rare drop this session,
// newest last. The bag's drops button shows how many it holds.
#pragma once

#include <cstdint>
#include <vector>

struct DropLogEntry {
  // The notification's record as sent; the log window reads it.
  std::vector<std::uint8_t> record;
};

std::vector<DropLogEntry>& drop_log_entries();
void add_drop_log_entry(const std::uint8_t* record, std::size_t length);
