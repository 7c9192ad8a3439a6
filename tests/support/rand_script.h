// The test side of the process-wide random source: a script of values or a
// seeded sequence, each put in place for one scope and undone at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "client/base/rand_source.h"

namespace qm::test {

// Answers the scripted values in turn, then `after` for every further draw.
class RandScript {
 public:
  explicit RandScript(std::vector<int> values, int after = 0)
      : values_(std::move(values)), after_(after) {
    previous_ = qm::shared::exchange_rand_source([this] { return next(); });
  }
  ~RandScript() { qm::shared::set_rand_source(std::move(previous_)); }
  RandScript(const RandScript&) = delete;
  RandScript& operator=(const RandScript&) = delete;

  // Draws taken so far, scripted or not.
  std::size_t draws() const { return draws_; }
  bool used_up() const { return draws_ >= values_.size(); }

 private:
  int next() {
    const int v = draws_ < values_.size() ? values_[draws_] : after_;
    ++draws_;
    return v;
  }

  std::vector<int> values_;
  int after_;
  std::size_t draws_ = 0;
  std::function<int()> previous_;
};

// A repeatable sequence in 0..kRandMax from a seed, for tests that need many
// draws without caring which.
class SeededRand {
 public:
  explicit SeededRand(std::uint32_t seed) : engine_(seed) {
    previous_ = qm::shared::exchange_rand_source(
        [this] { return static_cast<int>(engine_() % (qm::shared::kRandMax + 1u)); });
  }
  ~SeededRand() { qm::shared::set_rand_source(std::move(previous_)); }
  SeededRand(const SeededRand&) = delete;
  SeededRand& operator=(const SeededRand&) = delete;

 private:
  std::minstd_rand engine_;
  std::function<int()> previous_;
};

}  // namespace qm::test
