// dev_world_gen <folder> [seed [password-suffix]]: writes the development
// world into a folder; each demo account's password is its name followed by
// the suffix ("-dev" unless given).
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

#include "tools/dev_world/world_generator.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: dev_world_gen <folder> [seed [password-suffix]]\n";
    return 2;
  }
  std::uint32_t seed = 1;
  if (argc >= 3) {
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
    const std::string suffix = argc == 4 ? argv[3] : qm::dev_world::kDefaultPasswordSuffix;
    qm::dev_world::generate_demo_world(argv[1], seed, suffix);
  } catch (const std::exception& error) {
    std::cerr << "dev_world_gen: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
