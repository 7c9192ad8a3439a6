// The session layer of every server connection: the greeting exchange, the key
// schedule and the sealing of TCP frames and UDP datagrams.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm::shared::net {

inline constexpr std::size_t kGreetingSize = 22;
inline constexpr std::uint32_t kGreetingMagic = 0x17C35A9E;
inline constexpr std::size_t kNonceSize = 16;
inline constexpr std::size_t kSessionKeySize = 32;
inline constexpr std::size_t kTagSize = 16;
// Length field plus tag: the bytes a sealed TCP frame adds to its message.
inline constexpr std::size_t kFrameOverhead = 18;
// Counter plus tag: the bytes a sealed datagram adds to its message.
inline constexpr std::size_t kDatagramOverhead = 24;

using SessionKey = std::array<std::uint8_t, kSessionKeySize>;

struct SessionCrypto {
  SessionCrypto() = default;
  ~SessionCrypto();
  SessionCrypto(const SessionCrypto&) = delete;
  SessionCrypto& operator=(const SessionCrypto&) = delete;

  SessionKey tcp_send_key{};
  SessionKey tcp_recv_key{};
  SessionKey udp_send_key{};
  SessionKey udp_recv_key{};
  SessionKey udp_auth_key{};
  std::uint64_t tcp_send_counter = 0;
  std::uint64_t tcp_recv_counter = 0;
  std::uint64_t udp_send_counter = 0;
  std::uint64_t udp_highest_recv = 0;

  // `frame` starts with its length field (n + 18, written by the caller); the n
  // message bytes behind it are enciphered in place and the tag follows them.
  void seal(std::uint8_t* frame, std::size_t n);
  // On false nothing changed: the frame stays enciphered, the counter stays.
  [[nodiscard]] bool open(std::uint8_t* frame, std::size_t n);

  // Writes counter, ciphertext and tag to `out` (room for n + 24); returns n + 24.
  std::size_t seal_udp(const std::uint8_t* message, std::size_t n, std::uint8_t* out);
  // On true `payload` points 8 bytes into the datagram at the plain message.
  [[nodiscard]] bool open_udp(std::uint8_t* datagram, std::size_t size, std::uint8_t** payload,
                              std::size_t* payload_size);
  void udp_auth_tag(const std::uint8_t server_token[16], const std::uint8_t* data,
                    std::size_t size, std::uint8_t out[16]) const;
};

// Draws a fresh nonce and writes the 22-byte greeting that carries it.
void make_greeting(std::uint8_t greeting[kGreetingSize], std::uint8_t nonce[kNonceSize]);
// Accepts exactly a 22-byte greeting with length 22 and the magic; copies its nonce.
[[nodiscard]] bool check_greeting(const std::uint8_t* data, std::size_t size,
                                  std::uint8_t nonce[kNonceSize]);
// Fills the five keys for one end of a connection and sets the counters to 0.
void derive_session_keys(SessionCrypto& crypto, bool is_server,
                         const std::uint8_t client_nonce[kNonceSize],
                         const std::uint8_t server_nonce[kNonceSize]);

// The master key must equal the servers'. A deployment may give its own value
// (from the settings); without one the built-in key is used.
void set_session_master_key(const std::uint8_t key[kSessionKeySize]);
// The setting's form, 64 hex digits (either case); anything else leaves the
// key in force unchanged and returns false.
bool set_session_master_key_hex(std::string_view hex);
void clear_session_master_key();

// The 12-byte AEAD nonce: four zero bytes, then the counter little-endian.
void make_aead_nonce(std::uint64_t counter, std::uint8_t nonce[12]);

}  // namespace qm::shared::net
