// The parts of a model install that need no network: reading the list,
// choosing its entry for a pair, the entry's file names and checks, and the
// three description files the translator reads from an installed model folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "client/translation/chat_languages.h"

namespace chat_translator {

// The part of a downloaded model list the installer can use: "baseUrl" and,
// under "models", the arrays of the pairs whose two codes are chat languages,
// each holding only the entry choose_model_entry picks, with only the members
// it and the file checks read. Everything else is dropped while parsing, so
// junk never takes memory. Not an object when the bytes are not one JSON
// object.
nlohmann::json read_model_list(const std::uint8_t* data, std::size_t size);

// The "files" object of the pair's chosen entry: the first entry whose
// "releaseStatus" begins with "Release", replaced by every later such entry
// whose "architecture" is "base-memory". Null when the list offers none.
const nlohmann::json* choose_model_entry(const nlohmann::json& list, lang source, lang target);

// The member's "path" string; empty when the member is not an object or has
// no "path" string.
std::string entry_file_path(const nlohmann::json& files, std::string_view member);

// The part of a list path after its last "/", without a final ".gz".
std::string file_base_name(const std::string& path);

// A plain file name inside the model folder that may also stand unquoted in
// the model's YAML configuration: letters, digits, ".", "_" and "-" only,
// and neither "." nor "..".
bool is_accepted_file_name(const std::string& name);

// The paths of one entry's files, as the list gives them; the target
// vocabulary is the source one when the entry has a single "vocab".
struct ModelFilePaths {
  std::string model;
  std::string shortlist;
  std::string source_vocab;
  std::string target_vocab;
};
ModelFilePaths model_file_paths(const nlohmann::json& files);

// The downloads of an entry in order: model, shortlist, source vocabulary,
// and the target vocabulary only when its path differs.
std::vector<std::string> download_order(const ModelFilePaths& paths);

// False when the file object gives a size (any JSON number) that differs
// from `size`, or a non-empty "uncompressedHash" that is not the SHA-256 of
// the bytes (hex letters in either case).
bool file_matches_entry(const nlohmann::json& file_object, const std::uint8_t* data, std::size_t size);

// True when `file_url` has the scheme, host and port of `list_url`.
bool same_origin(const std::string& list_url, const std::string& file_url);

inline constexpr char kModelConfigName[] = "config.intgemm8bitalpha.yml";
inline constexpr char kModelMetaName[] = "modelMeta.json";
inline constexpr char kModelInfoName[] = "model_info.json";

std::string model_config_text(const std::string& model, const std::string& source_vocab,
                              const std::string& target_vocab, const std::string& shortlist);
std::string model_meta_text();
std::string model_info_text(lang source, lang target);

// Creates or truncates the file and writes the bytes unchanged; true when
// no write or close failed.
bool write_file(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
bool write_file(const std::filesystem::path& path, const std::string& text);

}  // namespace chat_translator
