// The entry point table; filled from the context in a later change.
#include "client/map3d/gl/gl_api.h"

namespace map3d {

namespace {

gl_api_t& table() {
  static gl_api_t api;
  return api;
}

}  // namespace

const gl_api_t& gl_api() {
  table().loaded = true;
  return table();
}

void set_gl_lookup_for_tests(const gl_lookup&) { table() = gl_api_t{}; }

}  // namespace map3d
