#include "tools/dev_world/model_list.h"

#include <zlib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "common/crypto/sha256.h"

namespace qm::dev_world {

namespace {

std::string gzip(const std::string& data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib refused to start a gzip member");
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib could not finish a gzip member");
  return out;
}

void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void write_model_list(const std::filesystem::path& world) {
  const std::filesystem::path folder = world / kModelListFolder;
  // Not a neural model: the translator's neural engine is absent here, so an
  // install of it ends at the translator's load error, which is the point.
  const std::string model = "development stand-in for a neural Spanish to English model\n";
  const std::string shortlist = "development stand-in for a lexical shortlist\n";
  const std::string vocab = "development stand-in for a shared vocabulary\n";
  write_text(folder / "es-en" / "model.esen.intgemm.alphas.bin.gz", gzip(model));
  write_text(folder / "es-en" / "lex.50.50.esen.s2t.bin.gz", gzip(shortlist));
  write_text(folder / "es-en" / "vocab.esen.spm.gz", gzip(vocab));

  nlohmann::json files;
  files["model"] = {{"path", "es-en/model.esen.intgemm.alphas.bin.gz"},
                    {"uncompressedSize", model.size()},
                    {"uncompressedHash", qm::common::crypto::sha256_hex(model.data(), model.size())}};
  files["lexicalShortlist"] = {{"path", "es-en/lex.50.50.esen.s2t.bin.gz"}};
  files["vocab"] = {{"path", "es-en/vocab.esen.spm.gz"}};
  const nlohmann::json list = {
      {"baseUrl", ""},
      {"models",
       {{"es-en", {{{"releaseStatus", "Release"}, {"architecture", "base-memory"}, {"files", files}}}}}}};
  write_text(folder / kModelListFile, list.dump(2));
}

}  // namespace qm::dev_world
