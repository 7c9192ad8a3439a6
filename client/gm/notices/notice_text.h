// Texts of the notices a game master's measures show: durations in words,
// local clock times, a one-placeholder fill, word wrapping and the font rule.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gm_notices {

// "permanently" for 0 or less; else whole days, whole hours, or minutes
// rounded up.
std::string format_duration_words(std::int32_t seconds);
// "5 minutes": the singular only for exactly 1; the word is translated.
std::string format_count_word(std::int32_t count, const char* singular, const char* plural);
// "07:05", or with the date "7 Mar, 14:05", in the local time zone; empty
// when the time cannot be converted.
std::string format_local_clock(std::int64_t seconds_since_1970, bool with_date);
// The translated template with its first "{}" replaced.
std::string fill_placeholder(const char* text, const std::string& argument);
std::string translated_string(const char* text);
// The text up to its first line break, and what follows that break.
std::pair<std::string, std::string> split_first_line(const std::string& text);
// Lines broken at spaces; a word wider than the line stands alone.
std::vector<std::string> wrap_words(int font, const std::string& text, int max_width, int size);
// As wrap_words per paragraph, every paragraph's last line kept even when empty.
std::vector<std::string> wrap_paragraphs(int font, const std::string& text, int max_width,
                                         int size);
// Font 0 for text holding characters from U+3000 up, which the named fonts lack.
// The pixel width the notices measure a text at.
int notice_text_width(int font, const std::string& text, int size);
int pick_notice_font(const std::string& text, int font);

// Seconds since 1970 now; tests replace the source (null restores the system clock).
std::int64_t wall_clock_seconds();
void set_wall_clock_source(std::int64_t (*source)());
// The local-time conversion; tests replace it (null restores localtime_r).
using LocalTimeConversion = bool (*)(std::int64_t seconds, int& year, int& month, int& day,
                                     int& hour, int& minute);
void set_local_time_conversion(LocalTimeConversion conversion);

}  // namespace gm_notices
