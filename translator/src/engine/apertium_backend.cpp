// The Apertium backend: one null-flush process chain per loaded model, built
// from the mode file's pipeline and shared by the service's workers in turn.
#include "engine/apertium_backend.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

#include "engine/process_chain.h"

namespace engine {
namespace {

constexpr int kLoadTimeoutMs = 20000;
constexpr int kTranslateTimeoutMs = 30000;

std::mutex dirsMutex;
std::vector<std::string> modeDirs{"/usr/share/apertium/modes", "/usr/local/share/apertium/modes"};

bool isPlainModeName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Collapses the blanks that dropped words leave behind, line by line.
std::string tidy(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
    if (c == '\n') {
      while (!out.empty() && out.back() == ' ') out.pop_back();
    }
    out.push_back(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

class ApertiumBackend final : public Backend {
 public:
  ApertiumBackend(std::string mode, std::vector<std::vector<std::string>> stages)
      : mode_(std::move(mode)), stages_(std::move(stages)) {
    std::string why;
    if (!startChain(&why)) throw std::runtime_error("Cannot start the Apertium mode " + mode_ + ": " + why);
  }

  Response translate(const std::string& text, const ResponseOptions& options) override {
    Response response;
    response.source = annotate(text);
    response.alignments.resize(response.source.numSentences());  // Apertium gives no alignments
    if (response.source.numSentences() == 0) {
      response.target = annotate(std::string());
      return response;
    }
    // lt-proc only flushes a block whose last word is followed by a blank.
    const std::string stream = encodeForApertium(text, options.HTML) + " ";
    std::string reply;
    std::lock_guard<std::mutex> lock(mutex_);
    bool done = chain_.running() && chain_.exchange(stream, reply, kTranslateTimeoutMs);
    if (!done) {
      // A stage died or hung: start the chain afresh once before giving up.
      std::string why;
      done = startChain(&why) && chain_.exchange(stream, reply, kTranslateTimeoutMs);
    }
    if (!done) {
      chain_.stop();
      throw std::runtime_error("The Apertium mode " + mode_ + " stopped answering.");
    }
    response.target = annotate(tidy(decodeFromApertium(reply)));
    return response;
  }

 private:
  bool startChain(std::string* why) {
    if (!chain_.start(stages_, why)) return false;
    std::string reply;
    if (!chain_.exchange(std::string(), reply, kLoadTimeoutMs)) {
      if (why) *why = "the pipeline ended at start (a program or data file is missing)";
      chain_.stop();
      return false;
    }
    return true;
  }

  std::string mode_;
  std::vector<std::vector<std::string>> stages_;
  std::mutex mutex_;
  ProcessChain chain_;
};

}  // namespace

void setApertiumModeDirs(std::vector<std::string> dirs) {
  std::lock_guard<std::mutex> lock(dirsMutex);
  modeDirs = std::move(dirs);
}

std::vector<std::string> apertiumModeDirs() {
  std::lock_guard<std::mutex> lock(dirsMutex);
  return modeDirs;
}

std::vector<std::vector<std::string>> parseModePipeline(const std::string& modeText) {
  std::vector<std::vector<std::string>> stages;
  std::vector<std::string> tokens;
  std::string token;
  bool inToken = false;
  bool quotedToken = false;
  char quote = 0;
  auto endToken = [&] {
    if (inToken) {
      if (!quotedToken && token == "$1") {
        tokens.push_back("-n");  // generation without unknown-word marks
      } else if (!quotedToken && token == "$2") {
        // tagger option left at its default
      } else {
        if (!quotedToken && token.find_first_of("$`;&<>(){}*?") != std::string::npos)
          throw std::runtime_error("Unsupported shell syntax in Apertium mode: " + token);
        tokens.push_back(token);
      }
    }
    token.clear();
    inToken = false;
    quotedToken = false;
  };
  auto endStage = [&] {
    endToken();
    if (tokens.empty()) throw std::runtime_error("Empty stage in Apertium mode");
    std::vector<std::string> stage;
    stage.push_back(tokens.front());
    stage.push_back("-z");  // flush at every NUL so the chain can stay running
    for (std::size_t i = 1; i < tokens.size(); ++i)
      if (tokens[i] != "-z") stage.push_back(tokens[i]);
    stages.push_back(std::move(stage));
    tokens.clear();
  };
  for (std::size_t i = 0; i < modeText.size(); ++i) {
    const char c = modeText[i];
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else if (c == '\\' && quote == '"' && i + 1 < modeText.size()) {
        token.push_back(modeText[++i]);
      } else {
        token.push_back(c);
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      inToken = true;
      quotedToken = true;
    } else if (c == '\\' && i + 1 < modeText.size()) {
      token.push_back(modeText[++i]);
      inToken = true;
    } else if (c == '|') {
      endStage();
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      endToken();
    } else {
      token.push_back(c);
      inToken = true;
    }
  }
  if (quote) throw std::runtime_error("Unterminated quote in Apertium mode");
  endToken();
  if (!tokens.empty()) endStage();
  if (stages.empty()) throw std::runtime_error("Empty Apertium mode");
  return stages;
}

std::string encodeForApertium(const std::string& text, bool html) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\0') {  // a NUL would end the block early and desynchronise the chain
      ++i;
      continue;
    }
    if (html && c == '<') {
      const std::size_t close = text.find('>', i);
      const std::size_t end = close == std::string::npos ? text.size() : close + 1;
      out.push_back('[');
      for (; i < end; ++i) {
        if (text[i] == '\0') continue;
        if (text[i] == '[' || text[i] == ']' || text[i] == '\\') out.push_back('\\');
        out.push_back(text[i]);
      }
      out.push_back(']');
      continue;
    }
    if (c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f') {
      out.push_back('[');
      while (i < text.size() && (text[i] == '\n' || text[i] == '\r' || text[i] == '\t' || text[i] == '\v' ||
                                 text[i] == '\f' || text[i] == ' '))
        out.push_back(text[i++]);
      out.push_back(']');
      continue;
    }
    if (std::string_view("\\[]^$/@<>{}*#").find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
    ++i;
  }
  return out;
}

std::string decodeFromApertium(const std::string& stream) {
  std::string out;
  out.reserve(stream.size());
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const char c = stream[i];
    if (c == '\\' && i + 1 < stream.size()) {
      out.push_back(stream[++i]);
    } else if (c == '[' || c == ']' || c == '\0') {
      continue;  // superblank brackets; their contents are the blanks themselves
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::unique_ptr<Backend> makeApertiumBackend(const Options& options) {
  const std::string mode = options.get("apertium-mode");
  if (!isPlainModeName(mode)) throw std::runtime_error("Invalid Apertium mode name: " + mode);
  std::string modePath;
  for (const auto& dir : apertiumModeDirs()) {
    const std::string candidate = dir + "/" + mode + ".mode";
    if (isRegularFile(candidate)) {
      modePath = candidate;
      break;
    }
  }
  if (modePath.empty()) throw std::runtime_error("The Apertium mode " + mode + " is not installed.");
  std::ifstream file(modePath);
  std::stringstream text;
  text << file.rdbuf();
  if (!file) throw std::runtime_error("Cannot read the Apertium mode file " + modePath);
  return std::make_unique<ApertiumBackend>(mode, parseModePipeline(text.str()));
}

}  // namespace engine
