// A sprite folder with a recording factory and the game's five sprite tables,
// plus readers for what a loader left under a key.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/pak_file.h"
#include "client/assets/sprite_factory.h"
#include "client/base/console_lines.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/sprite_tables.h"
#include "tests/support/recording_sprite_factory.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

class LoadingFixture : public ::testing::Test {
 protected:
  static constexpr int kAbsent = -1;

  void SetUp() override {
    qm::shared::sprite::set_sprite_factory(&factory_);
    qm::shared::sprite::prefer_hd_archives = false;
    qm::console::set_line_sink([this](std::string_view line) { console_ += line; });
  }
  void TearDown() override {
    qm::console::set_line_sink({});
    for (auto id : {qm::loading::TableId::sprites, qm::loading::TableId::tiles,
                    qm::loading::TableId::effects, qm::loading::TableId::item_atlas,
                    qm::loading::TableId::equipment}) {
      table(id).clear();
    }
    qm::shared::sprite::prefer_hd_archives = false;
    qm::shared::sprite::set_sprite_factory(nullptr);
  }

  std::string write(const std::string& name, std::size_t count) {
    return write_test_archive(dir_.path(), name, count);
  }
  std::string in_folder(const std::string& name) const { return dir_.path().string() + "/" + name; }

  SpriteTable& table(qm::loading::TableId id) { return qm::loading::table_of(tables_, id); }

  LoaderSprite* at(qm::loading::TableId id, std::int64_t key) {
    return dynamic_cast<LoaderSprite*>(table(id).get(static_cast<std::uint64_t>(key)));
  }
  // The archive entry shown under the key, or kAbsent.
  int entry_at(qm::loading::TableId id, std::int64_t key) {
    LoaderSprite* s = at(id, key);
    return s != nullptr ? s->entry : kAbsent;
  }
  // Puts a marker sprite (entry 999) under the key, as an earlier load would.
  void plant(qm::loading::TableId id, std::int64_t key) {
    table(id).set(static_cast<std::uint64_t>(key), new LoaderSprite("old", 999, false, &factory_.alive));
  }

  TempDir dir_;
  RecordingSpriteFactory factory_{dir_.path()};
  SpriteTablesState tables_;
  std::string console_;
};

}  // namespace qm::test
