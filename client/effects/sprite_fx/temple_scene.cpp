// The temple scene is not drawn by this client yet, so it never runs.
#include "client/effects/sprite_fx/temple_scene.h"

#include <utility>

namespace {

std::function<bool(TempleSceneStatus&)>& test_source() {
  static std::function<bool(TempleSceneStatus&)> source;
  return source;
}

}  // namespace

bool TempleScene::status(CGame&, TempleSceneStatus& out) {
  if (test_source()) return test_source()(out);
  return false;
}

void TempleScene::set_status_for_tests(std::function<bool(TempleSceneStatus&)> source) {
  test_source() = std::move(source);
}
