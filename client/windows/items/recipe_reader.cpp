// The recipe file is cut into tokens at five separators; a carriage return is
// not one of them and stays inside its token. Server records are read only
// where they arrived whole, whatever count the message announces.
#include "client/windows/items/recipe_reader.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "client/base/logger.h"
#include "client/windows/items/recipe_texts.h"
#include "common/message_reader.h"

namespace {

constexpr std::string_view kOpening = "BuildItem";
constexpr std::string_view kSeparators = "= ,\t\n";
// Matched whole and in lower case only.
constexpr std::string_view kNoCount = "xxx";
// One name, one skill, six name and count pairs, then three numbers: 1 + 1 + 12 + 3 = 17.
constexpr int kTokensPerRecipe = 17;
constexpr std::size_t kServerNameBytes = 40;

// A prefix match, so a numbered token such as "BuildItem12" opens a recipe too; what follows the
// prefix is not kept.
bool opens_recipe(std::string_view token) { return token.starts_with(kOpening); }

// Counts 5 and 6 may be written "xxx" for none.
std::int32_t material_count(std::string_view token, bool may_be_none) {
  if (may_be_none && token == kNoCount) return 0;
  return recipe_number(token);
}

// Token `n` (0 the name) of a recipe into its field.
void put_token(build_item& r, int n, std::string_view token) {
  if (n == 0) {
    r.name = std::string(token);
  } else if (n == 1) {
    r.required_skill = recipe_number(token);
  } else if (n <= 13) {
    // Tokens 2 to 13 alternate material name and count. Token 7 gives m = 2 with an odd remainder,
    // so it is the third material's count.
    const auto m = static_cast<std::size_t>((n - 2) / 2);
    if ((n - 2) % 2 == 0) {
      r.material_names[m] = std::string(token);
    } else {
      r.material_counts[m] = material_count(token, m >= 4);
    }
  } else if (n == 14) {
    r.value1 = recipe_number(token);
  } else if (n == 15) {
    r.value2 = recipe_number(token);
  } else {
    r.max_skill = recipe_number(token);
  }
}

void log_line(const std::string& line) {
  if (qm::logger::is_enabled(qm::logger::error)) qm::logger::write(0, qm::logger::error, line);
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n'; }

}  // namespace

// Characters after the digits are ignored, so a last value on a line that kept its carriage
// return, "12\r", still reads as 12.
std::int32_t recipe_number(std::string_view token) {
  std::size_t at = 0;
  while (at < token.size() && blank(token[at])) ++at;
  bool negative = false;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) negative = token[at++] == '-';
  // One above the 32-bit maximum, so that the digits of -2147483648 pass the loop; a positive
  // 2147483648 is turned down after the sign is applied.
  constexpr std::int64_t kMagnitudeLimit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
  std::int64_t value = 0;
  bool digits = false;
  for (; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at) {
    digits = true;
    value = value * 10 + (token[at] - '0');
    // Checked at each digit, which keeps a very long run of digits from overflowing the 64-bit
    // value.
    if (value > kMagnitudeLimit) return 0;
  }
  if (!digits) return 0;
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(value);
}

bool read_recipe_text(std::string_view text, RecipeList& recipes) {
  // Old recipes go first, so slots the new text does not reach end up null.
  for (auto& r : recipes) r.reset();
  std::unique_ptr<build_item> open;
  int next_token = 0;
  std::size_t stored = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without a further separator the search gives npos; the minimum makes the token end with the
    // text, and the loop then stops.
    const std::size_t end = std::min(text.find_first_of(kSeparators, at), text.size());
    const std::string_view token = text.substr(at, end - at);
    at = end + 1;
    // Neighbouring separators, as in "a, b", give empty tokens, which do not count towards the
    // seventeen.
    if (token.empty()) continue;
    if (open == nullptr) {
      // Openings are looked for only between recipes; inside one, a token starting with the same
      // word is stored as an ordinary field.
      if (!opens_recipe(token)) continue;
      // Tested when a recipe opens, so exactly 300 recipes log nothing and the store below stays
      // within the array.
      if (stored >= kRecipeSlots) {
        log_line(recipe_text::kLogTooMany);
        return true;
      }
      open = std::make_unique<build_item>();
      next_token = 0;
      continue;
    }
    put_token(*open, next_token++, token);
    // The move leaves `open` null, which sends the loop back to looking for the next opening.
    if (next_token == kTokensPerRecipe) recipes[stored++] = std::move(open);
  }
  if (open != nullptr) {
    log_line(recipe_text::kLogUnfinished);
    return false;
  }
  return true;
}

RecipeListPart read_recipe_list(const std::uint8_t* bytes, std::size_t length) {
  const qm::common::MessageReader m(bytes, length);
  RecipeListPart part;
  // Has to come before the record count below, whose unsigned subtraction would wrap on a shorter
  // message.
  if (!m.has(0, kRecipeListHeader)) {
    char line[128];
    std::snprintf(line, sizeof line, recipe_text::kLogShortList, m.length());
    log_line(line);
    return part;
  }
  part.complete_header = true;
  part.announced_total = m.i16(6);
  part.first_message = m.i16(8);
  part.announced_records = m.u16(10);
  // Division drops a cut last record: 172 bytes leave 160 after the header, so 2 whole records,
  // even if 3 are announced.
  const std::size_t whole = (m.length() - kRecipeListHeader) / kRecipeRecordSize;
  const std::size_t count = std::min<std::size_t>(part.announced_records, whole);
  if (count < part.announced_records) {
    char line[160];
    std::snprintf(line, sizeof line, recipe_text::kLogCutList, static_cast<unsigned>(part.announced_records), whole);
    log_line(line);
  }
  part.records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t r = kRecipeListHeader + i * kRecipeRecordSize;
    RecipeRecord record;
    record.index = m.u16(r + 2);
    record.required_skill = m.i16(r + 4);
    record.max_skill = m.i16(r + 6);
    // Ids lie at offsets 10 to 20 and counts at 22 to 32, two bytes each; the name's 40 bytes from
    // 34 then end the 74-byte record.
    for (std::size_t k = 0; k < kRecipeMaterials; ++k) {
      record.item_ids[k] = m.i16(r + 10 + 2 * k);
      record.counts[k] = m.i16(r + 22 + 2 * k);
    }
    record.name = m.text(r + 34, kServerNameBytes);
    part.records.push_back(std::move(record));
  }
  return part;
}
