// SHA-256 and ChaCha20-Poly1305 seal/open throughput, ours beside OpenSSL's
// EVP on the same buffers: 64 B (keep-alive sized), 1 KiB and 60 KiB (the
// largest frame).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "common/crypto/chacha20_poly1305.h"
#include "common/crypto/sha256.h"

namespace {

namespace crypto = qm::common::crypto;

std::vector<std::uint8_t> buffer_of(std::size_t size) {
  std::vector<std::uint8_t> out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = std::uint8_t(i * 131 + 7);
  return out;
}

const std::uint8_t kKey[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
const std::uint8_t kNonce[12] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
const std::uint8_t kAad[2] = {0x12, 0x34};

void BM_Sha256_Ours(benchmark::State& state) {
  const auto data = buffer_of(std::size_t(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(crypto::sha256(data.data(), data.size()));
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

void BM_Sha256_OpenSsl(benchmark::State& state) {
  const auto data = buffer_of(std::size_t(state.range(0)));
  unsigned char digest[32];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

void BM_Seal_Ours(benchmark::State& state) {
  auto data = buffer_of(std::size_t(state.range(0)));
  std::uint8_t tag[16];
  for (auto _ : state) {
    crypto::aead_seal(kKey, kNonce, kAad, sizeof kAad, data.data(), data.size(), data.data(), tag);
    benchmark::DoNotOptimize(tag);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

void BM_Seal_OpenSsl(benchmark::State& state) {
  auto data = buffer_of(std::size_t(state.range(0)));
  std::uint8_t tag[16];
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int length = 0;
    EVP_EncryptInit_ex(ctx, EVP_chacha20_poly1305(), nullptr, kKey, kNonce);
    EVP_EncryptUpdate(ctx, nullptr, &length, kAad, sizeof kAad);
    EVP_EncryptUpdate(ctx, data.data(), &length, data.data(), int(data.size()));
    EVP_EncryptFinal_ex(ctx, data.data() + length, &length);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, 16, tag);
    benchmark::DoNotOptimize(tag);
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

// Opening checks the tag first, then deciphers; both sides open the same sealed buffer.
void BM_Open_Ours(benchmark::State& state) {
  const auto plain = buffer_of(std::size_t(state.range(0)));
  std::vector<std::uint8_t> sealed(plain.size()), out(plain.size());
  std::uint8_t tag[16];
  crypto::aead_seal(kKey, kNonce, kAad, sizeof kAad, plain.data(), plain.size(), sealed.data(), tag);
  for (auto _ : state) {
    const bool ok = crypto::aead_open(kKey, kNonce, kAad, sizeof kAad, sealed.data(),
                                      sealed.size(), tag, out.data());
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

void BM_Open_OpenSsl(benchmark::State& state) {
  const auto plain = buffer_of(std::size_t(state.range(0)));
  std::vector<std::uint8_t> sealed(plain.size()), out(plain.size());
  std::uint8_t tag[16];
  crypto::aead_seal(kKey, kNonce, kAad, sizeof kAad, plain.data(), plain.size(), sealed.data(), tag);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int length = 0;
    EVP_DecryptInit_ex(ctx, EVP_chacha20_poly1305(), nullptr, kKey, kNonce);
    EVP_DecryptUpdate(ctx, nullptr, &length, kAad, sizeof kAad);
    EVP_DecryptUpdate(ctx, out.data(), &length, sealed.data(), int(sealed.size()));
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_TAG, 16, tag);
    const int ok = EVP_DecryptFinal_ex(ctx, out.data() + length, &length);
    benchmark::DoNotOptimize(ok);
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

#define QM_SIZES ->Arg(64)->Arg(1024)->Arg(60 * 1024)

BENCHMARK(BM_Sha256_Ours) QM_SIZES;
BENCHMARK(BM_Sha256_OpenSsl) QM_SIZES;
BENCHMARK(BM_Seal_Ours) QM_SIZES;
BENCHMARK(BM_Seal_OpenSsl) QM_SIZES;
BENCHMARK(BM_Open_Ours) QM_SIZES;
BENCHMARK(BM_Open_OpenSsl) QM_SIZES;

}  // namespace
