/*
 * Holds the single table of translations and switches language and fonts together.
 * load_language_table only records the language and empties the table, so lookups return the
 * source text until replace_language_table installs entries. Both drop the converted-text cache
 * before touching the table and bump the font generation afterwards.
 */
#include "client/windows/options/ui_language.h"

#include "client/core/settings/config_manager.h"
#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "client/render/text/utf8_text.h"
#include "client/windows/options/ui_font.h"

namespace {

struct LanguageTable {
  int language = 0;
  std::unordered_map<std::string, std::string> entries;
};

// A function-local static is built on first use, so a lookup during start-up cannot meet an
// unconstructed table.
LanguageTable& table() {
  static LanguageTable instance;
  return instance;
}

constexpr int kKorean = 2;
constexpr int kChinese = 4;

// The shipped file first, then the same face from the system, then a face
// every system has.
void load_cjk_font(qm::shared::text::ITextRenderer& renderer, int language) {
  const bool korean = language == kKorean;
  // Each attempt runs only if the one before failed; the result of the last is not checked.
  if (renderer.load_font(korean ? "fonts/malgun.ttf" : "fonts/msyh.ttc")) return;
  if (renderer.load_font_by_name(korean ? "malgun" : "msyh")) return;
  renderer.load_font_by_name("tahoma");
}

}  // namespace

const char* translate_ui_text(const char* text) {
  if (text == nullptr) return nullptr;
  const auto& entries = table().entries;
  if (entries.empty()) return text;
  const auto it = entries.find(text);
  // The pointer refers to the string inside the map, so clearing or replacing the entries ends its
  // life.
  return it != entries.end() ? it->second.c_str() : text;
}

void load_language_table(int language) {
  // Converted texts hold translations of the old language.
  qm::shared::text::clear_text_cache();
  table().language = language;
  table().entries.clear();
  qm::shared::text::bump_font_generation();
}

int current_language() { return table().language; }

void replace_language_table(std::unordered_map<std::string, std::string> entries) {
  qm::shared::text::clear_text_cache();
  table().entries = std::move(entries);
  qm::shared::text::bump_font_generation();
}


bool is_cjk_language(int language) { return language == kKorean || language == kChinese; }

void apply_language_and_font(int language) {
  load_language_table(language);
  namespace text = qm::shared::text;
  const bool cjk = is_cjk_language(language);
  // The numbered renderers get the font as well as the default one, and any that is absent is
  // skipped. This comes before apply_ui_font, which keeps the loaded face when cjk is true.
  if (cjk) {
    if (auto* renderer = text::get_default_text_renderer()) load_cjk_font(*renderer, language);
    for (int n = 0; n < text::kNumberedFontCount; ++n) {
      if (auto* renderer = text::get_text_renderer(n)) load_cjk_font(*renderer, language);
    }
  }
  const ConfigManager& config = ConfigManager::get();
  apply_ui_font(config.display.uiFontIndex, config.display.uiFontSize, config.display.uiFontAlternate,
                cjk);
}
