// The offline engine over Apertium: a model whose options name a mode
// ("apertium-mode: eng-spa") is translated by that mode's programs, kept
// running in null-flush mode for as long as the model is loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {

// `replicas` pipelines run side by side; each keeps many blocks in flight.
std::unique_ptr<Backend> makeApertiumBackend(const Options& options, std::size_t replicas = 1);

// Folders searched for "<mode>.mode", in order.
void setApertiumModeDirs(std::vector<std::string> dirs);
std::vector<std::string> apertiumModeDirs();

// The stages of a mode file, each as a program and its arguments, with every
// program switched to null-flush mode and unknown-word marks turned off.
// Throws std::runtime_error for a file that is not a plain pipeline.
std::vector<std::vector<std::string>> parseModePipeline(const std::string& modeText);

}  // namespace engine
