// The translation engine seam: a service with worker threads and a cache,
// models built from a model folder's options file, asynchronous translate and
// pivot, and responses that carry both texts with sentence and word ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct ByteRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - begin; }
};

// A text with its sentences and, per sentence, its words as byte ranges.
class AnnotatedText {
 public:
  std::string text;

  std::size_t numSentences() const { return sentences_.size(); }
  std::size_t numWords(std::size_t sentence) const { return words_.at(sentence).size(); }
  ByteRange sentence(std::size_t index) const { return sentences_.at(index); }
  ByteRange word(std::size_t sentence, std::size_t index) const { return words_.at(sentence).at(index); }

  void appendSentence(ByteRange range, std::vector<ByteRange> words);

 private:
  std::vector<ByteRange> sentences_;
  std::vector<std::vector<ByteRange>> words_;
};

// Soft alignment of one sentence, indexed [target word][source word].
using Alignment = std::vector<std::vector<float>>;

struct Response {
  AnnotatedText source;
  AnnotatedText target;
  std::vector<Alignment> alignments;  // one per sentence; empty matrices when unknown
  std::string error;                  // set when the engine could not translate
};

struct ResponseOptions {
  bool qualityScores = false;
  bool alignment = false;
  bool HTML = false;
  bool sentenceMappings = false;
};

// Engine options: the flat keys of a model's options file, with overrides.
class Options {
 public:
  bool has(const std::string& key) const { return values_.count(key) != 0; }
  std::string get(const std::string& key, const std::string& fallback = {}) const;
  long long getInt(const std::string& key, long long fallback) const;
  void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

 private:
  std::map<std::string, std::string> values_;
};

// Parses a model's YAML options file; its folder is kept as "model-dir".
// Throws std::runtime_error when the file is missing or is not YAML.
std::shared_ptr<Options> parseOptionsFromFile(const std::string& path);

using ResponseCallback = std::function<void(Response&&)>;

// What actually turns text into text; one per loaded model.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual Response translate(const std::string& text, const ResponseOptions& options) = 0;
  // Hands the response to `done` exactly once, on any thread, perhaps after
  // returning; a failure is a response with `error` set. By default the
  // translation runs at once on the calling thread.
  virtual void translateAsync(const std::string& text, const ResponseOptions& options, ResponseCallback done);
};

class TranslationModel {
 public:
  // Chooses the backend the options name; throws std::runtime_error when the
  // model cannot be loaded.
  TranslationModel(std::shared_ptr<Options> options, std::size_t replicas);
  ~TranslationModel();

  Response translate(const std::string& text, const ResponseOptions& options) const;
  void translateAsync(const std::string& text, const ResponseOptions& options, ResponseCallback done) const;
  // Unique for the life of the process, unlike the object's address, which a
  // later model may reuse; the response cache is keyed on it.
  std::uint64_t serial() const { return serial_; }

 private:
  std::uint64_t serial_;
  std::shared_ptr<Options> options_;
  std::unique_ptr<Backend> backend_;
};

class AsyncService {
 public:
  struct Config {
    std::size_t numWorkers = 1;
    std::size_t cacheSize = 0;
  };
  using CallbackType = std::function<void(Response&&)>;

  explicit AsyncService(const Config& config);
  ~AsyncService();
  AsyncService(const AsyncService&) = delete;
  AsyncService& operator=(const AsyncService&) = delete;

  void translate(std::shared_ptr<TranslationModel> model, std::string source, CallbackType callback,
                 const ResponseOptions& options);
  // Source to pivot with `first`, pivot to target with `second`.
  void pivot(std::shared_ptr<TranslationModel> first, std::shared_ptr<TranslationModel> second,
             std::string source, CallbackType callback, const ResponseOptions& options);
  // Drops every queued request that no worker has started.
  void clear();

  std::size_t numWorkers() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Splits a text into sentences (after . ! ? followed by white space, and at
// line ends) and words (runs of non-space bytes).
AnnotatedText annotate(std::string text);

}  // namespace engine
