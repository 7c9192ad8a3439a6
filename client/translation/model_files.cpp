#include "client/translation/model_files.h"

#include <cctype>
#include <cstdio>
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
  return status.compare(0, kReleaseMark.size(), kReleaseMark) == 0;
}

bool equal_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

const nlohmann::json* choose_model_entry(const nlohmann::json& list, lang source, lang target) {
  const nlohmann::json* models = object_member(list, "models");
  if (models == nullptr) return nullptr;
  const std::string key = std::string(language_code(source)) + "-" + language_code(target);
  const auto it = models->find(key);
  if (it == models->end() || !it->is_array()) return nullptr;
  const nlohmann::json* chosen = nullptr;
  for (const nlohmann::json& entry : *it) {
    if (!is_release(entry)) continue;
    if (chosen == nullptr || string_member(entry, "architecture") == kPreferredArchitecture) chosen = &entry;
  }
  if (chosen == nullptr) return nullptr;
  return object_member(*chosen, "files");
}

std::string entry_file_path(const nlohmann::json& files, std::string_view member) {
  const nlohmann::json* file = object_member(files, member);
  return file != nullptr ? string_member(*file, "path") : std::string();
}

std::string file_base_name(const std::string& path) {
  const auto slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  constexpr std::string_view kGz = ".gz";
  if (name.size() >= kGz.size() && name.compare(name.size() - kGz.size(), kGz.size(), kGz) == 0) {
    name.erase(name.size() - kGz.size());
  }
  return name;
}

bool is_accepted_file_name(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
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
  paths.target_vocab = paths.source_vocab;
  if (paths.source_vocab.empty()) {
    paths.source_vocab = entry_file_path(files, "srcVocab");
    paths.target_vocab = entry_file_path(files, "trgVocab");
  }
  return paths;
}

std::vector<std::string> download_order(const ModelFilePaths& paths) {
  std::vector<std::string> order{paths.model, paths.shortlist, paths.source_vocab};
  if (paths.target_vocab != paths.source_vocab) order.push_back(paths.target_vocab);
  return order;
}

bool file_matches_entry(const nlohmann::json& file_object, const std::uint8_t* data, std::size_t size) {
  if (!file_object.is_object()) return true;
  const auto size_it = file_object.find("uncompressedSize");
  if (size_it != file_object.end() && size_it->is_number()) {
    bool same = false;
    if (size_it->is_number_unsigned()) {
      same = size_it->get<std::uint64_t>() == size;
    } else if (size_it->is_number_integer()) {
      const std::int64_t value = size_it->get<std::int64_t>();
      same = value >= 0 && static_cast<std::uint64_t>(value) == size;
    } else {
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
  return list && file && list->secure == file->secure && equal_ignoring_case(list->host, file->host) &&
         list->port == file->port;
}

std::string model_config_text(const std::string& model, const std::string& source_vocab,
                              const std::string& target_vocab, const std::string& shortlist) {
  return fill_format(kConfigFormat, {&model, &source_vocab, &target_vocab, &shortlist});
}

std::string model_meta_text() {
  const nlohmann::json meta = {{"installedOn", ""}, {"modelUrl", ""}, {"repositoryUrl", ""}};
  return meta.dump(4);
}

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
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

bool write_file(const std::filesystem::path& path, const std::string& text) {
  return write_file(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace chat_translator
