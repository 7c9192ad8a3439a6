// The development world's fire torch: the worn torch is lit or put out on the
// client's request (common command 2779), and burns its seconds only while lit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

struct TorchState {
  bool lit = false;
  std::uint64_t lit_since_ms = 0;
};

struct TorchAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

bool is_torch_message(const Bytes& message);
// Lights or puts out the worn torch and answers with the torch notice (3881);
// a burnt-out torch stays unlit. Without a worn torch nothing is answered.
TorchAnswer answer_torch_message(DemoBag& bag, TorchState& torch, const Bytes& message, std::uint64_t now_ms);

}  // namespace qm::dev_world
