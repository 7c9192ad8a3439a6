/*
 * Hands out integers from a replaceable function kept in one process-wide slot, and falls back to
 * std::rand while that slot is empty.
 */
#include "client/base/random_seam.h"

#include <cstdlib>
#include <utility>

namespace qm::shared::rand_seam {
namespace {

std::function<int()>& source() {
  static std::function<int()> fn;
  return fn;
}

}  // namespace

int next() {
  const auto& fn = source();
  return fn ? fn() : std::rand();
}

void set_source(std::function<int()> fn) { source() = std::move(fn); }

}  // namespace qm::shared::rand_seam
