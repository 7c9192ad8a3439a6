/*
 * Reads the list of downloadable models, picks the entry for a language pair, derives its file
 * paths and names, checks downloaded bytes against the entry and builds the texts that describe an
 * installed model. read_model_list filters while it parses, so the resulting JSON holds little
 * beyond what the functions below look up. choose_model_entry then yields the "files" object that
 * model_file_paths reads, and download_order turns those paths into a list without a repeated
 * vocabulary. No state outlives a call, and only write_file touches the disk. The filter's key
 * names and its choice of entry must stay in step with the later look-ups.
 */
#include "client/translation/model_files.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "client/translation/http_get.h"
#include "client/translation/translator_client.h"
#include "common/crypto/sha256.h"

namespace chat_translator {

namespace {

constexpr std::string_view kReleaseMark = "Release";
constexpr char kPreferredArchitecture[] = "base-memory";

// The translator's configuration for a model folder; its four "{}" take the
// model, source vocabulary, target vocabulary and shortlist names.
constexpr std::string_view kConfigFormat =
    "relative-paths: true\n"
    "models:\n"
    "  - {}\n"
    "vocabs:\n"
    "  - {}\n"
    "  - {}\n"
    "shortlist:\n"
    "    - {}\n"
    "    - false\n"
    "beam-size: 1\n"
    "normalize: 1.0\n"
    "word-penalty: 0\n"
    "mini-batch: 64\n"
    "maxi-batch: 1000\n"
    "maxi-batch-sort: src\n"
    "workspace: 2000\n"
    "max-length-factor: 2.0\n"
    "skip-cost: true\n"
    "gemm-precision: int8shiftAlphaAll\n";

// One pass over the format: inserted values are not scanned again, so a "{}" inside a value stays
// as it is. Placeholders beyond the last value are copied literally and surplus values are
// ignored.
std::string fill_format(std::string_view format, const std::vector<const std::string*>& values) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{' && i + 1 < format.size() && format[i + 1] == '}' && next < values.size()) {
      out += *values[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

bool is_release(const nlohmann::json& entry) {
  if (!entry.is_object()) return false;
  const std::string status = string_member(entry, "releaseStatus");
  // A prefix test: "Release 2" passes, "release" does not. compare clamps the length, so a shorter
  // or empty status is merely unequal.
  return status.compare(0, kReleaseMark.size(), kReleaseMark) == 0;
}

bool equal_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, which a plain char can hold; hence
    // the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool is_chat_language_code(std::string_view code) {
  // Relies on the chat languages lying between these two enumerators. Pairs of a language outside
  // that range would be filtered out of the list.
  for (int value = static_cast<int>(lang::english); value <= static_cast<int>(lang::japanese); ++value) {
    if (code == language_code(static_cast<lang>(value))) return true;
  }
  return false;
}

// "xx-yy" with two chat languages: the only keys install_model looks up.
bool is_usable_pair(const std::string& key) {
  // The length test comes first and keeps key[2] and both substr calls within the string.
  return key.size() == 5 && key[2] == '-' && is_chat_language_code(std::string_view(key).substr(0, 2)) &&
         is_chat_language_code(std::string_view(key).substr(3, 2));
}

bool is_one_of(const std::string& key, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (key == name) return true;
  }
  return false;
}

// Where a value sits on the one path through the list the installer reads,
// as the parser counts depth.
enum Level : int {
  // A key and its value share a depth: "models" and its object are at 1, a pair's key and its
  // array at 2. An array element is one deeper than its array, so an entry object is at 3, and a
  // container's end reports the same depth as its start.
  kRoot = 0,
  kListMember = 1,   // "baseUrl", "models"
  kPairArray = 2,    // a pair's entries under "models"
  kEntry = 3,
  kEntryMember = 4,  // "releaseStatus", "architecture", "files"
  kFile = 5,         // "model", "lexicalShortlist", "vocab", "srcVocab", "trgVocab"
  kFileMember = 6,   // "path", "uncompressedSize", "uncompressedHash"
  kLevels = 7,
};

// The parser callback of read_model_list. A container where the path has
// none (or of the other kind) is dropped in an array but kept empty under a
// kept key: the readers take it as they took the value it stood for, and
// nlohmann's parser would leave a placeholder in the object for a dropped
// one. Of a pair's entries only the one choose_model_entry would pick stays,
// since the parser rescans an array each time an element object ends.
class ListFilter {
 public:
  using Event = nlohmann::json::parse_event_t;

  // Called by the parser for each event in document order; false drops the key, value or
  // container. The two skip states are handled before the switch, so the cases below see only
  // events on the path or at its edge.
  bool operator()(int depth, Event event, nlohmann::json& parsed) {
    // Everything deeper than the skipped container belongs to it. The first event at its depth or
    // above ends the skip and is then handled normally: the container's own end if it was kept
    // empty, otherwise whatever follows it.
    if (skip_above_ >= 0) {
      if (depth > skip_above_) return false;
      skip_above_ = -1;
    }
    const bool starts = event == Event::object_start || event == Event::array_start;
    if (dropped_key_ >= 0) {
      // The value of the key just dropped.
      dropped_key_ = -1;
      // A scalar is over with this one event, but a container still has its contents to come, and
      // they must not be taken for keys of the path.
      if (starts) skip_above_ = depth;
      return false;
    }
    switch (event) {
      case Event::key:
        return keep_key(depth, parsed.get_ref<const std::string&>());
      case Event::object_start:
      case Event::array_start:
        if (fits(depth, event == Event::object_start)) {
          // A new pair begins, so no entry chosen for an earlier one may carry over.
          if (depth == kPairArray) chosen_ = nullptr;
          return true;
        }
        skip_above_ = depth;
        // The root and a pair's entries have no key in front of them, so they can be dropped
        // outright. Elsewhere true keeps the container while skip_above_ discards its contents.
        return depth != kRoot && depth != kEntry;
      case Event::value:
        // Scalars among a pair's entries go. One under a key gets here only if the key was kept,
        // and a scalar root is turned away by read_model_list.
        return depth != kEntry;
      case Event::object_end:
        // The entry is complete only at its end, so it is judged here. choose moves it out if it
        // wins, and returning false then removes the element from the array.
        if (depth == kEntry) choose(parsed);
        return depth != kEntry;
      case Event::array_end:
        // The array has lost all its elements by now. The winner goes in only here because a later
        // entry could still have replaced it.
        if (depth == kPairArray && !chosen_.is_null()) {
          parsed.push_back(std::move(chosen_));
          chosen_ = nullptr;
        }
        return true;
    }
    return true;
  }

 private:
  bool keep_key(int depth, const std::string& key) {
    bool keep = false;
    switch (depth) {
      case kListMember:
        keep = is_one_of(key, {"baseUrl", "models"});
        break;
      case kPairArray:
        keep = is_usable_pair(key);
        break;
      case kEntryMember:
        keep = is_one_of(key, {"releaseStatus", "architecture", "files"});
        break;
      case kFile:
        keep = is_one_of(key, {"model", "lexicalShortlist", "vocab", "srcVocab", "trgVocab"});
        break;
      case kFileMember:
        keep = is_one_of(key, {"path", "uncompressedSize", "uncompressedHash"});
        break;
      default:
        break;
    }
    if (!keep) {
      // Only its being non-negative matters: it makes the next event count as this key's value.
      dropped_key_ = depth;
      return false;
    }
    // Remembers for this depth whether the key just kept takes an object; fits reads it when the
    // value starts. With "baseUrl": {"a": 1} the flag at depth 1 is false, so the object is kept
    // but emptied.
    holds_object_[depth] = (depth == kListMember && key == "models") || (depth == kEntryMember && key == "files") ||
                           depth == kFile;
    return true;
  }

  bool fits(int depth, bool object) const {
    switch (depth) {
      case kRoot:
      case kEntry:
        return object;
      case kPairArray:
        return !object;
      case kListMember:
      case kEntryMember:
      case kFile:
        return object && holds_object_[depth];
      default:
        return false;
    }
  }

  // The first release entry, replaced by every later base-memory one.
  void choose(nlohmann::json& entry) {
    if (!is_release(entry)) return;
    // Releases with architectures "x", "base-memory", "y" leave the second; of two base-memory
    // ones the later wins. choose_model_entry must follow the same rule.
    if (!chosen_.is_null() && string_member(entry, "architecture") != kPreferredArchitecture) return;
    chosen_ = std::move(entry);
  }

  int skip_above_ = -1;  // events deeper than this belong to a dropped value
  int dropped_key_ = -1;
  std::array<bool, kLevels> holds_object_{};
  nlohmann::json chosen_;
};

}  // namespace

nlohmann::json read_model_list(const std::uint8_t* data, std::size_t size) {
  ListFilter filter;
  // The first false at the end turns exceptions off: malformed or empty input gives a discarded
  // value, which fails is_object and so returns JSON null. The second leaves comments in the input
  // an error.
  nlohmann::json list = nlohmann::json::parse(
      data, data + size,
      [&filter](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        return filter(depth, event, parsed);
      },
      false, false);
  if (!list.is_object()) return nullptr;
  return list;
}

// The result points into `list` and is valid only while that lives unchanged.
const nlohmann::json* choose_model_entry(const nlohmann::json& list, lang source, lang target) {
  const nlohmann::json* models = object_member(list, "models");
  if (models == nullptr) return nullptr;
  const std::string key = std::string(language_code(source)) + "-" + language_code(target);
  const auto it = models->find(key);
  if (it == models->end() || !it->is_array()) return nullptr;
  const nlohmann::json* chosen = nullptr;
  for (const nlohmann::json& entry : *it) {
    if (!is_release(entry)) continue;
    // Same rule as ListFilter::choose. After read_model_list the array holds at most one entry;
    // the loop also settles a list that was not filtered.
    if (chosen == nullptr || string_member(entry, "architecture") == kPreferredArchitecture) chosen = &entry;
  }
  if (chosen == nullptr) return nullptr;
  // If the chosen entry has no usable "files", the result is null; no other entry is tried in its
  // place.
  return object_member(*chosen, "files");
}

std::string entry_file_path(const nlohmann::json& files, std::string_view member) {
  const nlohmann::json* file = object_member(files, member);
  return file != nullptr ? string_member(*file, "path") : std::string();
}

std::string file_base_name(const std::string& path) {
  // "a/b/model.bin.gz" gives "model.bin". Only one ".gz" is removed, and a path ending in a slash
  // gives an empty name, which is_accepted_file_name refuses.
  const auto slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  constexpr std::string_view kGz = ".gz";
  if (name.size() >= kGz.size() && name.compare(name.size() - kGz.size(), kGz.size(), kGz) == 0) {
    name.erase(name.size() - kGz.size());
  }
  return name;
}

bool is_accepted_file_name(const std::string& name) {
  // Both dot names consist of allowed characters, so the loop below would let them through.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    // Slashes, backslashes and colons are excluded, so a name stays a single path component. So
    // are spaces, quotes and line breaks, which matters because model_config_text inserts names
    // unquoted.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

ModelFilePaths model_file_paths(const nlohmann::json& files) {
  ModelFilePaths paths;
  paths.model = entry_file_path(files, "model");
  paths.shortlist = entry_file_path(files, "lexicalShortlist");
  paths.source_vocab = entry_file_path(files, "vocab");
  // A "vocab" file serves both sides; only without one are the separate vocabularies read. Paths
  // that are absent stay empty here.
  paths.target_vocab = paths.source_vocab;
  if (paths.source_vocab.empty()) {
    paths.source_vocab = entry_file_path(files, "srcVocab");
    paths.target_vocab = entry_file_path(files, "trgVocab");
  }
  return paths;
}

std::vector<std::string> download_order(const ModelFilePaths& paths) {
  std::vector<std::string> order{paths.model, paths.shortlist, paths.source_vocab};
  // A shared vocabulary is listed once, giving three files instead of four.
  if (paths.target_vocab != paths.source_vocab) order.push_back(paths.target_vocab);
  return order;
}

// Checks only what the entry states: without a size or hash, or without an object at all, that
// check passes. The size comes first, so a wrong length is refused without hashing the data.
bool file_matches_entry(const nlohmann::json& file_object, const std::uint8_t* data, std::size_t size) {
  if (!file_object.is_object()) return true;
  const auto size_it = file_object.find("uncompressedSize");
  if (size_it != file_object.end() && size_it->is_number()) {
    bool same = false;
    // nlohmann's is_number_integer is true for unsigned numbers as well, so the unsigned case has
    // to be tested first.
    if (size_it->is_number_unsigned()) {
      same = size_it->get<std::uint64_t>() == size;
    } else if (size_it->is_number_integer()) {
      const std::int64_t value = size_it->get<std::int64_t>();
      // Without the sign test, -1 would convert to the largest 64-bit value.
      same = value >= 0 && static_cast<std::uint64_t>(value) == size;
    } else {
      // A size written as 1e3 is parsed as a double and still matches 1000 bytes.
      same = size_it->get<double>() == static_cast<double>(size);
    }
    if (!same) return false;
  }
  const std::string hash = string_member(file_object, "uncompressedHash");
  if (hash.empty()) return true;
  return equal_ignoring_case(hash, qm::common::crypto::sha256_hex(data, size));
}

bool same_origin(const std::string& list_url, const std::string& file_url) {
  const std::optional<UrlParts> list = split_url(list_url);
  const std::optional<UrlParts> file = split_url(file_url);
  // A URL that does not split matches nothing. The same host under http and https counts as two
  // origins, whereas the host's letter case makes no difference.
  return list && file && list->secure == file->secure && equal_ignoring_case(list->host, file->host) &&
         list->port == file->port;
}

std::string model_config_text(const std::string& model, const std::string& source_vocab,
                              const std::string& target_vocab, const std::string& shortlist) {
  // The order is that of the placeholders in kConfigFormat. The format has two vocabulary lines,
  // so a shared vocabulary is passed as both arguments.
  return fill_format(kConfigFormat, {&model, &source_vocab, &target_vocab, &shortlist});
}

std::string model_meta_text() {
  const nlohmann::json meta = {{"installedOn", ""}, {"modelUrl", ""}, {"repositoryUrl", ""}};
  return meta.dump(4);
}

// What is written here is read back by model_choice.cpp: is_mozilla_model looks for the marks in
// "modelName", "repository" and "shortName", and find_installed_model matches "srcTags" and
// "trgTag". Change both sides together.
std::string model_info_text(lang source, lang target) {
  const std::string source_code = language_code(source);
  const std::string target_code = language_code(target);
  const std::string source_name = language_name(source);
  const std::string target_name = language_name(target);
  const std::string model_name_format = "{}-{} (Mozilla)";
  nlohmann::json info = nlohmann::json::object();
  info["API"] = 1;
  info["modelName"] = fill_format(model_name_format, {&source_name, &target_name});
  info["repository"] = "Mozilla";
  info["shortName"] = source_code + "-" + target_code + "-mozilla";
  info["src"] = source_name;
  info["srcTags"] = nlohmann::json::object({{source_code, source_name}});
  info["trg"] = target_name;
  info["trgTag"] = target_code;
  info["type"] = "base";
  info["version"] = 1;
  return info.dump(2);
}

bool write_file(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // An empty file needs no fwrite, so `data` may be null when `size` is 0.
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  // Closed even after a failed write, so the handle is not leaked. fclose flushes what is still
  // buffered, and a full disk may show only then, so its result counts as well.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

bool write_file(const std::filesystem::path& path, const std::string& text) {
  return write_file(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace chat_translator
