// Reward labels, durations, justified descriptions and the default speech of
// the quest giver's window.
#include "client/windows/quests/quest_reward_text.h"

#include <cctype>
#include <cstring>

#include "client/render/text/font_table.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/options/tr.h"
#include "client/windows/options/ui_language.h"

namespace {

constexpr char kSeconds[] = "{}s";
constexpr char kMinutes[] = "{}m";
constexpr char kHours[] = "{}h";
constexpr char kHoursMinutes[] = "{}h {}m";
// Widest gap that justifying may open, in multiples of the normal blank.
constexpr int kMaxJustifiedSpaces = 3;

// Falls back to the text itself when the translation gives null.
std::string translated(const std::string& text) {
  const char* out = translate_ui_text(text.c_str());
  return out != nullptr ? std::string(out) : text;
}

// Keeps the width beside the word so the line layout need not measure it again.
struct MeasuredWord {
  std::string text;
  int width = 0;
};

// Splits at blanks, then breaks words wider than the line where the fit
// allows; a word the fit cannot break stays whole and overflows.
std::vector<MeasuredWord> measured_words(const std::string& text, int width,
                                         const TextMeasure& measure) {
  std::vector<MeasuredWord> out;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end;
    int w = measure.width(word);
    // Cuts off as many bytes as fit and measures the rest again. At 10 pixels a character and a
    // line of 100, a word of 25 characters becomes pieces of 10, 10 and 5. The check on n ends the
    // loop when the fit makes no progress or claims the whole word.
    while (w > width) {
      const int n = measure.fit(word, width);
      if (n < 1 || static_cast<std::size_t>(n) >= word.size()) break;
      std::string head = word.substr(0, static_cast<std::size_t>(n));
      const int head_width = measure.width(head);
      out.push_back({std::move(head), head_width});
      word.erase(0, static_cast<std::size_t>(n));
      w = measure.width(word);
    }
    out.push_back({std::move(word), w});
  }
  return out;
}

}  // namespace

// Translates each word on its own and joins them with single blanks, so leading, trailing and
// repeated blanks vanish.
std::string translate_words(const std::string& text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) {
      if (!out.empty()) out.push_back(' ');
      out += translated(text.substr(at, end - at));
    }
    at = end + 1;
  }
  return out;
}

// Tries the text as a whole first, and takes it apart only if that changes nothing. For "x3
// Potion" the digit scan stops at index 2, so "x3 " is kept and "Potion" is translated alone.
std::string compose_reward_label(const std::string& display_text, const std::string& detail) {
  std::string label = translated(display_text);
  if (label == display_text) {
    // "x<count> <rest>": the count stays, the rest is translated on its own.
    std::size_t digits = 1;
    while (digits < display_text.size() &&
           std::isdigit(static_cast<unsigned char>(display_text[digits])) != 0) {
      ++digits;
    }
    if (display_text.size() >= 3 && display_text[0] == 'x' && digits > 1 &&
        digits < display_text.size() && display_text[digits] == ' ') {
      label = display_text.substr(0, digits + 1) + translated(display_text.substr(digits + 1));
    }
  }
  if (!detail.empty()) label += " (" + translate_words(detail) + ")";
  return label;
}

// Each unit is cut off, not rounded: 59 gives 59s, 3599 gives 59m, 3659 gives 1h and 5400 gives 1h
// 30m.
std::string format_duration(std::int32_t seconds) {
  if (seconds < 60) return format_fields(tr_pattern(kSeconds), {seconds});
  if (seconds < 3600) return format_fields(tr_pattern(kMinutes), {seconds / 60});
  const std::int32_t minutes = (seconds % 3600) / 60;
  if (minutes == 0) return format_fields(tr_pattern(kHours), {seconds / 3600});
  return format_fields(tr_pattern(kHoursMinutes), {seconds / 3600, minutes});
}

// Translates the text before splitting it, then fills each line with as many words as fit at
// normal spacing and places them by offset. Text without words gives no lines.
std::vector<JustifiedLine> layout_justified_text(const std::string& text, int width,
                                                 const TextMeasure& measure) {
  const char* hooked = qm::shared::text::translate_text(text.c_str());
  const std::string shown = hooked != nullptr ? std::string(hooked) : text;
  // A blank's width is found as the difference it makes between two letters.
  const int space = measure.width("n n") - measure.width("nn");
  const std::vector<MeasuredWord> words = measured_words(shown, width, measure);

  std::vector<JustifiedLine> lines;
  std::size_t h = 0;
  while (h < words.size()) {
    long long used = words[h].width;
    std::size_t l = h;
    while (l + 1 < words.size() && used + space + words[l + 1].width <= width) {
      ++l;
      used += space + words[l].width;
    }
    const bool last = l + 1 >= words.size();
    double gap = space;
    // The last line and one-word lines keep the normal gap; for a single word this also avoids
    // dividing by zero. With a width of 100, a blank of 4 and words of 30, 30 and 30, the gap
    // becomes 5. Words of 40 and 30 would need 30, over the limit of 12, so they stay at 4.
    if (!last && l > h) {
      long long sum = 0;
      for (std::size_t k = h; k <= l; ++k) sum += words[k].width;
      const double stretched = static_cast<double>(width - sum) / static_cast<double>(l - h);
      if (stretched <= kMaxJustifiedSpaces * space) gap = stretched;
    }
    JustifiedLine line;
    // The position stays fractional and is rounded only when stored, so rounding errors do not add
    // up along the line.
    double x = 0.0;
    for (std::size_t k = h; k <= l; ++k) {
      line.push_back({words[k].text, static_cast<std::int32_t>(x + 0.5)});
      x += words[k].width + gap;
    }
    lines.push_back(std::move(line));
    h = l + 1;
  }
  return lines;
}

const std::vector<std::string>& default_giver_lines() {
  // Built on the first call and shared afterwards, so the returned reference stays valid.
  static const std::vector<std::string> lines = {
      "So... a challenger stands before me.",
      "I have tasks that demand a strong hand.",
      "Complete one, and claim your reward.",
  };
  return lines;
}
