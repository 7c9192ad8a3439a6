/*
 * Writes three small gzip files and a JSON list that names them into one folder under the given
 * world path. The texts are built in memory first, so the same model string feeds both its
 * compressed file and the size and hash in the list.
 */
#include "tools/dev_world/model_list.h"

#include <nlohmann/json.hpp>

#include "common/crypto/sha256.h"
#include "tests/support/asset_writer.h"
#include "tests/support/gzip_writer.h"

namespace qm::dev_world {

namespace {

constexpr qm::test::DeflateShape kBest{.level = 9};

}  // namespace

void write_model_list(const std::filesystem::path& world) {
  const std::filesystem::path folder = world / kModelListFolder;
  // Not a neural model: the translator's neural engine is absent here, so an
  // install of it ends at the translator's load error, which is the point.
  const std::string model = "development stand-in for a neural Spanish to English model\n";
  const std::string shortlist = "development stand-in for a lexical shortlist\n";
  const std::string vocab = "development stand-in for a shared vocabulary\n";
  // These file names must match the "path" values below, which are relative to `folder`.
  qm::test::write_bytes(folder / "es-en" / "model.esen.intgemm.alphas.bin.gz", qm::test::gzip_member(model, kBest));
  qm::test::write_bytes(folder / "es-en" / "lex.50.50.esen.s2t.bin.gz", qm::test::gzip_member(shortlist, kBest));
  qm::test::write_bytes(folder / "es-en" / "vocab.esen.spm.gz", qm::test::gzip_member(vocab, kBest));

  nlohmann::json files;
  // Size and hash describe the text before compression, so they come from `model` and not from the
  // gzip bytes.
  files["model"] = {{"path", "es-en/model.esen.intgemm.alphas.bin.gz"},
                    {"uncompressedSize", model.size()},
                    {"uncompressedHash", qm::common::crypto::sha256_hex(model.data(), model.size())}};
  files["lexicalShortlist"] = {{"path", "es-en/lex.50.50.esen.s2t.bin.gz"}};
  files["vocab"] = {{"path", "es-en/vocab.esen.spm.gz"}};
  // The extra braces around the entry make the value of "es-en" an array holding one object.
  const nlohmann::json list = {
      {"baseUrl", ""},
      {"models",
       {{"es-en", {{{"releaseStatus", "Release"}, {"architecture", "base-memory"}, {"files", files}}}}}}};
  qm::test::write_text(folder / kModelListFile, list.dump(2));
}

}  // namespace qm::dev_world
