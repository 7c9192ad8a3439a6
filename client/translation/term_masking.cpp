// Placeholders for the terms a translation must not touch, and the clean-up
// of what the translator sends back. Runs on the translation worker; keeps
// nothing between lines.
#include "client/translation/term_masking.h"

#include "client/translation/chat_utf8.h"

namespace chat_translator {

// The world's names as the game spells them (towns and lands, monsters, the
// war event, the game's own name), then the chat abbreviations players use.
constinit const std::array<std::string_view, 61> protected_terms = {
    "Vuzariv",   "Zazuvi",   "Middleland", "Eldiniel", "Aresien",  "Druncnian", "Infernia",
    "Zuviruvo",  "Viderid",  "Deathzone",  "Derozuraz", "Davirarur", "Abyss",   "Cyclops",
    "Hellhound", "Ettin",    "Wyvern",     "Beholder", "Minotaur", "Helclaw",   "Malakor",
    "Gargoyle",  "Centaur",  "Medusa",     "Crusade",  "Quellmark", "Oathmere",
    "pk",        "pkr",      "gg",         "lvl",      "exp",      "xp",        "hp",
    "mp",        "sp",       "dmg",        "def",      "str",      "dex",       "vit",
    "int",       "mag",      "chr",        "ek",       "afk",      "brb",       "lol",
    "xd",        "wtb",      "wts",        "wtt",      "pt",       "gm",        "pvp",
    "pve",       "npc",      "toh",        "lfg",      "pot",      "pots",
};

namespace {

// The most of one translation the chat is given.
constexpr std::size_t kMaxTranslationBytes = 400;
// Counts the characters between the colons, so a whole code is at most 19 bytes.
constexpr std::size_t kMaxEmojiName = 17;
// The last letter of a placeholder runs from 'A' to this one, so one line gets at most 26
// placeholders.
constexpr char kLastPlaceholderLetter = 'Z';

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_alnum(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9'); }
bool is_emoji_char(char c) { return is_ascii_alnum(c) || c == '_'; }
// UTF-8 continuation bytes have the form 10xxxxxx; clean_translation uses this to avoid cutting
// inside a character.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }
char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Changes only ASCII letters, byte for byte, so an offset found in the result is valid in the
// original text too. restore_placeholders relies on that.
std::string upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

// Decides where words end for mask_terms. CJK characters lie above 0x2FFF and are not word
// characters, so "gg" written directly against one is still found. The two exceptions are the
// multiplication and division signs.
bool is_word_code_point(char32_t c) {
  if (c < 0x80) return is_ascii_alnum(static_cast<char>(c));
  return c >= 0xC0 && c <= 0x2FFF && c != 0xD7 && c != 0xF7;
}

// The length of the emoji code (":name:") starting at `at`, or 0.
std::size_t emoji_length(std::string_view text, std::size_t at) {
  std::size_t name = 0;
  while (at + 1 + name < text.size() && name <= kMaxEmojiName && is_emoji_char(text[at + 1 + name])) ++name;
  // The loop may count one past the limit, which tells a name of 17 characters from a longer one.
  // ":smile:" counts 5 and returns 7; "::" counts 0 and is no emoji.
  if (name == 0 || name > kMaxEmojiName) return 0;
  if (at + 1 + name >= text.size() || text[at + 1 + name] != ':') return 0;
  return name + 2;
}

// Compares whole words without regard to ASCII case, so "GG" matches "gg" but "ggs" does not. The
// result points into the table and so gives the table's spelling, not the player's.
const std::string_view* find_term(std::string_view word) {
  for (const std::string_view& term : protected_terms) {
    if (term.size() != word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < term.size() && same; ++i) same = ascii_upper(term[i]) == ascii_upper(word[i]);
    if (same) return &term;
  }
  return nullptr;
}

// Relies on the table's spelling: names start with a capital, abbreviations with a small letter. A
// new entry must follow this to be treated as the right kind.
bool is_proper_noun(std::string_view term) { return !term.empty() && term[0] >= 'A' && term[0] <= 'Z'; }

// Full-width Latin letters (U+FF21..U+FF3A, U+FF41..U+FF5A) as ASCII: some
// models write the placeholder that way in CJK output.
std::string narrow_full_width(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      const auto third = static_cast<unsigned char>(text[i + 2]);
      // U+FF21 is the bytes EF BC A1, so a third byte of A1 gives 'A' and BA gives 'Z'. The small
      // letters start at EF BD 81.
      if (second == 0xBC && third >= 0xA1 && third <= 0xBA) {
        out.push_back(static_cast<char>('A' + (third - 0xA1)));
        // Two here and one from the loop step past the three bytes of the character.
        i += 2;
        continue;
      }
      if (second == 0xBD && third >= 0x81 && third <= 0x9A) {
        out.push_back(static_cast<char>('a' + (third - 0x81)));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

// Moves `letter` on even past a rejected candidate, so no placeholder is given twice in a line.
// For "qxa gg" the line already contains QXA, so "gg" becomes QXB. Returns an empty string once
// the letters run out.
std::string next_placeholder(char& letter, std::string_view upper_line) {
  while (letter >= 'A' && letter <= kLastPlaceholderLetter) {
    const std::string candidate{'Q', 'X', letter};
    ++letter;
    if (upper_line.find(candidate) == std::string_view::npos) return candidate;
  }
  return {};
}

// Builds two texts side by side: `masked` for the translator and `plain` with the terms in place.
// With protect_names, "gg vuzariv :smile:" gives "QXA QXB QXC" and "gg Vuzariv :smile:"; without
// it, "QXA Vuzariv QXB" and the same plain text.
masked_text mask_terms(std::string_view text, bool protect_names) {
  masked_text out;
  if (text.empty()) return out;
  // The search for clashes needs the line in capitals, since restore_placeholders later matches
  // without regard to case.
  const std::string upper = upper_ascii(text);
  char letter = 'A';
  const auto add_masked = [&](std::string_view term) {
    // A repeated term gets a new placeholder each time, "gg gg" becoming "QXA QXB", because
    // restoring demands that each one occur exactly once.
    std::string placeholder = next_placeholder(letter, upper);
    // With no letters left the term goes out unmasked, and the rest of the line is still handled.
    if (placeholder.empty()) {
      out.masked.append(term);
      out.plain.append(term);
      return;
    }
    out.masked.append(placeholder);
    out.plain.append(term);
    out.placeholders.emplace_back(std::move(placeholder), std::string(term));
  };

  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ':') {
      const std::size_t length = emoji_length(text, at);
      if (length != 0) {
        std::string placeholder = next_placeholder(letter, upper);
        // Without a placeholder the code falls through: the colon is copied as an ordinary
        // character and the name is then read as a word.
        if (!placeholder.empty()) {
          const std::string_view token = text.substr(at, length);
          out.masked.append(placeholder);
          out.plain.append(token);
          out.placeholders.emplace_back(std::move(placeholder), std::string(token));
          at += length;
          continue;
        }
      }
    }
    std::size_t end = at;
    while (end < text.size()) {
      const CodePoint cp = decode_code_point(text, end);
      if (!is_word_code_point(cp.value)) break;
      end += cp.length;
    }
    // No word starts here, so one whole character is copied, keeping multi-byte characters intact.
    if (end == at) {
      const std::string_view character = text.substr(at, decode_code_point(text, at).length);
      out.masked.append(character);
      out.plain.append(character);
      at += character.size();
      continue;
    }
    const std::string_view word = text.substr(at, end - at);
    const std::string_view* term = find_term(word);
    if (term == nullptr) {
      out.masked.append(word);
      // Names are left to the translator when protect_names is off, yet both texts still get the
      // table's spelling.
      out.plain.append(word);
    } else if (is_proper_noun(*term) && !protect_names) {
      out.masked.append(*term);
      out.plain.append(*term);
    } else {
      // A name comes back in the table's spelling, while an abbreviation keeps the player's own,
      // so "GG" stays "GG".
      add_masked(is_proper_noun(*term) ? *term : word);
    }
    at = end;
  }
  return out;
}

// Works on a copy, so on false the caller's translation is unchanged. False means the translator
// lost, repeated or altered a placeholder.
bool restore_placeholders(std::string& translation, const masked_text& masked) {
  if (masked.placeholders.empty()) return true;
  std::string work = narrow_full_width(translation);
  for (const auto& [placeholder, term] : masked.placeholders) {
    if (placeholder.empty()) return false;
    // Made anew for every placeholder, because the previous replacement shifted the offsets.
    const std::string upper = upper_ascii(work);
    std::size_t found = std::string::npos;
    int whole = 0;
    for (std::size_t at = upper.find(placeholder); at != std::string::npos; at = upper.find(placeholder, at + 1)) {
      const std::size_t after = at + placeholder.size();
      // A placeholder counts only when it stands alone: "QXAs" is refused, but a CJK character
      // beside it is fine, as its bytes are not ASCII letters or digits.
      const bool clear_before = at == 0 || !is_ascii_alnum(upper[at - 1]);
      const bool clear_after = after >= upper.size() || !is_ascii_alnum(upper[after]);
      if (clear_before && clear_after) {
        found = at;
        ++whole;
      }
    }
    // With none the term would be missing, and with two it is unclear which one stands for it.
    if (whole != 1) return false;
    work.replace(found, placeholder.size(), term);
  }
  translation = std::move(work);
  return true;
}

// Control characters such as line breaks become spaces, outer spaces go, and the length is capped
// in bytes. Text with nothing but spaces gives an empty string.
std::string clean_translation(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = out.find_last_not_of(' ');
  out = out.substr(first, last - first + 1);
  if (out.size() <= kMaxTranslationBytes) return out;

  std::size_t cut = kMaxTranslationBytes;
  // A continuation byte at the cut means a character would be split, so the cut moves back to its
  // lead byte. With a two-byte character at 399 and 400, `back` stays 1 and 399 bytes remain.
  while (cut > 0 && is_continuation(out[cut])) {
    std::size_t back = 1;
    while (back <= 4 && back <= cut && is_continuation(out[cut - back])) ++back;
    if (back <= 4 && back <= cut) {
      cut -= back;
      break;
    }
    // Four continuation bytes in a row are no character; step past them and
    // try again from there.
    cut = cut >= 5 ? cut - 5 : 0;
  }
  out.resize(cut);
  return out;
}

}  // namespace chat_translator
