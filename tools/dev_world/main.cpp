// dev_world_gen <folder> [seed]: writes the development world into a folder.
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

#include "tools/dev_world/world_generator.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: dev_world_gen <folder> [seed]\n";
    return 2;
  }
  std::uint32_t seed = 1;
  if (argc == 3) {
    try {
      std::size_t used = 0;
      const unsigned long value = std::stoul(argv[2], &used, 10);
      if (used != std::string(argv[2]).size() || value > 0xFFFFFFFFul) throw std::out_of_range("seed");
      seed = static_cast<std::uint32_t>(value);
    } catch (const std::exception&) {
      std::cerr << "dev_world_gen: the seed must be a number from 0 to 4294967295\n";
      return 2;
    }
  }
  try {
    qm::dev_world::generate_demo_world(argv[1], seed);
  } catch (const std::exception& error) {
    std::cerr << "dev_world_gen: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
