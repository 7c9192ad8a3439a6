// A generated install for the loading stages: rows name an archive, how many
// sprites it holds, and where the stage must put them.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/client/core/loading/loading_fixture.h"

namespace qm::test {

struct StageRow {
  const char* archive;      // as the stage names it
  int written;              // sprites in the generated archive
  qm::loading::TableId table;
  std::int32_t first;
  int stored;               // keys first .. first + stored - 1 get entries 0 ..
  bool next_empty = false;  // and first + stored stays empty
};

inline constexpr std::int32_t npc_key(std::int32_t type) { return 16440 + 56 * type; }

class StageFixture : public LoadingFixture {
 protected:
  static std::string file_of(const std::string& archive) {
    return archive.ends_with(".vrn") ? archive : archive + ".pak";
  }
  void install(const std::vector<StageRow>& rows) {
    for (const StageRow& row : rows) write(file_of(row.archive), static_cast<std::size_t>(row.written));
  }
  void expect_rows(const std::vector<StageRow>& rows) {
    for (const StageRow& row : rows) {
      SCOPED_TRACE(row.archive);
      const std::string path = in_folder(file_of(row.archive));
      for (int i = 0; i < row.stored; ++i) {
        LoaderSprite* s = at(row.table, row.first + i);
        ASSERT_NE(s, nullptr) << "key " << row.first + i;
        EXPECT_EQ(s->path, path) << "key " << row.first + i;
        EXPECT_EQ(s->entry, i) << "key " << row.first + i;
      }
      if (row.next_empty) {
        EXPECT_EQ(at(row.table, row.first + row.stored), nullptr);
      }
    }
  }
  static std::vector<std::string> lines_with(const std::string& text, const std::string& needle) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (line.find(needle) != std::string::npos) found.push_back(line);
    }
    return found;
  }
};

}  // namespace qm::test
