/*
 * Gives random 32-bit values from a replaceable source: while the stored function is empty, a call
 * reads std::random_device instead.
 */
#include "client/ui/frontend/login_look/login_random.h"

#include <random>
#include <utility>

namespace {

std::function<std::uint32_t()>& source() {
  static std::function<std::uint32_t()> s;
  return s;
}

}  // namespace

std::uint32_t login_entropy() {
  if (source()) return source()();
  std::random_device device;
  return device();
}

void set_login_entropy_source(std::function<std::uint32_t()> s) { source() = std::move(s); }
