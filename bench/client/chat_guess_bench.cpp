// Cost of readying a chat line for translation: the language guess and the
// term masking over 10,000 generated lines in mixed languages, beside a naive
// form of both (a lower-cased copy of every word, searched in every list and
// compared with every term).
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "client/translation/chat_languages.h"
#include "client/translation/term_masking.h"

namespace {

constexpr int kLines = 10000;

std::vector<std::string> words_of(std::string_view list) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t start = list.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const std::size_t end = list.find(' ', start);
    words.emplace_back(list.substr(start, end - start));
    at = end;
  }
  return words;
}

// Lines of 3 to 12 words from one language's list, with capitals, typed
// accents, abbreviations, world names, emoji codes and now and then a line in
// a CJK script or nothing recognisable.
std::vector<std::string> make_lines() {
  std::vector<std::vector<std::string>> lists;
  for (const auto& list : chat_translator::word_lists) lists.push_back(words_of(list.words));
  const char* extras[] = {"mañana", "ação", "cześć", "Vuzariv", "gg", "lvl", ":smile:", "wts", "ZAZUVI", "xd",
                          "¿qué?",  "LOL",  "200k",  "Ettin",   "afk"};
  const char* others[] = {"안녕하세요 여러분", "こんにちは世界", "你好世界", "привет всем", "12345 !!!"};
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525U + 1013904223U;
    return seed >> 8;
  };
  std::vector<std::string> lines;
  lines.reserve(kLines);
  for (int i = 0; i < kLines; ++i) {
    if (next() % 20 == 0) {
      lines.emplace_back(others[next() % std::size(others)]);
      continue;
    }
    const auto& words = lists[next() % lists.size()];
    const int count = 3 + static_cast<int>(next() % 10);
    std::string line;
    for (int w = 0; w < count; ++w) {
      if (!line.empty()) line += ' ';
      if (next() % 6 == 0) {
        line += extras[next() % std::size(extras)];
        continue;
      }
      std::string word = words[next() % words.size()];
      if (next() % 8 == 0) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
      line += word;
    }
    if (next() % 3 == 0) line += next() % 2 == 0 ? "!" : "?";
    lines.push_back(std::move(line));
  }
  return lines;
}

const std::vector<std::string>& lines() {
  static const std::vector<std::string> made = make_lines();
  return made;
}

std::string lower_copy(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The guess as first written: every word copied lower-cased and searched as
// " word " in every list.
chat_translator::lang naive_guess(const std::string& line) {
  chat_translator::WordCounters counters{};
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t end = at;
    while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]))) ++end;
    if (end > at) {
      const std::string needle = " " + lower_copy(std::string_view(line).substr(at, end - at)) + " ";
      int holders = 0;
      std::size_t holder = 0;
      for (std::size_t l = 0; l < chat_translator::word_lists.size(); ++l) {
        if (chat_translator::word_lists[l].words.find(needle) != std::string_view::npos) {
          ++holders;
          holder = l;
        }
      }
      if (holders == 1) ++counters[holder];
    }
    at = end + 1;
  }
  std::size_t best = 0;
  for (std::size_t l = 1; l < counters.size(); ++l) {
    if (counters[l] > counters[best]) best = l;
  }
  return counters[best] > 0 ? chat_translator::word_lists[best].language : chat_translator::lang::unknown;
}

// Masking as first written: every word and every term copied lower-cased
// and compared.
std::string naive_mask(const std::string& line) {
  std::string out;
  std::size_t at = 0;
  char letter = 'A';
  while (at < line.size()) {
    std::size_t end = at;
    while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]))) ++end;
    if (end == at) {
      out += line[at++];
      continue;
    }
    const std::string word = lower_copy(std::string_view(line).substr(at, end - at));
    bool masked = false;
    for (const std::string_view term : chat_translator::protected_terms) {
      if (lower_copy(term) == word && letter <= 'Z') {
        out += std::string("QX") + letter++;
        masked = true;
        break;
      }
    }
    if (!masked) out += line.substr(at, end - at);
    at = end;
  }
  return out;
}

void BM_GuessAndMask(benchmark::State& state) {
  const auto& all = lines();
  for (auto _ : state) {
    for (const std::string& line : all) {
      const chat_translator::lang guessed = chat_translator::guess_language(line);
      benchmark::DoNotOptimize(guessed);
      chat_translator::masked_text masked = chat_translator::mask_terms(line, guessed == chat_translator::lang::korean);
      benchmark::DoNotOptimize(masked);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_NaiveGuessAndMaskBaseline(benchmark::State& state) {
  const auto& all = lines();
  for (auto _ : state) {
    for (const std::string& line : all) {
      const chat_translator::lang guessed = naive_guess(line);
      benchmark::DoNotOptimize(guessed);
      std::string masked = naive_mask(line);
      benchmark::DoNotOptimize(masked);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

}  // namespace

BENCHMARK(BM_GuessAndMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveGuessAndMaskBaseline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    // Milliseconds per run of all lines, so microseconds a line is x1000 / lines.
    const double ours = times.time_of("BM_GuessAndMask") * 1000.0 / kLines;
    const double naive = times.time_of("BM_NaiveGuessAndMaskBaseline") * 1000.0 / kLines;
    if (ours > 0.0 && naive > 0.0) {
      std::printf("\nguess and mask %.2f us a line, naive baseline %.2f us (x%.2f; goal x0.5 or less and "
                  "under 20 us)\n",
                  ours, naive, ours / naive);
    }
  });
}
