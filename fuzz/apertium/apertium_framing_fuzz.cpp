// Arbitrary bytes as what the Apertium programs write back: the first byte
// picks the reader, the rest is its input. Nothing may read out of bounds,
// and a whole batch reply must give back one part per block, each part
// found in the reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/apertium_pipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      std::string block = input;
      if (!engine::closeDeformattedBlock(block)) break;
      if (block.size() != input.size() && block.size() != input.size() + 2 && block.size() != input.size() + 5)
        std::abort();
      // Back to the mark the re-formatter knows, the empty blank gone.
      const std::size_t closed = block.size();
      engine::reopenTranslatedBlock(block);
      if (block.size() != closed - 2) std::abort();
      break;
    }
    case 1: {
      engine::MarkedStreamReader reader(data[0] & 0x80);
      std::vector<std::string> blocks;
      // Fed in two pieces: a block may be cut anywhere.
      const std::size_t cut = input.size() / 2;
      if (reader.feed(input.data(), cut, blocks)) reader.feed(input.data() + cut, input.size() - cut, blocks);
      break;
    }
    case 2: {
      std::vector<std::uint64_t> batch;
      for (std::uint64_t seq = 1 + data[0] / 4 % 5; batch.size() < 1u + data[0] / 20 % 4; seq += 1 + batch.size())
        batch.push_back(seq);
      const engine::BatchReply split = engine::splitBatchReply(input, batch);
      if (split.kind == engine::BatchReply::Whole) {
        if (split.parts.size() != batch.size()) std::abort();
        for (const std::string& part : split.parts)
          if (input.find(part) == std::string::npos) std::abort();
      } else if (!split.parts.empty()) {
        std::abort();
      }
      break;
    }
    default:
      if (engine::stripFramingBytes(input).size() > input.size()) std::abort();
      break;
  }
  return 0;
}
