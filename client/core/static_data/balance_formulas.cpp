// Tokenizer, recursive-descent parser and tree evaluator of the balance
// formulas, and the reader of their wire payload.
#include "client/core/static_data/balance_formulas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "client/base/logger.h"

namespace {

// Limits the depth argument of evaluate_node(), which grows when a formula is entered by name or a
// sum() body runs, not at ordinary operators.
constexpr int kMaxDepth = 32;
// Deepest tree a formula may compile to; a server text of 64 KiB could
// otherwise nest tens of thousands of levels.
constexpr int kMaxTreeHeight = 512;
// Formulas refer to one another, so one evaluation can stack several trees:
// the nesting of the whole run is bounded, not just each tree.
constexpr int kMaxEvaluationNesting = 2 * kMaxTreeHeight;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The longest leading decimal number of a run of digits and points.
double leading_number(const std::string& run) {
  // Digits, one point, then digits are taken and the rest of the run is dropped: "1.2.3" gives
  // 1.2.
  std::size_t end = 0;
  while (end < run.size() && is_digit(run[end])) ++end;
  if (end < run.size() && run[end] == '.') {
    ++end;
    while (end < run.size() && is_digit(run[end])) ++end;
  }
  std::string number = run.substr(0, end);
  // std::stod would throw invalid_argument on a lone point.
  if (number == ".") number = "0";
  return std::stod(number);  // out_of_range carries the conversion error
}

// Each level calls the next tighter one: expression, term, unary, primary. So 2+3*4 becomes
// 2+(3*4). The tokens are held by reference and must outlive the parser.
class Parser {
 public:
  explicit Parser(const std::vector<FormulaToken>& tokens) : tokens_(tokens) {}

  std::unique_ptr<FormulaNode> formula() {
    auto tree = expression();
    // Without this check "1 2" would compile as 1 and the rest would be lost.
    if (peek().kind != FormulaToken::end) throw std::runtime_error("Unexpected token: " + peek().text);
    return tree;
  }

 private:
  const FormulaToken& peek() const {
    static const FormulaToken end_token;
    // Reading past the last token gives a static end token, so take() can be called at the end
    // without a bounds test by the caller.
    return pos_ < tokens_.size() ? tokens_[pos_] : end_token;
  }
  const FormulaToken& take() {
    const FormulaToken& token = peek();
    if (pos_ < tokens_.size()) ++pos_;
    return token;
  }

  static std::unique_ptr<FormulaNode> binary(char op, std::unique_ptr<FormulaNode> left,
                                             std::unique_ptr<FormulaNode> right) {
    auto node = std::make_unique<FormulaNode>();
    node->kind = FormulaNode::binary;
    node->op = op;
    // The heights must be read before the children are moved away, since a moved-from unique_ptr
    // is null.
    node->height = std::max(left->height, right->height) + 1;
    node->children.push_back(std::move(left));
    node->children.push_back(std::move(right));
    check_height(*node);
    return node;
  }

  // The nesting counter does not see long chains: 1+1+1 and so on is built by a loop in
  // expression(), yet each operator adds a level to the tree that evaluation later walks
  // recursively. This limit catches them.
  static void check_height(const FormulaNode& node) {
    if (node.height > kMaxTreeHeight) throw std::runtime_error("Expression nested too deeply");
  }

  std::unique_ptr<FormulaNode> expression() {
    auto left = term();
    while (peek().kind == FormulaToken::plus || peek().kind == FormulaToken::minus) {
      const char op = take().kind == FormulaToken::plus ? '+' : '-';
      // The tree so far becomes the left child, which makes operators of equal rank group from the
      // left: 10-4-3 is (10-4)-3, or 3.
      left = binary(op, std::move(left), term());
    }
    return left;
  }

  std::unique_ptr<FormulaNode> term() {
    auto left = unary();
    while (peek().kind == FormulaToken::times || peek().kind == FormulaToken::divide) {
      const char op = take().kind == FormulaToken::times ? '*' : '/';
      left = binary(op, std::move(left), unary());
    }
    return left;
  }

  // The sign binds tighter than times and divide, so -2*3 is (-2)*3. It calls itself for the
  // operand, which lets signs repeat: --2 is 2.
  std::unique_ptr<FormulaNode> unary() {
    if (peek().kind == FormulaToken::minus) {
      take();
      // Nesting of the parser itself is bounded like evaluation, so a long
      // run of signs or parentheses cannot exhaust the stack.
      if (++nesting_ > 256) throw std::runtime_error("Expression nested too deeply");
      auto node = std::make_unique<FormulaNode>();
      node->kind = FormulaNode::negate;
      node->children.push_back(unary());
      node->height = node->children.back()->height + 1;
      check_height(*node);
      // A throw above skips this step, which does no harm because parse_formula() drops the parser
      // with the exception.
      --nesting_;
      return node;
    }
    return primary();
  }

  std::unique_ptr<FormulaNode> primary() {
    // The reference stays valid through later take() calls, as it points into the unchanged token
    // list or at the static end token.
    const FormulaToken& token = take();
    if (token.kind == FormulaToken::number) {
      auto node = std::make_unique<FormulaNode>();
      node->kind = FormulaNode::constant;
      node->value = token.value;
      return node;
    }
    if (token.kind == FormulaToken::identifier) {
      auto node = std::make_unique<FormulaNode>();
      node->name = token.text;
      // Only a following parenthesis makes a name a call. Names are not looked up here, so a
      // formula may mention one that is loaded after it.
      if (peek().kind != FormulaToken::open) {
        node->kind = FormulaNode::variable;
        return node;
      }
      take();
      node->kind = FormulaNode::call;
      if (++nesting_ > 256) throw std::runtime_error("Expression nested too deeply");
      // An empty argument list is accepted; the number of arguments is checked when the call is
      // evaluated.
      if (peek().kind != FormulaToken::close) {
        node->children.push_back(expression());
        while (peek().kind == FormulaToken::comma) {
          take();
          node->children.push_back(expression());
        }
      }
      if (take().kind != FormulaToken::close) throw std::runtime_error("Expected ')' after function arguments");
      for (const auto& child : node->children) node->height = std::max(node->height, child->height + 1);
      check_height(*node);
      --nesting_;
      return node;
    }
    if (token.kind == FormulaToken::open) {
      if (++nesting_ > 256) throw std::runtime_error("Expression nested too deeply");
      auto inner = expression();
      if (take().kind != FormulaToken::close) throw std::runtime_error("Expected ')'");
      --nesting_;
      // Parentheses count towards parser nesting but add no node, so they do not raise the tree's
      // height.
      return inner;
    }
    throw std::runtime_error("Unexpected token: " + token.text);
  }

  const std::vector<FormulaToken>& tokens_;
  std::size_t pos_ = 0;
  int nesting_ = 0;
};

// Reads u16-prefixed texts and fixed numbers, never past the payload.
class PayloadReader {
 public:
  PayloadReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // at_ never passes size_, so this cannot wrap. Every read compares its length with what is left
  // and fails without copying anything when it is too short.
  std::size_t left() const { return size_ - at_; }
  bool u16(std::uint16_t& out) {
    if (left() < 2) return false;
    // Numbers arrive with the low byte first: bytes 0x34, 0x12 give 0x1234.
    out = std::uint16_t(data_[at_] | data_[at_ + 1] << 8);
    at_ += 2;
    return true;
  }
  bool u32(std::uint32_t& out) {
    if (left() < 4) return false;
    out = std::uint32_t(data_[at_]) | std::uint32_t(data_[at_ + 1]) << 8 |
          std::uint32_t(data_[at_ + 2]) << 16 | std::uint32_t(data_[at_ + 3]) << 24;
    at_ += 4;
    return true;
  }
  bool text(std::string& out) {
    std::uint16_t n = 0;
    // When the body is too short, the length prefix is already consumed, so the reader is not
    // usable for a second try.
    if (!u16(n) || left() < n) return false;
    out.assign(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return true;
  }
  bool bytes(void* out, std::size_t n) {
    if (left() < n) return false;
    std::memcpy(out, data_ + at_, n);
    at_ += n;
    return true;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Truncates towards zero: -3.9 gives -3. Converting NaN or a value beyond the range would be
// undefined in C++, so these give the lowest int instead. The lower bound still admits
// -2147483648.5, which truncates into range.
std::int32_t trunc_i32(double value) {
  if (std::isnan(value) || value >= 2147483648.0 || value <= -2147483649.0)
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::vector<FormulaToken> tokenize_formula(const std::string& expression) {
  std::vector<FormulaToken> tokens;
  std::size_t i = 0;
  const std::size_t n = expression.size();
  while (i < n) {
    const char c = expression[i];
    if (is_space(c)) {
      ++i;
    } else if (is_digit(c) || (c == '.' && i + 1 < n && is_digit(expression[i + 1]))) {
      // The run takes every digit and point, so "1.2.3" is one token and not two numbers. A point
      // without a digit after it does not start a number and is refused as an unexpected
      // character.
      std::size_t end = i;
      while (end < n && (is_digit(expression[end]) || expression[end] == '.')) ++end;
      FormulaToken token;
      token.kind = FormulaToken::number;
      token.text = expression.substr(i, end - i);
      token.value = leading_number(token.text);
      tokens.push_back(std::move(token));
      i = end;
    } else if (is_alpha(c) || c == '_') {
      std::size_t end = i;
      while (end < n && (is_alpha(expression[end]) || is_digit(expression[end]) || expression[end] == '_')) ++end;
      tokens.push_back({FormulaToken::identifier, expression.substr(i, end - i), 0.0});
      i = end;
    } else {
      int kind = -1;
      switch (c) {
        case '+': kind = FormulaToken::plus; break;
        case '-': kind = FormulaToken::minus; break;
        case '*': kind = FormulaToken::times; break;
        case '/': kind = FormulaToken::divide; break;
        case '(': kind = FormulaToken::open; break;
        case ')': kind = FormulaToken::close; break;
        case ',': kind = FormulaToken::comma; break;
        default:
          throw std::runtime_error(std::string("Unexpected character '") + c + "' in expression");
      }
      tokens.push_back({kind, std::string(1, c), 0.0});
      ++i;
    }
  }
  tokens.push_back({FormulaToken::end, std::string(), 0.0});
  return tokens;
}

std::unique_ptr<FormulaNode> parse_formula(const std::vector<FormulaToken>& tokens) {
  return Parser(tokens).formula();
}

bool BalanceFormulas::compile_formula(const std::string& name, const std::string& expression,
                                      const std::string& note) {
  try {
    // Parsing finishes before formulas_ is touched, so a failed text leaves an earlier formula of
    // the same name as it was. A good one replaces it.
    auto tree = parse_formula(tokenize_formula(expression));
    Formula& formula = formulas_[name];
    formula.name = name;
    formula.expression = expression;
    formula.note = note;
    formula.tree = std::move(tree);
    return true;
  } catch (const std::exception& error) {
    qm::logger::write(0, qm::logger::error,
                      "Formula '" + name + "' parse error: " + error.what() + " (expression: " +
                          expression + ")");
    return false;
  }
}

void BalanceFormulas::clear() {
  formulas_.clear();
  profiles_.clear();
}

bool BalanceFormulas::load(const std::uint8_t* payload, std::size_t length) {
  // The old set goes before the payload is checked. A later failure returns at once and keeps the
  // entries read up to that point, so callers must look at the result.
  clear();
  if (payload == nullptr || length == 0 || payload[0] != 2) return false;
  PayloadReader in(payload + 1, length - 1);
  std::uint32_t formula_count = 0;
  if (!in.u32(formula_count)) return false;
  for (std::uint32_t i = 0; i < formula_count; ++i) {
    std::string name, expression, note;
    if (!in.text(name) || !in.text(expression) || !in.text(note)) return false;
    if (!compile_formula(name, expression, note)) return false;
  }
  std::uint32_t profile_count = 0;
  if (!in.u32(profile_count)) return false;
  for (std::uint32_t i = 0; i < profile_count; ++i) {
    ScalingProfile profile;
    std::uint16_t bracket_count = 0;
    if (!in.text(profile.name) || !in.u16(bracket_count)) return false;
    // A bracket takes 16 bytes: two 4-byte bounds and an 8-byte rate, so 3 brackets need 48.
    // Checking the total first bounds the resize by the real payload and lets the loop ignore the
    // results of its reads.
    if (in.left() < std::size_t(bracket_count) * 16) return false;
    profile.brackets.resize(bracket_count);
    for (ScalingBracket& bracket : profile.brackets) {
      std::uint32_t from = 0, to = 0;
      in.u32(from);
      in.u32(to);
      in.bytes(&bracket.rate, 8);
      bracket.from = static_cast<std::int32_t>(from);
      bracket.to = static_cast<std::int32_t>(to);
    }
    const std::string key = profile.name;
    profiles_[key] = std::move(profile);
  }
  return true;
}

// An unknown name gives a static empty string, so the returned reference is valid in both cases.
// One into the map lasts until the formula is replaced or cleared.
const std::string& BalanceFormulas::expression_of(const std::string& name) const {
  static const std::string empty;
  auto it = formulas_.find(name);
  return it != formulas_.end() ? it->second.expression : empty;
}

const ScalingProfile* BalanceFormulas::profile(const std::string& name) const {
  auto it = profiles_.find(name);
  return it != profiles_.end() ? &it->second : nullptr;
}

// Created once for each evaluate() call and passed by reference through all formulas it enters, so
// the step budget and the nesting are shared by the whole run.
struct BalanceFormulas::Evaluation {
  std::int64_t nodes_left = kNodeBudget;
  int nesting = 0;
};

namespace {

// Counts one level of evaluation for as long as it runs.
class NestingLevel {
 public:
  explicit NestingLevel(int& nesting) : nesting_(nesting) {
    // If this throws, the destructor does not run and the count stays raised; evaluate() then
    // discards the whole run.
    if (++nesting_ > kMaxEvaluationNesting) throw std::runtime_error("Formula evaluation nested too deeply");
  }
  ~NestingLevel() { --nesting_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  int& nesting_;
};

}  // namespace

std::int32_t BalanceFormulas::evaluate(const std::string& name, const FormulaVariables& variables) const {
  auto it = formulas_.find(name);
  // An unknown name gives 0 without a log line, unlike an evaluation error.
  if (it == formulas_.end() || it->second.tree == nullptr) return 0;
  Evaluation run;
  try {
    return trunc_i32(evaluate_node(*it->second.tree, variables, 0, run));
  } catch (const std::exception& error) {
    // Callers expect a number and handle no error: log and give 0, which the
    // maximum-value callers raise to their floor of 1.
    qm::logger::write(0, qm::logger::error,
                      "Formula '" + name + "' evaluation error: " + error.what());
    return 0;
  }
}

double BalanceFormulas::evaluate_node(const FormulaNode& node, const FormulaVariables& variables,
                                      int depth, Evaluation& run) const {
  if (depth > kMaxDepth) throw std::runtime_error("Formula evaluation depth exceeded (circular reference?)");
  if (--run.nodes_left < 0) throw std::runtime_error("Formula evaluation step limit exceeded");
  const NestingLevel level(run.nesting);
  switch (node.kind) {
    case FormulaNode::constant:
      return node.value;
    case FormulaNode::variable: {
      // Variables come first and hide a formula of the same name. A formula reached this way sees
      // the same variables, and one that names itself is stopped by the depth limit. A name found
      // nowhere counts as 0.
      auto var = variables.find(node.name);
      if (var != variables.end()) return var->second;
      auto formula = formulas_.find(node.name);
      if (formula != formulas_.end() && formula->second.tree != nullptr)
        return evaluate_node(*formula->second.tree, variables, depth + 1, run);
      return 0.0;
    }
    case FormulaNode::binary: {
      if (node.children.size() != 2) return 0.0;
      const double left = evaluate_node(*node.children[0], variables, depth, run);
      const double right = evaluate_node(*node.children[1], variables, depth, run);
      switch (node.op) {
        case '+': return left + right;
        case '-': return left - right;
        case '*': return left * right;
        // Division by zero gives 0 and not infinity, so a zero divisor does not spoil the rest of
        // the formula.
        case '/': return right == 0.0 ? 0.0 : left / right;
        default: return 0.0;
      }
    }
    case FormulaNode::negate:
      return node.children.empty() ? 0.0 : -evaluate_node(*node.children[0], variables, depth, run);
    case FormulaNode::call:
      break;
    default:
      return 0.0;
  }

  const std::string& fn = node.name;
  const std::size_t argc = node.children.size();
  auto need = [&](std::size_t count) {
    if (argc != count) {
      static const char* const kWords[] = {"", "1 argument", "2 arguments", "3 arguments"};
      throw std::runtime_error(fn + "() requires exactly " + kWords[count]);
    }
  };
  // Evaluates the argument anew on each call and spends steps each time, so the functions below
  // keep results in locals when they need them twice.
  auto arg = [&](std::size_t i) { return evaluate_node(*node.children[i], variables, depth, run); };

  struct Unary {
    const char* name;
    double (*fn)(double);
  };
  // trunc goes through a 64-bit integer while the value surely fits, which turns -0.5 into plain 0
  // and not -0. Larger values, infinities and NaN use std::trunc.
  static const Unary kUnary[] = {
      {"trunc", [](double x) { return std::isfinite(x) && std::fabs(x) < 9.2e18 ? double(static_cast<std::int64_t>(x)) : std::trunc(x); }},
      {"floor", [](double x) { return std::floor(x); }},
      {"ceil", [](double x) { return std::ceil(x); }},
      {"round", [](double x) { return std::round(x); }},
      {"abs", [](double x) { return std::fabs(x); }},
      {"sqrt", [](double x) { return std::sqrt(x); }},
      {"log", [](double x) { return std::log(x); }},
      {"log2", [](double x) { return std::log2(x); }},
      {"log10", [](double x) { return std::log10(x); }},
  };
  for (const Unary& u : kUnary) {
    if (fn == u.name) {
      need(1);
      // There is no domain check: sqrt(-1) is NaN and log(0) is minus infinity, and either one as
      // the final result becomes the lowest int in evaluate().
      return u.fn(arg(0));
    }
  }
  if (fn == "pow") {
    need(2);
    const double a = arg(0);
    return std::pow(a, arg(1));
  }
  if (fn == "min" || fn == "max") {
    need(2);
    const double a = arg(0);
    const double b = arg(1);
    // A comparison with NaN is false, so both functions then return b: min(NaN, 5) is 5, but
    // min(5, NaN) is NaN.
    if (fn == "min") return a < b ? a : b;
    return a > b ? a : b;
  }
  if (fn == "clamp") {
    need(3);
    const double x = arg(0);
    const double low = arg(1);
    const double high = arg(2);
    // The upper bound is tested first, which settles crossed bounds: clamp(5, 10, 3) gives 3,
    // while clamp(2, 10, 3) gives 10.
    if (x > high) return high;
    if (x < low) return low;
    return x;
  }
  if (fn == "sum") {
    need(3);
    // The bounds are cut to whole numbers before counting: sum(1.9, 3, i*2) runs from 1 to 3 and
    // gives 2+4+6, or 12.
    const std::int64_t from = trunc_i32(arg(0));
    const std::int64_t to = trunc_i32(arg(1));
    if (from > to) return 0.0;
    // 64-bit counting: an upper end of INT_MAX cannot wrap.
    if (to - from + 1 > kSumIterationLimit) {
      throw std::runtime_error("sum() over " + std::to_string(to - from + 1) +
                               " iterations exceeds the limit of " +
                               std::to_string(kSumIterationLimit));
    }
    // The body sees its own "i", which hides an outer one; the caller's variables stay unchanged,
    // so sums can be nested.
    FormulaVariables copy = variables;
    double total = 0.0;
    for (std::int64_t i = from; i <= to; ++i) {
      copy["i"] = static_cast<double>(i);
      // The third argument is evaluated once per step and not beforehand. Every pass draws on the
      // same node budget, so nested sums are bounded together.
      total += evaluate_node(*node.children[2], copy, depth + 1, run);
    }
    return total;
  }
  // Reached only after the built-in names, so a profile named like one of them is not used in a
  // call.
  if (const ScalingProfile* scaling = profile(fn)) {
    if (argc != 1) throw std::runtime_error("Scaling profile '" + fn + "' requires exactly 1 argument");
    const std::int64_t x = trunc_i32(arg(0));
    double total = 0.0;
    for (const ScalingBracket& bracket : scaling->brackets) {
      // Stopping here relies on brackets sorted by rising start. With 1..10 at rate 2 and 11..20
      // at rate 3, x = 12 counts 10 units at 2 and 2 units at 3, which gives 26.
      if (x < bracket.from) break;
      const std::int64_t n = std::min<std::int64_t>(bracket.to, x) - bracket.from + 1;
      if (n > 0) total += static_cast<double>(n) * bracket.rate;
    }
    return total;
  }
  qm::logger::write(0, qm::logger::warn, "Unknown function '" + fn + "', treating as linear passthrough");
  // An unknown function gives its first argument and leaves the others unevaluated; with no
  // arguments it gives 0.
  return argc > 0 ? arg(0) : 0.0;
}
