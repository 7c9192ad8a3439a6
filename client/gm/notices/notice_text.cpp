/*
 * Turns the numbers and server texts of a notice into strings ready to draw: durations, clock
 * times, filled templates and wrapped lines. Fixed words go through translated_string, which falls
 * back to the text it was given. Wrapping goes by measured width, so callers must pass the font
 * and size they will draw with. The clock and the local-time conversion sit behind two
 * process-wide function pointers, where null selects the system's own; a static reset sets both
 * back to null.
 */
#include "client/gm/notices/notice_text.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "client/base/static_reset.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"

namespace gm_notices {

int notice_text_width(int font, const std::string& text, int size) {
  // The mask keeps the low 32 bits of the measurement as the width. The text is measured as not
  // bold.
  return static_cast<int>(qm::shared::text::measure_text(font, text.c_str(), size, false) &
                          0xFFFFFFFFu);
}

namespace {

std::int64_t (*g_wall_clock)() = nullptr;
LocalTimeConversion g_local_time = nullptr;

// The variable exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  g_wall_clock = nullptr;
  g_local_time = nullptr;
});

bool system_local_time(std::int64_t seconds, int& year, int& month, int& day, int& hour,
                       int& minute) {
  const auto t = static_cast<std::time_t>(seconds);
  // Refuses a time that a narrower time_t cannot hold, instead of converting a truncated one.
  if (static_cast<std::int64_t>(t) != seconds) return false;
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return false;
  year = local.tm_year + 1900;
  // The month stays counted from 0, as the table of month names is indexed; a replacement
  // conversion must do the same.
  month = local.tm_mon;
  day = local.tm_mday;
  hour = local.tm_hour;
  minute = local.tm_min;
  return true;
}


// Appends the lines of one paragraph; the last line is left in `line`.
void build_lines(int font, const std::string& text, int max_width, int size,
                 std::vector<std::string>& lines, std::string& line) {
  line.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t space = text.find(' ', start);
    const std::string word =
        text.substr(start, space == std::string::npos ? std::string::npos : space - start);
    // The first word of a line is taken unmeasured, which is how an overlong word gets a line to
    // itself. Leading spaces vanish here, while a double space inside a line survives as an empty
    // word.
    if (line.empty()) {
      line = word;
    } else {
      std::string candidate = line + " " + word;
      if (notice_text_width(font, candidate, size) > max_width) {
        lines.push_back(line);
        line = word;
      } else {
        line = std::move(candidate);
      }
    }
    if (space == std::string::npos) break;
    start = space + 1;
  }
}

}  // namespace

std::int64_t wall_clock_seconds() {
  if (g_wall_clock != nullptr) return g_wall_clock();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void set_wall_clock_source(std::int64_t (*source)()) { g_wall_clock = source; }

void set_local_time_conversion(LocalTimeConversion conversion) { g_local_time = conversion; }

std::string translated_string(const char* text) {
  if (text == nullptr) return {};
  const char* shown = qm::shared::text::translate_text(text);
  return shown != nullptr ? shown : text;
}

std::string format_count_word(std::int32_t count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + translated_string(count == 1 ? singular : plural);
}

std::string format_duration_words(std::int32_t seconds) {
  if (seconds <= 0) return translated_string("permanently");
  // Days must be tested before hours, as whole days are whole hours too: 172800 gives "2 days",
  // 90000 gives "25 hours", and 5400 falls through to "90 minutes".
  if (seconds % 86400 == 0) return format_count_word(seconds / 86400, "day", "days");
  if (seconds % 3600 == 0) return format_count_word(seconds / 3600, "hour", "hours");
  // In 64 bits: the rounding up must not overflow near the top of the range.
  const auto minutes = static_cast<std::int32_t>((std::int64_t{seconds} + 59) / 60);
  return format_count_word(minutes < 1 ? 1 : minutes, "minute", "minutes");
}

std::string format_local_clock(std::int64_t seconds_since_1970, bool with_date) {
  static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  const LocalTimeConversion convert = g_local_time != nullptr ? g_local_time : system_local_time;
  if (!convert(seconds_since_1970, year, month, day, hour, minute)) return {};
  // Guards the table lookup below, since a replaced conversion may return any month.
  if (month < 0 || month > 11) return {};
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d", hour, minute);
  if (!with_date) return clock;
  return std::to_string(day) + " " + translated_string(kMonths[month]) + ", " + clock;
}

// Translates first and then looks for the placeholder, so a translation may put it elsewhere in
// the sentence. The argument goes in as it is and is lost if the translation has no placeholder.
std::string fill_placeholder(const char* text, const std::string& argument) {
  std::string shown = translated_string(text);
  if (shown.size() < 2) return shown;
  const std::size_t at = shown.find("{}");
  if (at != std::string::npos) shown.replace(at, 2, argument);
  return shown;
}

std::pair<std::string, std::string> split_first_line(const std::string& text) {
  const std::size_t feed = text.find('\n');
  if (feed == std::string::npos) return {text, {}};
  return {text.substr(0, feed), text.substr(feed + 1)};
}

// Empty text gives no lines here, whereas wrap_paragraphs gives one empty line. Line breaks are
// not treated as such.
std::vector<std::string> wrap_words(int font, const std::string& text, int max_width, int size) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::string line;
  build_lines(font, text, max_width, size, lines, line);
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> wrap_paragraphs(int font, const std::string& text, int max_width,
                                         int size) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = text.find('\n', start);
    const std::string paragraph =
        text.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
    // Starts empty for each paragraph, so a blank one is kept as an empty line: "a", two breaks
    // and "b" give three lines.
    std::string line;
    if (!paragraph.empty()) build_lines(font, paragraph, max_width, size, lines, line);
    lines.push_back(line);
    if (feed == std::string::npos) break;
    start = feed + 1;
  }
  return lines;
}

int pick_notice_font(const std::string& text, int font) {
  for (const char c : text) {
    // In UTF-8 the lead byte 0xE3 begins at U+3000 and continuation bytes end at 0xBF, so single
    // bytes can be tested without decoding. The cast matters where char is signed, as such bytes
    // would compare as negative.
    if (static_cast<unsigned char>(c) >= 0xE3) return 0;
  }
  return font;
}

}  // namespace gm_notices
