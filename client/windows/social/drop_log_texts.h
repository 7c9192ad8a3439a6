// What the drop-log window shows and what its notifications log.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace drop_log_text {

inline constexpr char kTitle[] = "Item Drops";
// Index order is date, tier, name, mob.
inline constexpr std::array<const char*, 4> kSortLabels{"Sort: Date", "Sort: Tier", "Sort: Name", "Sort: Mob"};
inline constexpr char kClear[] = "Clear";
inline constexpr char kEmpty[] = "(no rare drops yet)";
inline constexpr char kFrom[] = "from ";
inline constexpr char kConfirmClear[] = "Clear all drops?";
inline constexpr char kYes[] = "YES";
inline constexpr char kNo[] = "NO";

// Both numbers are printed in decimal: sub-code 3036 with 20 bytes gives "[drop-log] aviso 3036 de
// 20 bytes demasiado corto; ignorado".
inline std::string short_notice(int sub_code, std::size_t length) {
  return "[drop-log] aviso " + std::to_string(sub_code) + " de " + std::to_string(length) +
         " bytes demasiado corto; ignorado";
}
// Claimed 5 and whole 3 give a line that announces 5 entries, brings 3 complete ones and says that
// just those are read.
inline std::string missing_entries(int claimed, int whole) {
  return "[drop-log] la lista anuncia " + std::to_string(claimed) + " entradas y trae " + std::to_string(whole) +
         " completas; solo se leen esas";
}
// The caller passes the limit, so the text holds no number of its own.
inline std::string list_full(std::size_t most) {
  return "[drop-log] la lista ya tiene " + std::to_string(most) + " entradas; se ignoran las nuevas";
}

}  // namespace drop_log_text
