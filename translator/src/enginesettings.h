// The engine's knobs as the driver and the host take them from the settings.
#pragma once

#include <cstdint>

struct EngineSettings {
  std::uint64_t cpuThreads = 1;
  std::uint64_t workspace = 128;
  bool cacheTranslations = true;
};
