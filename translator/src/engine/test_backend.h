// A deterministic engine for the translator's own tests: it upper-cases ASCII
// letters, aligns word i with word i, and can be made to wait or to fail.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace engine {

// Options read: "test-engine" (selects it), "test-prefix" (put before every
// translation), "test-delay-ms", "test-load-error" (thrown at load), "test-load-log"
// (a file that gets one line per load), "test-repeat" (the translation
// written that many times), "test-fail-on" (texts containing it fail),
// "test-translate-error" (reported for every translation).
std::unique_ptr<Backend> makeTestBackend(const Options& options);

// Called with the source text before each test translation, on the engine's
// thread; tests block here to hold a translation in flight.
void setTestTranslateHook(std::function<void(const std::string&)> hook);

}  // namespace engine
