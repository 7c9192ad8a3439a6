// The coin store's server records and notifications, read byte by byte so a
// short or hostile message can never be read past its end.
#include <cstring>
#include <string>
#include <vector>

#include "client/ui/frontend/cash_shop.h"

namespace qm::client::frontend {
namespace {

// Puts the number together from single bytes, lowest first, so neither the alignment of p nor the
// host's byte order matters: 10 27 00 00 gives 0x2710, or 10000. The caller must have checked that
// four bytes are there.
std::uint32_t u32_at(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
std::int32_t i32_at(const std::uint8_t* p) { return static_cast<std::int32_t>(u32_at(p)); }
std::uint16_t u16_at(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::int16_t i16_at(const std::uint8_t* p) { return static_cast<std::int16_t>(u16_at(p)); }
std::int64_t i64_at(const std::uint8_t* p) {
  const std::uint64_t v = std::uint64_t(u32_at(p)) | (std::uint64_t(u32_at(p + 4)) << 32);
  return static_cast<std::int64_t>(v);
}

// Up to the first zero byte, never past the field.
std::string text_field(const std::uint8_t* p, std::size_t width) {
  const void* zero = std::memchr(p, 0, width);
  // A field filled to its last byte has no zero and gives width characters; a width of 0 gives an
  // empty string.
  const std::size_t n = zero != nullptr ? static_cast<const std::uint8_t*>(zero) - p : width;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// How many whole records of `size` bytes starting at `at` lie in the message,
// capped at `count` (a negative count takes none).
std::size_t whole_records(std::size_t length, std::size_t at, std::size_t size, long count) {
  // The length check comes first because length - at is unsigned and would wrap to a huge number.
  // Example: length 1000, at 100 and size 400 leave 900 bytes, so 2 records, or 1 if count is 1.
  if (count <= 0 || length <= at) return 0;
  const std::size_t fit = (length - at) / size;
  return fit < static_cast<std::size_t>(count) ? fit : static_cast<std::size_t>(count);
}

}  // namespace

// No length is checked here: b must have 216 readable bytes, up to the end of the description at
// 120 + 96. read_catalog_message passes in slots that lie whole in the message.
StoreItem read_store_item(const std::uint8_t* b) {
  StoreItem item;
  item.id = i32_at(b);
  item.icon = i16_at(b + 4);
  item.name = text_field(b + 8, 40);
  item.price = i32_at(b + 48);
  item.tags = text_field(b + 52, 60);
  item.stock = i32_at(b + 112);
  item.days = i16_at(b + 116);
  item.category = static_cast<std::int8_t>(b[118]);
  item.active = b[119];
  item.description = text_field(b + 120, 96);
  return item;
}

// Reads up to b + 275 with no check of its own. Some numbers lie at odd offsets such as 1 and 263,
// which the bytewise readers can take.
StoreOffer read_store_offer(const std::uint8_t* b) {
  StoreOffer offer;
  offer.icon = i16_at(b + 1);
  offer.tags = text_field(b + 3, 60);
  offer.title = text_field(b + 63, 40);
  offer.description = text_field(b + 103, 160);
  offer.full_price = i32_at(b + 263);
  offer.price = i32_at(b + 267);
  offer.item_id = i32_at(b + 271);
  return offer;
}

// Needs 60 readable bytes, of which 8 to 11 are passed over. The quantity is read unsigned, so it
// can reach 65535.
PurchaseRecord read_purchase_record(const std::uint8_t* b) {
  PurchaseRecord record;
  record.time = i64_at(b);
  record.paid = i32_at(b + 12);
  record.icon = i16_at(b + 16);
  record.quantity = u16_at(b + 18);
  record.name = text_field(b + 20, 40);
  return record;
}

// Fails only when the message is null or shorter than the header. One cut off later still succeeds
// with the records that arrived whole, so item_count and offer_count can be larger than the
// vectors. The result is moved to out at the end, so a failure leaves out unchanged.
bool read_catalog_message(const std::uint8_t* message, std::size_t length, CatalogMessage& out) {
  if (message == nullptr || length < kCatalogHeaderSize) return false;
  CatalogMessage m;
  m.balance = i32_at(message + 6);
  m.item_count = i16_at(message + 10);
  m.offer_count = static_cast<std::int8_t>(message[12]);
  m.transition = message[13];
  m.interval_ms = i16_at(message + 14);

  const long offer_slots =
      m.offer_count < static_cast<long>(kMaxStoreOffers) ? m.offer_count : kMaxStoreOffers;
  const std::size_t offers =
      whole_records(length, kCatalogOffersAt, StoreOffer::kWireSize, offer_slots);
  m.offers.reserve(offers);
  for (std::size_t i = 0; i < offers; ++i) {
    m.offers.push_back(read_store_offer(message + kCatalogOffersAt + i * StoreOffer::kWireSize));
  }

  const long item_slots =
      m.item_count < static_cast<long>(kMaxStoreItems) ? m.item_count : kMaxStoreItems;
  // The item table has a fixed start, whatever the number of offers before it. Inactive slots use
  // up the count: a count of 3 with one inactive slot gives 2 items.
  const std::size_t slots = whole_records(length, kCatalogItemsAt, StoreItem::kWireSize, item_slots);
  for (std::size_t i = 0; i < slots; ++i) {
    StoreItem item = read_store_item(message + kCatalogItemsAt + i * StoreItem::kWireSize);
    if (item.active != 0) m.items.push_back(std::move(item));
  }
  out = std::move(m);
  return true;
}

bool read_purchase_result(const std::uint8_t* message, std::size_t length, PurchaseResult& out) {
  if (message == nullptr || length < kPurchaseResultHeaderSize) return false;
  out.item_id = i32_at(message + 6);
  out.result = message[10];
  out.balance = i32_at(message + 11);
  // The reason is whatever follows the header, up to a zero byte. With nothing there it is empty,
  // and on_purchase_result shows its own text.
  out.reason = text_field(message + kPurchaseResultHeaderSize, length - kPurchaseResultHeaderSize);
  return true;
}

bool read_history_message(const std::uint8_t* message, std::size_t length,
                          std::vector<PurchaseRecord>& out) {
  if (message == nullptr || length < kHistoryHeaderSize) return false;
  // A negative count passes through the cap and whole_records turns it into no records, so the
  // list is emptied and the call still succeeds.
  const long count = i16_at(message + 6);
  const long capped = count < static_cast<long>(kMaxPurchaseRecords) ? count : kMaxPurchaseRecords;
  const std::size_t n = whole_records(length, kHistoryHeaderSize, PurchaseRecord::kWireSize, capped);
  std::vector<PurchaseRecord> records;
  records.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    records.push_back(
        read_purchase_record(message + kHistoryHeaderSize + i * PurchaseRecord::kWireSize));
  }
  out = std::move(records);
  return true;
}

bool read_store_balance(const std::uint8_t* message, std::size_t length, std::int32_t& balance) {
  if (message == nullptr || length < 6) return false;
  const std::uint16_t sub_code = u16_at(message + 4);
  std::size_t at = 0;
  // The balance sits at 6 or 11, the same places where read_catalog_message and
  // read_purchase_result take it from, so these offsets must change together.
  if (sub_code == kStoreCatalog || sub_code == kStoreBalance) {
    at = 6;
  } else if (sub_code == kStorePurchaseResult) {
    at = 11;
  } else {
    return false;
  }
  if (length < at + 4) return false;
  balance = i32_at(message + at);
  return true;
}

}  // namespace qm::client::frontend
