/*
 * Finds and reads font files behind one process-wide cache guarded by a mutex. A miss goes to the
 * installed reader or, without one, to the default, which sends system font paths through
 * fontconfig and the rest to the game's data files. Callers share ownership of the bytes, so a
 * face can go on using them after the cache is emptied.
 */
#include "client/render/text/font_files.h"

#include <fontconfig/fontconfig.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "client/assets/data_file.h"

namespace qm::shared::text {
namespace {

struct FontFileCache {
  std::mutex mutex;
  std::map<std::string, FontBytes> entries;
  FontFileReader reader;
};

FontFileCache& cache() {
  static FontFileCache instance;
  return instance;
}

bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool default_reader(const std::string& path, std::vector<std::uint8_t>& out) {
  // Searching backwards from position 0 can match only there, which makes this a prefix test.
  if (path.rfind(kSystemFontFolder, 0) == 0) {
    const std::string file = resolve_system_font(path);
    return !file.empty() && read_whole_file(file, out);
  }
  return data::read_data_file(path, out);
}

}  // namespace

// Fontconfig answers with its closest match, so a family that is not installed can still yield
// another font's file.
std::string resolve_system_font(const std::string& path) {
  std::string name = path.rfind(kSystemFontFolder, 0) == 0
                         ? path.substr(std::char_traits<char>::length(kSystemFontFolder))
                         : path;
  // Drops only the last extension: "a.b.ttf" asks for "a.b".
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  if (name.empty()) return {};
  if (FcInit() == FcFalse) return {};
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (pattern == nullptr) return {};
  // FcFontMatch expects both substitutions to have been applied to the pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  FcChar8* found = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &found) == FcResultMatch) {
    // The string belongs to the match, so it is copied before the match is destroyed.
    file = reinterpret_cast<const char*>(found);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

FontBytes load_font_file_cached(const std::string& path) {
  FontFileCache& c = cache();
  // Held over the read too, so two threads never read the same file twice.
  std::lock_guard<std::mutex> lock(c.mutex);
  if (auto it = c.entries.find(path); it != c.entries.end()) return it->second;
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  // The reader runs under the lock, so it must not call back into this cache: the mutex is not
  // recursive.
  const bool ok = c.reader ? c.reader(path, *bytes) : default_reader(path, *bytes);
  FontBytes stored = ok && !bytes->empty() ? FontBytes(std::move(bytes)) : nullptr;
  c.entries.emplace(path, stored);
  return stored;
}

void set_font_file_reader(FontFileReader reader) {
  FontFileCache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.reader = std::move(reader);
  c.entries.clear();
}

}  // namespace qm::shared::text
