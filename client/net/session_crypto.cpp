// Greeting, key schedule and AEAD sealing of frames and datagrams, over the
// shared primitives in common/crypto.
#include "client/net/session_crypto.h"

#include <cstring>
#include <random>

#include "common/crypto/chacha20_poly1305.h"
#include "common/crypto/sha256.h"

namespace qm::shared::net {
namespace crypto = qm::common::crypto;

namespace {

// The master key is never stored whole: it is assembled from these two tables
// when a connection derives its keys, and wiped right after.
constexpr std::uint8_t kMasterTableA[32] = {
    0x85, 0x51, 0xb5, 0xc0, 0x8d, 0x7c, 0x5a, 0xc1, 0xb7, 0x73, 0xe6, 0x6e, 0xd6, 0xdc, 0xa5, 0xf7,
    0xcc, 0xea, 0x58, 0xa1, 0x8e, 0x42, 0x8f, 0x2d, 0x9d, 0xcd, 0xf1, 0xfc, 0xab, 0x39, 0x85, 0x94};
constexpr std::uint8_t kMasterTableB[32] = {
    0xd2, 0x5f, 0xad, 0x85, 0x0d, 0x11, 0x75, 0x36, 0xb2, 0xc7, 0xa4, 0x6c, 0x7a, 0xb0, 0x1e, 0x50,
    0xb1, 0xf2, 0x68, 0x31, 0x9b, 0x97, 0x46, 0x8f, 0xdf, 0x99, 0x28, 0x94, 0x36, 0x22, 0xca, 0x61};

struct MasterKeyOverride {
  bool set = false;
  std::uint8_t key[kSessionKeySize] = {};
};

MasterKeyOverride& master_key_override() {
  static MasterKeyOverride value;
  return value;
}

void assemble_master_key(std::uint8_t out[kSessionKeySize]) {
  const MasterKeyOverride& configured = master_key_override();
  if (configured.set) {
    std::memcpy(out, configured.key, kSessionKeySize);
    return;
  }
  for (std::size_t i = 0; i < kSessionKeySize; ++i) {
    out[i] = kMasterTableA[i] ^ kMasterTableB[(i * 7 + 3) % 32] ^ std::uint8_t(i * 29 + 17);
  }
}

void store_le64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

std::uint64_t load_le64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

constexpr char kSessionLabel[] = "QMV1";
constexpr char kTcpClientToServer[] = "tcp c2s";
constexpr char kTcpServerToClient[] = "tcp s2c";
constexpr char kUdpClientToServer[] = "udp c2s";
constexpr char kUdpServerToClient[] = "udp s2c";
constexpr char kUdpAuthLabel[] = "udp auth";
constexpr char kAuthPrefix[] = "auth";

void derive_label(const std::uint8_t session_key[32], const char* label, SessionKey& out) {
  crypto::hmac_sha256(session_key, 32, label, std::strlen(label), out.data());
}

}  // namespace

SessionCrypto::~SessionCrypto() {
  crypto::secure_zero(tcp_send_key.data(), tcp_send_key.size());
  crypto::secure_zero(tcp_recv_key.data(), tcp_recv_key.size());
  crypto::secure_zero(udp_send_key.data(), udp_send_key.size());
  crypto::secure_zero(udp_recv_key.data(), udp_recv_key.size());
  crypto::secure_zero(udp_auth_key.data(), udp_auth_key.size());
}

void set_session_master_key(const std::uint8_t key[kSessionKeySize]) {
  MasterKeyOverride& configured = master_key_override();
  std::memcpy(configured.key, key, kSessionKeySize);
  configured.set = true;
}

bool set_session_master_key_hex(std::string_view hex) {
  if (hex.size() != 2 * kSessionKeySize) return false;
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::uint8_t key[kSessionKeySize];
  for (std::size_t i = 0; i < kSessionKeySize; ++i) {
    const int high = digit(hex[2 * i]);
    const int low = digit(hex[2 * i + 1]);
    if (high < 0 || low < 0) {
      crypto::secure_zero(key, sizeof key);
      return false;
    }
    key[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  set_session_master_key(key);
  crypto::secure_zero(key, sizeof key);
  return true;
}

void clear_session_master_key() {
  MasterKeyOverride& configured = master_key_override();
  crypto::secure_zero(configured.key, kSessionKeySize);
  configured.set = false;
}

void make_aead_nonce(std::uint64_t counter, std::uint8_t nonce[12]) {
  std::memset(nonce, 0, 4);
  store_le64(nonce + 4, counter);
}

void make_greeting(std::uint8_t greeting[kGreetingSize], std::uint8_t nonce[kNonceSize]) {
  std::random_device device;
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t draw = device();
    for (int b = 0; b < 4; ++b) nonce[4 * i + b] = std::uint8_t(draw >> (8 * b));
  }
  greeting[0] = std::uint8_t(kGreetingSize);
  greeting[1] = 0;
  for (int b = 0; b < 4; ++b) greeting[2 + b] = std::uint8_t(kGreetingMagic >> (8 * b));
  std::memcpy(greeting + 6, nonce, kNonceSize);
}

bool check_greeting(const std::uint8_t* data, std::size_t size, std::uint8_t nonce[kNonceSize]) {
  if (data == nullptr || size != kGreetingSize) return false;
  if (data[0] != kGreetingSize || data[1] != 0) return false;
  const std::uint32_t magic = std::uint32_t(data[2]) | (std::uint32_t(data[3]) << 8) |
                              (std::uint32_t(data[4]) << 16) | (std::uint32_t(data[5]) << 24);
  if (magic != kGreetingMagic) return false;
  std::memcpy(nonce, data + 6, kNonceSize);
  return true;
}

void derive_session_keys(SessionCrypto& crypto_state, bool is_server,
                         const std::uint8_t client_nonce[kNonceSize],
                         const std::uint8_t server_nonce[kNonceSize]) {
  std::uint8_t master[kSessionKeySize];
  assemble_master_key(master);
  std::uint8_t input[4 + 2 * kNonceSize];
  std::memcpy(input, kSessionLabel, 4);
  std::memcpy(input + 4, client_nonce, kNonceSize);
  std::memcpy(input + 4 + kNonceSize, server_nonce, kNonceSize);
  std::uint8_t session_key[32];
  crypto::hmac_sha256(master, sizeof master, input, sizeof input, session_key);
  crypto::secure_zero(master, sizeof master);

  SessionKey tcp_c2s, tcp_s2c, udp_c2s, udp_s2c;
  derive_label(session_key, kTcpClientToServer, tcp_c2s);
  derive_label(session_key, kTcpServerToClient, tcp_s2c);
  derive_label(session_key, kUdpClientToServer, udp_c2s);
  derive_label(session_key, kUdpServerToClient, udp_s2c);
  derive_label(session_key, kUdpAuthLabel, crypto_state.udp_auth_key);
  crypto_state.tcp_send_key = is_server ? tcp_s2c : tcp_c2s;
  crypto_state.tcp_recv_key = is_server ? tcp_c2s : tcp_s2c;
  crypto_state.udp_send_key = is_server ? udp_s2c : udp_c2s;
  crypto_state.udp_recv_key = is_server ? udp_c2s : udp_s2c;
  crypto_state.tcp_send_counter = 0;
  crypto_state.tcp_recv_counter = 0;
  crypto_state.udp_send_counter = 0;
  crypto_state.udp_highest_recv = 0;

  crypto::secure_zero(session_key, sizeof session_key);
  for (SessionKey* key : {&tcp_c2s, &tcp_s2c, &udp_c2s, &udp_s2c}) {
    crypto::secure_zero(key->data(), key->size());
  }
}

void SessionCrypto::seal(std::uint8_t* frame, std::size_t n) {
  std::uint8_t nonce[12];
  make_aead_nonce(tcp_send_counter++, nonce);
  crypto::aead_seal(tcp_send_key.data(), nonce, frame, 2, frame + 2, n, frame + 2, frame + 2 + n);
}

bool SessionCrypto::open(std::uint8_t* frame, std::size_t n) {
  std::uint8_t nonce[12];
  make_aead_nonce(tcp_recv_counter, nonce);
  if (!crypto::aead_open(tcp_recv_key.data(), nonce, frame, 2, frame + 2, n, frame + 2 + n,
                         frame + 2)) {
    return false;
  }
  ++tcp_recv_counter;
  return true;
}

std::size_t SessionCrypto::seal_udp(const std::uint8_t* message, std::size_t n, std::uint8_t* out) {
  const std::uint64_t counter = ++udp_send_counter;
  store_le64(out, counter);
  std::uint8_t nonce[12];
  make_aead_nonce(counter, nonce);
  crypto::aead_seal(udp_send_key.data(), nonce, out, 8, message, n, out + 8, out + 8 + n);
  return n + kDatagramOverhead;
}

bool SessionCrypto::open_udp(std::uint8_t* datagram, std::size_t size, std::uint8_t** payload,
                             std::size_t* payload_size) {
  if (datagram == nullptr || size < kDatagramOverhead) return false;
  const std::uint64_t counter = load_le64(datagram);
  // No window: anything not newer than the last accepted datagram is a replay or late.
  if (counter <= udp_highest_recv) return false;
  const std::size_t n = size - kDatagramOverhead;
  std::uint8_t nonce[12];
  make_aead_nonce(counter, nonce);
  if (!crypto::aead_open(udp_recv_key.data(), nonce, datagram, 8, datagram + 8, n,
                         datagram + 8 + n, datagram + 8)) {
    return false;
  }
  udp_highest_recv = counter;
  if (payload != nullptr) *payload = datagram + 8;
  if (payload_size != nullptr) *payload_size = n;
  return true;
}

void SessionCrypto::udp_auth_tag(const std::uint8_t server_token[16], const std::uint8_t* data,
                                 std::size_t size, std::uint8_t out[16]) const {
  crypto::HmacSha256 mac(udp_auth_key.data(), udp_auth_key.size());
  mac.update(kAuthPrefix, 4);
  mac.update(server_token, 16);
  if (size > 0) mac.update(data, size);
  crypto::Digest256 full = mac.finish();
  std::memcpy(out, full.data(), 16);
  crypto::secure_zero(full.data(), full.size());
}

}  // namespace qm::shared::net
