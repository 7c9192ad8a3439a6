// The Apertium backend: `replicas` pipelines per loaded model, each made of
// Apertium's deformatter, the mode file's stages and Apertium's re-formatter,
// kept running for as long as the model is loaded. Blocks go to the pipeline
// with the least work, several at a time.
#include "engine/apertium_backend.h"

#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/apertium_pipeline.h"
#include "engine/process_chain.h"

namespace engine {
namespace {

// The chat client allows 15 s a request: a pipeline that makes no progress
// for this long is restarted, and its oldest block fails, well inside that.
constexpr int kStallMs = 5000;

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

// Apertium's own format programs. They read and write through stdio, which
// holds whole buffers back on pipes; stdbuf turns that off so that a block
// comes out as soon as it is in.
ApertiumStages formatStages(std::vector<std::vector<std::string>> translate) {
  ApertiumStages stages;
  stages.translate = std::move(translate);
  stages.deformat[0] = {"stdbuf", "-i0", "-o0", "apertium-destxt"};
  stages.deformat[1] = {"stdbuf", "-i0", "-o0", "apertium-deshtml"};
  stages.reformat[0] = {"stdbuf", "-i0", "-o0", "apertium-retxt"};
  stages.reformat[1] = {"stdbuf", "-i0", "-o0", "apertium-rehtml"};
  return stages;
}

class ApertiumBackend final : public Backend {
 public:
  ApertiumBackend(const std::string& mode, const ApertiumStages& stages, std::size_t replicas) : mode_(mode) {
    for (std::size_t i = 0; i < replicas; ++i)
      pipelines_.push_back(std::make_unique<ApertiumPipeline>(mode, stages, kStallMs));
    // Started side by side: each start runs a dozen programs.
    std::vector<std::future<std::string>> starts;
    for (auto& pipeline : pipelines_) {
      ApertiumPipeline* p = pipeline.get();
      starts.push_back(std::async(std::launch::async, [p] {
        std::string why;
        return p->start(&why) ? std::string() : (why.empty() ? std::string("unknown failure") : why);
      }));
    }
    std::string failure;
    for (auto& start : starts) {
      std::string why = start.get();
      if (!why.empty() && failure.empty()) failure = why;
    }
    if (!failure.empty()) throw std::runtime_error("Cannot start the Apertium mode " + mode_ + ": " + failure);
  }

  Response translate(const std::string& text, const ResponseOptions& options) override {
    std::promise<Response> promise;
    std::future<Response> answer = promise.get_future();
    translateAsync(text, options, [&promise](Response&& response) { promise.set_value(std::move(response)); });
    return answer.get();
  }

  void translateAsync(const std::string& text, const ResponseOptions& options, ResponseCallback done) override {
    Response response;
    response.source = annotate(text);
    response.alignments.resize(response.source.numSentences());  // Apertium gives no alignments
    if (response.source.numSentences() == 0) {
      response.target = annotate(std::string());
      done(std::move(response));
      return;
    }
    ApertiumPipeline* least = pipelines_.front().get();
    for (auto& pipeline : pipelines_)
      if (pipeline->load() < least->load()) least = pipeline.get();
    const ApertiumFormat format = options.HTML ? ApertiumFormat::Html : ApertiumFormat::Text;
    auto shared = std::make_shared<Response>(std::move(response));
    least->submit(text, format, [shared, done = std::move(done)](bool ok, std::string reply) {
      if (ok) {
        shared->target = annotate(std::move(reply));
      } else {
        shared->target = annotate(std::string());
        shared->error = std::move(reply);
      }
      done(std::move(*shared));
    });
  }

 private:
  std::string mode_;
  std::vector<std::unique_ptr<ApertiumPipeline>> pipelines_;
};

// The mode as Apertium's own command runs it: apertium-wblank-mode adds the
// stages that keep word-bound blanks in place; the mode file as it stands
// when that program is missing.
std::string modePipelineText(const std::string& modePath, const std::string& modeFileText) {
  ProcessChain helper;
  std::string why;
  std::string line;
  if (helper.start({{"apertium-wblank-mode", "-z", modePath}}, &why) && helper.exchangeUntil("", '\n', line, 20000) &&
      !line.empty())
    return line;
  return modeFileText;
}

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

std::unique_ptr<Backend> makeApertiumBackend(const Options& options, std::size_t replicas) {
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
  return std::make_unique<ApertiumBackend>(
      mode, formatStages(parseModePipeline(modePipelineText(modePath, text.str()))), replicas);
}

}  // namespace engine
