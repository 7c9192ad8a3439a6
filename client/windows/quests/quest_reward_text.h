// The texts a quest giver's window shows: reward labels, durations, the
// justified quest description and the giver's default speech.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Text measuring for the justified layout; the game measures with font 0 at
// the default size, tests with a fixed-width stand-in.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual int width(const std::string& text) const = 0;
  // How many leading characters of `text` fit `max_width`.
  virtual int fit(const std::string& text, int max_width) const = 0;
};

// The game's measuring: font 0, default size.
const TextMeasure& default_text_measure();

struct JustifiedWord {
  std::string text;
  std::int32_t x = 0;
};
using JustifiedLine = std::vector<JustifiedWord>;

// The label drawn for a reward: its display text translated (a leading
// "x<count> " kept), then " (<translated detail>)" when there is a detail.
std::string compose_reward_label(const std::string& display_text, const std::string& detail);
// Translates each blank-separated word on its own and joins them with one
// blank.
std::string translate_words(const std::string& text);
// 59 -> "59s", 60 -> "1m", 3660 -> "1h 1m".
std::string format_duration(std::int32_t seconds);
// Lays `text` out in lines of justified words (x offsets in px); the last
// line and lines that would gape keep normal spacing.
std::vector<JustifiedLine> layout_justified_text(const std::string& text, int width,
                                                 const TextMeasure& measure);
// What a giver says when its offer brings no speech line.
const std::vector<std::string>& default_giver_lines();
