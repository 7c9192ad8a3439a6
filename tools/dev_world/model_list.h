// A tiny translation-model list for the development world: the Spanish to
// English entry with three small gzip files, so a run can show the chat's
// one-time model download end to end without the public list.
#pragma once

#include <filesystem>

namespace qm::dev_world {

// The hidden folder of the world that holds the list (kept out of the
// Launcher's content) and the list's name inside it.
inline constexpr const char* kModelListFolder = ".translation_models";
inline constexpr const char* kModelListFile = "models.json";

// Writes the list (its "baseUrl" left empty: the update server fills in
// where it serves the files) and the files it names.
void write_model_list(const std::filesystem::path& world);

}  // namespace qm::dev_world
