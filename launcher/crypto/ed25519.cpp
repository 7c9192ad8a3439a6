// Ed25519 verification: field arithmetic mod 2^255-19 in five 51-bit limbs,
// points in extended coordinates, scalars mod the group order L.
#include "launcher/crypto/ed25519.h"

#include <array>
#include <cstring>

#include "launcher/crypto/sha512.h"

namespace qm::launcher {
namespace {

using u128 = unsigned __int128;
// Limb i of an Fe carries weight 2^(51*i); this mask keeps the 51 bits that belong to it.
constexpr uint64_t kMask51 = (uint64_t{1} << 51) - 1;

struct Fe {
  uint64_t v[5];
};

// Brings the limbs back to 51 bits without changing the value mod p. A carry out of the top limb
// stands for 2^255, which equals 19 mod p, so it returns to limb 0 times 19: {0, 0, 0, 0, 2^51}
// becomes {19, 0, 0, 0, 0}. The result may still be p or slightly more; only fe_to_bytes gives the
// unique form.
void fe_carry(Fe& f) {
  for (int pass = 0; pass < 3; ++pass) {
    uint64_t c = 0;
    for (int i = 0; i < 5; ++i) {
      f.v[i] += c;
      c = f.v[i] >> 51;
      f.v[i] &= kMask51;
    }
    f.v[0] += 19 * c;
  }
}

Fe fe_small(uint64_t n) { return Fe{{n, 0, 0, 0, 0}}; }

Fe fe_add(const Fe& a, const Fe& b) {
  Fe r;
  for (int i = 0; i < 5; ++i) r.v[i] = a.v[i] + b.v[i];
  fe_carry(r);
  return r;
}

// a - b with 4p added so no limb goes negative; inputs are carried.
Fe fe_sub(const Fe& a, const Fe& b) {
  Fe r;
  r.v[0] = a.v[0] + 4 * (kMask51 - 18) - b.v[0];
  for (int i = 1; i < 5; ++i) r.v[i] = a.v[i] + 4 * kMask51 - b.v[i];
  fe_carry(r);
  return r;
}

// Schoolbook product. Limbs i and j meet at weight 2^(51*(i+j)), and from i + j = 5 on the weight
// wraps past 2^255, hence the factors of 19. With carried inputs a column stays below 77 * 2^102,
// well inside 128 bits, and 19 * b fits in 64.
Fe fe_mul(const Fe& a, const Fe& b) {
  const uint64_t a0 = a.v[0], a1 = a.v[1], a2 = a.v[2], a3 = a.v[3], a4 = a.v[4];
  const uint64_t b0 = b.v[0], b1 = b.v[1], b2 = b.v[2], b3 = b.v[3], b4 = b.v[4];
  const uint64_t b1_19 = 19 * b1, b2_19 = 19 * b2, b3_19 = 19 * b3, b4_19 = 19 * b4;
  u128 r0 = (u128)a0 * b0 + (u128)a1 * b4_19 + (u128)a2 * b3_19 + (u128)a3 * b2_19 + (u128)a4 * b1_19;
  u128 r1 = (u128)a0 * b1 + (u128)a1 * b0 + (u128)a2 * b4_19 + (u128)a3 * b3_19 + (u128)a4 * b2_19;
  u128 r2 = (u128)a0 * b2 + (u128)a1 * b1 + (u128)a2 * b0 + (u128)a3 * b4_19 + (u128)a4 * b3_19;
  u128 r3 = (u128)a0 * b3 + (u128)a1 * b2 + (u128)a2 * b1 + (u128)a3 * b0 + (u128)a4 * b4_19;
  u128 r4 = (u128)a0 * b4 + (u128)a1 * b3 + (u128)a2 * b2 + (u128)a3 * b1 + (u128)a4 * b0;
  // The columns are carried in 128 bits first, since their sums do not fit in a 64-bit limb.
  r1 += (uint64_t)(r0 >> 51);
  r2 += (uint64_t)(r1 >> 51);
  r3 += (uint64_t)(r2 >> 51);
  r4 += (uint64_t)(r3 >> 51);
  Fe r;
  r.v[0] = (uint64_t)r0 & kMask51;
  r.v[1] = (uint64_t)r1 & kMask51;
  r.v[2] = (uint64_t)r2 & kMask51;
  r.v[3] = (uint64_t)r3 & kMask51;
  r.v[4] = (uint64_t)r4 & kMask51;
  r.v[0] += 19 * (uint64_t)(r4 >> 51);
  fe_carry(r);
  return r;
}

Fe fe_sq(const Fe& a) { return fe_mul(a, a); }

// a^e for an exponent given as 32 little-endian bytes.
Fe fe_pow(const Fe& a, const std::array<uint8_t, 32>& e) {
  Fe r = fe_small(1);
  // Square-and-multiply from the top bit. Leading zero bits only square 1, and an exponent of zero
  // gives 1.
  for (int bit = 255; bit >= 0; --bit) {
    r = fe_sq(r);
    if ((e[bit / 8] >> (bit % 8)) & 1) r = fe_mul(r, a);
  }
  return r;
}

// Bytes 1 to 30 are all 0xff, which suits exponents just below a power of two: low 0xeb is 20 less
// than 0xff, so with high 0x7f the value is 2^255 - 1 - 20.
std::array<uint8_t, 32> exponent(uint8_t low, uint8_t high) {
  std::array<uint8_t, 32> e;
  e.fill(0xff);
  e[0] = low;
  e[31] = high;
  return e;
}

const std::array<uint8_t, 32> kPMinus2 = exponent(0xeb, 0x7f);      // 2^255 - 21
const std::array<uint8_t, 32> kPMinus5Over8 = exponent(0xfd, 0x0f);  // 2^252 - 3
const std::array<uint8_t, 32> kPMinus1Over4 = exponent(0xfb, 0x1f);  // 2^253 - 5

// By Fermat's little theorem a^(p-2) is 1/a. Zero has no inverse and comes back as zero.
Fe fe_invert(const Fe& a) { return fe_pow(a, kPMinus2); }

// Gives the one encoding below p, so two Fe values that differ by p produce the same bytes. The
// comparison, zero and parity helpers all rely on this.
std::array<uint8_t, 32> fe_to_bytes(const Fe& f) {
  Fe t = f;
  fe_carry(t);
  // Every limb strictly below 2^51 before the comparison with p.
  for (;;) {
    uint64_t carry = 0;
    for (int i = 0; i < 5; ++i) {
      t.v[i] += carry;
      carry = t.v[i] >> 51;
      t.v[i] &= kMask51;
    }
    if (carry == 0) break;
    t.v[0] += 19 * carry;
  }
  // t < 2^255 now; subtract p once when t >= p, i.e. when t + 19 >= 2^255.
  uint64_t q = (t.v[0] + 19) >> 51;
  // For t = p the low limb plus 19 is exactly 2^51, and the carry then runs through the four full
  // limbs, so q ends as 1 and the result is 0. For t = p - 1 it stops at once and q is 0.
  for (int i = 1; i < 5; ++i) q = (t.v[i] + q) >> 51;
  t.v[0] += 19 * q;
  uint64_t c = 0;
  for (int i = 0; i < 5; ++i) {
    t.v[i] += c;
    c = t.v[i] >> 51;
    t.v[i] &= kMask51;
  }
  // The carry out of the top limb is the 2^255 of the subtracted p: dropped.
  const uint64_t w[4] = {t.v[0] | (t.v[1] << 51), (t.v[1] >> 13) | (t.v[2] << 38),
                         (t.v[2] >> 26) | (t.v[3] << 25), (t.v[3] >> 39) | (t.v[4] << 12)};
  std::array<uint8_t, 32> out;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 8; ++j) out[8 * i + j] = static_cast<uint8_t>(w[i] >> (8 * j));
  }
  return out;
}

uint64_t load_le64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Top bit ignored.
Fe fe_from_bytes(const uint8_t s[32]) {
  Fe f;
  f.v[0] = load_le64(s) & kMask51;
  f.v[1] = (load_le64(s + 6) >> 3) & kMask51;
  f.v[2] = (load_le64(s + 12) >> 6) & kMask51;
  f.v[3] = (load_le64(s + 19) >> 1) & kMask51;
  f.v[4] = (load_le64(s + 24) >> 12) & kMask51;
  return f;
}

bool fe_equal(const Fe& a, const Fe& b) { return fe_to_bytes(a) == fe_to_bytes(b); }
bool fe_is_zero(const Fe& a) { return fe_to_bytes(a) == std::array<uint8_t, 32>{}; }
// Parity must come from the reduced bytes: p is odd, so adding it to a value would flip the low
// bit.
bool fe_is_odd(const Fe& a) { return fe_to_bytes(a)[0] & 1; }
Fe fe_neg(const Fe& a) { return fe_sub(fe_small(0), a); }

// Stands for the affine point (x/z, y/z), with x*y = z*t kept by every operation. Equal points can
// have different coordinates, so they are compared through point_encode.
struct Point {
  Fe x, y, z, t;
};

struct Curve {
  Fe d;
  Fe d2;
  Fe sqrt_m1;
  Point base;
};

// Declared early because point_add needs d2, while the definition needs point_decode.
const Curve& curve();

// This addition law is complete on this curve: it also holds for equal points and for the
// identity, so the verification loop needs no special cases.
Point point_add(const Point& p, const Point& q) {
  const Fe a = fe_mul(fe_sub(p.y, p.x), fe_sub(q.y, q.x));
  const Fe b = fe_mul(fe_add(p.y, p.x), fe_add(q.y, q.x));
  const Fe c = fe_mul(fe_mul(p.t, curve().d2), q.t);
  const Fe d = fe_mul(fe_add(p.z, p.z), q.z);
  const Fe e = fe_sub(b, a), f = fe_sub(d, c), g = fe_add(d, c), h = fe_add(b, a);
  return Point{fe_mul(e, f), fe_mul(g, h), fe_mul(f, g), fe_mul(e, h)};
}

// Does not read p.t. Here e, f, g and h are all negated compared with the usual doubling formulas;
// each output multiplies two of them, so the signs cancel. Changing the sign of just one would
// break the result.
Point point_double(const Point& p) {
  const Fe a = fe_sq(p.x);
  const Fe b = fe_sq(p.y);
  const Fe zz = fe_sq(p.z);
  const Fe c = fe_add(zz, zz);
  const Fe h = fe_add(a, b);
  const Fe e = fe_sub(h, fe_sq(fe_add(p.x, p.y)));
  const Fe g = fe_sub(a, b);
  const Fe f = fe_add(c, g);
  return Point{fe_mul(e, f), fe_mul(g, h), fe_mul(f, g), fe_mul(e, h)};
}

Point point_identity() { return Point{fe_small(0), fe_small(1), fe_small(1), fe_small(0)}; }

Point point_neg(const Point& p) { return Point{fe_neg(p.x), p.y, p.z, fe_neg(p.t)}; }

std::array<uint8_t, 32> point_encode(const Point& p) {
  const Fe zinv = fe_invert(p.z);
  const Fe x = fe_mul(p.x, zinv);
  const Fe y = fe_mul(p.y, zinv);
  std::array<uint8_t, 32> out = fe_to_bytes(y);
  // y is below 2^255, so the top bit is free to carry the parity of x.
  out[31] |= static_cast<uint8_t>(fe_is_odd(x) << 7);
  return out;
}

// Decoding with the checks that make it canonical: y < p, and no "negative zero" x.
bool point_decode(const uint8_t s[32], Point& out, const Fe& d, const Fe& sqrt_m1) {
  std::array<uint8_t, 32> ybytes;
  std::memcpy(ybytes.data(), s, 32);
  const int sign = ybytes[31] >> 7;
  ybytes[31] &= 0x7f;
  const Fe y = fe_from_bytes(ybytes.data());
  // Values from p upwards fail here: the bytes of p itself would come back as zero.
  if (fe_to_bytes(y) != ybytes) return false;
  const Fe yy = fe_sq(y);
  // The curve equation -x^2 + y^2 = 1 + d*x^2*y^2 gives x^2 = u/v with u = y^2 - 1 and v = d*y^2 +
  // 1.
  const Fe u = fe_sub(yy, fe_small(1));
  const Fe v = fe_add(fe_mul(d, yy), fe_small(1));
  const Fe v3 = fe_mul(fe_sq(v), v);
  const Fe v7 = fe_mul(fe_sq(v3), v);
  // A single power covers both the division and the square root. If u/v is a square, v*x^2 is now
  // u or -u.
  Fe x = fe_mul(fe_mul(u, v3), fe_pow(fe_mul(u, v7), kPMinus5Over8));
  const Fe vxx = fe_mul(v, fe_sq(x));
  if (!fe_equal(vxx, u)) {
    if (!fe_equal(vxx, fe_neg(u))) return false;
    // Multiplying by the root of -1 turns v*x^2 = -u into u. Any other value means that no x
    // exists for this y.
    x = fe_mul(x, sqrt_m1);
  }
  // For y = 1, u is 0 and so is x. Zero has no odd counterpart, so a set sign bit cannot be
  // honoured.
  if (fe_is_zero(x) && sign == 1) return false;
  if (static_cast<int>(fe_is_odd(x)) != sign) x = fe_neg(x);
  out = Point{x, y, fe_small(1), fe_mul(x, y)};
  return true;
}

const Curve& curve() {
  // Built on the first call; C++ runs the initialiser of a local static once even when threads
  // arrive together.
  static const Curve c = [] {
    Curve k;
    k.d = fe_mul(fe_neg(fe_small(121665)), fe_invert(fe_small(121666)));
    k.d2 = fe_add(k.d, k.d);
    // 2 is not a square mod p, so 2^((p-1)/2) is -1 and this power is a square root of it.
    k.sqrt_m1 = fe_pow(fe_small(2), kPMinus1Over4);
    // The base point has y = 4/5 and an even x.
    const std::array<uint8_t, 32> by = fe_to_bytes(fe_mul(fe_small(4), fe_invert(fe_small(5))));
    // The encoded y has its top bit clear, which selects the even x.
    point_decode(by.data(), k.base, k.d, k.sqrt_m1);
    return k;
  }();
  return c;
}

// The group order L = 2^252 + 27742317777372353535851937790883648493, as four
// little-endian 64-bit words.
constexpr uint64_t kOrder[4] = {0x5812631a5cf5d3edULL, 0x14def9dea2f79cd6ULL, 0, 0x1000000000000000ULL};

bool less_than_order(const uint64_t s[4]) {
  for (int i = 3; i >= 0; --i) {
    if (s[i] != kOrder[i]) return s[i] < kOrder[i];
  }
  // Equal to L is not less, so S = L is refused and the reduction subtracts at r = L.
  return false;
}

// A 512-bit little-endian number mod L, one bit at a time; r stays below 2L < 2^254.
std::array<uint8_t, 32> reduce_mod_order(const uint8_t in[64]) {
  uint64_t r[4] = {0, 0, 0, 0};
  for (int bit = 511; bit >= 0; --bit) {
    r[3] = (r[3] << 1) | (r[2] >> 63);
    r[2] = (r[2] << 1) | (r[1] >> 63);
    r[1] = (r[1] << 1) | (r[0] >> 63);
    r[0] = (r[0] << 1) | ((in[bit / 8] >> (bit % 8)) & 1);
    // r was below L before the shift, so it is now at most 2L - 1 and one subtraction is enough.
    if (!less_than_order(r)) {
      uint64_t borrow = 0;
      for (int i = 0; i < 4; ++i) {
        const u128 diff = (u128)r[i] - kOrder[i] - borrow;
        r[i] = (uint64_t)diff;
        // A negative difference wraps in 128 bits and fills the upper half with ones; its low bit
        // is the borrow.
        borrow = (uint64_t)(diff >> 64) & 1;
      }
    }
  }
  std::array<uint8_t, 32> out;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 8; ++j) out[8 * i + j] = static_cast<uint8_t>(r[i] >> (8 * j));
  }
  return out;
}

}  // namespace

// A valid signature satisfies [S]B = R + [k]A, so R is recomputed as [S]B - [k]A and compared as
// bytes. R is never decoded; since point_encode yields only canonical bytes, any other form of R
// fails to match.
bool ed25519_verify(const uint8_t public_key[32], const uint8_t signature[64],
                    const uint8_t* message, size_t size) {
  const Curve& c = curve();
  Point a;
  if (!point_decode(public_key, a, c.d, c.sqrt_m1)) return false;

  // A non-canonical S would let anyone make a second valid signature.
  uint64_t s_words[4];
  for (int i = 0; i < 4; ++i) s_words[i] = load_le64(signature + 32 + 8 * i);
  if (!less_than_order(s_words)) return false;

  // SHA-512 over R, the key and the message, streamed so the message is never copied.
  Sha512 hash;
  // The order R, key, message is fixed by the scheme; another order gives a different k.
  hash.update(signature, 32);
  hash.update(public_key, 32);
  // An empty message may come with a null pointer, which must not reach memcpy.
  if (size > 0) hash.update(message, size);
  const Digest512 h = hash.finish();
  const std::array<uint8_t, 32> k = reduce_mod_order(h.data());

  // [S]B + [k](-A), both scalars walked together from the top bit.
  const Point neg_a = point_neg(a);
  Point acc = point_identity();
  // One doubling per bit serves both scalars. The leading zero bits just double the identity.
  for (int bit = 255; bit >= 0; --bit) {
    acc = point_double(acc);
    if ((signature[32 + bit / 8] >> (bit % 8)) & 1) acc = point_add(acc, c.base);
    if ((k[bit / 8] >> (bit % 8)) & 1) acc = point_add(acc, neg_a);
  }
  const std::array<uint8_t, 32> encoded = point_encode(acc);
  uint8_t diff = 0;
  for (int i = 0; i < 32; ++i) diff |= static_cast<uint8_t>(encoded[i] ^ signature[i]);
  return diff == 0;
}

}  // namespace qm::launcher
