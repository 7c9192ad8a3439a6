// Unpacking a model download: a 64 MiB gzip member (and a 1 KiB one, where
// the fixed costs show) through the client's own gzip reader, beside zlib's
// inflate over the same member as the baseline. The goal is at most twice
// zlib's time on the large member.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "client/translation/gunzip.h"
#include "tests/support/gzip_writer.h"

namespace {

constexpr std::size_t kCap = std::size_t{256} << 20;

// Model-like content: runs of vocabulary words and configuration text mixed
// with bytes that barely compress, as weight files hold.
std::vector<std::uint8_t> model_like(std::size_t size) {
  static const char* const kWords[] = {"▁the",  "▁translation", "▁model", "▁vocab", "</s>", "▁de",
                                       "▁que",  "▁la",          "ción",   "▁el",    "\n",   "int8shiftAlphaAll"};
  std::vector<std::uint8_t> out;
  out.reserve(size);
  std::uint32_t state = 12345;
  while (out.size() < size) {
    state = state * 1664525U + 1013904223U;
    const std::uint32_t pick = state >> 24;
    if (pick < 180) {
      for (const char* w = kWords[pick % 12]; *w != 0 && out.size() < size; ++w) {
        out.push_back(static_cast<std::uint8_t>(*w));
      }
    } else {
      // Small weights cluster near zero.
      out.push_back(static_cast<std::uint8_t>((state >> 8) % 16));
    }
  }
  return out;
}

const qm::test::GzipBytes& member_of(std::size_t size) {
  static std::map<std::size_t, qm::test::GzipBytes> members;
  auto it = members.find(size);
  if (it == members.end()) {
    const std::vector<std::uint8_t> plain = model_like(size);
    it = members.emplace(size, qm::test::gzip_member(plain.data(), plain.size())).first;
  }
  return it->second;
}

void BM_GunzipOwnReader(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const qm::test::GzipBytes& member = member_of(size);
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    if (!chat_translator::gunzip(member.data(), member.size(), out, kCap)) std::abort();
    benchmark::DoNotOptimize(out.data());
  }
  if (out.size() != size) std::abort();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["compressed_bytes"] = static_cast<double>(member.size());
}

void BM_GunzipZlibBaseline(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const qm::test::GzipBytes& member = member_of(size);
  std::vector<std::uint8_t> out(size);
  for (auto _ : state) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) std::abort();
    stream.next_in = const_cast<Bytef*>(member.data());
    stream.avail_in = static_cast<uInt>(member.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
    inflateEnd(&stream);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["compressed_bytes"] = static_cast<double>(member.size());
}

BENCHMARK(BM_GunzipOwnReader)->Arg(1024)->Arg(64 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GunzipZlibBaseline)->Arg(1024)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
