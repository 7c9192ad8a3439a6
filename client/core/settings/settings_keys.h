// The settings document: which keys exist, how a stored value is accepted
// and corrected, and how the members are written back. Used by the store only.
#pragma once

#include <nlohmann/json_fwd.hpp>

class ConfigManager;

namespace qm::client::settings {

// Reads the keys present in `doc` into `config` in the document's key order.
// A wrong type under a strict key throws the JSON library's type error; the
// members read before it keep their new values.
void read_document(ConfigManager& config, const nlohmann::json& doc);

// The ten sections built from the members alone, and the "keys" section when
// a deployment gave one.
nlohmann::json build_document(const ConfigManager& config);

// Writes the defaults of the keys a reset covers; the rest stays.
void reset_members(ConfigManager& config, const ConfigManager& defaults);

// Copies every member that the file holds (the ten sections and the keys).
void copy_sections(ConfigManager& to, const ConfigManager& from);

// The nearest of the five window sizes (ties to the smaller one).
void snap_window_size(int& width, int& height);

}  // namespace qm::client::settings
