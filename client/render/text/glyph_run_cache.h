// Laid-out texts kept for reuse: a text drawn again in the same font, size and
// style is not laid out again. Bounded both in entries and in bytes; the runs
// drawn least recently go first, so the names of objects that left the screen
// age out while the ones on screen stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace qm::shared::text {

struct GlyphRunLimits {
  std::size_t entries = 0;
  std::size_t bytes = 0;
};

// `Run` answers `byte_size()`: the heap bytes it holds. Texts are code points
// (TrueType) or bytes (bitmap fonts).
template <typename Run, typename Char = char32_t>
class GlyphRunCache {
  using Text = std::basic_string<Char>;
  using TextView = std::basic_string_view<Char>;

 public:
  // Longer texts (a hostile server line, say) are laid out on every draw and
  // never stored, so one text cannot push everything else out.
  static constexpr std::size_t kMaxTextLength = 256;

  explicit GlyphRunCache(GlyphRunLimits limits) : limits_(limits) {}
  GlyphRunCache(const GlyphRunCache&) = delete;
  GlyphRunCache& operator=(const GlyphRunCache&) = delete;

  // The run kept for (text, size, flags), laid out by `layout` () -> Run when
  // absent. The pointer holds until the next call.
  template <typename Layout>
  const Run* get(TextView text, std::int32_t size, std::uint32_t flags,
                 Layout&& layout) {
    const View view{text, size, flags};
    if (auto it = index_.find(view); it != index_.end()) {
      entries_.splice(entries_.begin(), entries_, it->second);
      return &it->second->run;
    }
    ++layouts_;
    if (text.size() > kMaxTextLength) {
      uncached_ = layout();
      return &uncached_;
    }
    Entry entry{Text(text), size, flags, layout(), 0};
    entry.cost = cost_of(entry);
    if (entry.cost > limits_.bytes / 4) {
      uncached_ = std::move(entry.run);
      return &uncached_;
    }
    bytes_ += entry.cost;
    entries_.push_front(std::move(entry));
    const Entry& kept = entries_.front();
    index_.emplace(View{kept.text, kept.size, kept.flags}, entries_.begin());
    while (index_.size() > limits_.entries || bytes_ > limits_.bytes) evict_oldest();
    return &entries_.front().run;
  }

  void clear() {
    index_.clear();
    entries_.clear();
    bytes_ = 0;
    uncached_ = Run{};
  }

  std::size_t entries() const { return index_.size(); }
  // What the kept runs hold, with their keys and bookkeeping.
  std::size_t bytes() const { return bytes_; }
  // Runs made since the cache was built: every miss is one layout.
  std::size_t layouts() const { return layouts_; }
  std::size_t evictions() const { return evictions_; }
  GlyphRunLimits limits() const { return limits_; }

 private:
  struct Entry {
    Text text;
    std::int32_t size = 0;
    std::uint32_t flags = 0;
    Run run;
    std::size_t cost = 0;
  };
  using Order = std::list<Entry>;
  // Points into its entry's own text, which lives as long as the entry.
  struct View {
    TextView text;
    std::int32_t size = 0;
    std::uint32_t flags = 0;
    bool operator==(const View&) const = default;
  };
  struct ViewHash {
    std::size_t operator()(const View& v) const {
      std::size_t h = std::hash<TextView>()(v.text);
      h ^= static_cast<std::size_t>(static_cast<std::uint32_t>(v.size)) * 0x9e3779b97f4a7c15ULL;
      h ^= static_cast<std::size_t>(v.flags) + (h << 6) + (h >> 2);
      return h;
    }
  };

  // A list node, an index node and the text, beside what the run holds.
  static std::size_t cost_of(const Entry& e) {
    constexpr std::size_t kNodes = sizeof(Entry) + 2 * sizeof(void*) + sizeof(View) +
                                   sizeof(typename Order::iterator) + 3 * sizeof(void*);
    return kNodes + (e.text.capacity() + 1) * sizeof(Char) + e.run.byte_size();
  }

  void evict_oldest() {
    const Entry& last = entries_.back();
    index_.erase(View{last.text, last.size, last.flags});
    bytes_ -= last.cost;
    entries_.pop_back();
    ++evictions_;
  }

  GlyphRunLimits limits_;
  Order entries_;  // most recently drawn first
  std::unordered_map<View, typename Order::iterator, ViewHash> index_;
  Run uncached_{};
  std::size_t bytes_ = 0;
  std::size_t layouts_ = 0;
  std::size_t evictions_ = 0;
};

}  // namespace qm::shared::text
