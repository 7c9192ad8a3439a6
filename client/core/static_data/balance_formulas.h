// The server's balance rules: named arithmetic formulas over character
// statistics and piecewise scaling profiles, compiled once and evaluated by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The named values a formula reads; names are exact and lower case. Small
// sets, so it starts with 8 buckets at a load factor of 1.
class FormulaVariables : public std::unordered_map<std::string, double> {
 public:
  FormulaVariables() {
    max_load_factor(1.0f);
    rehash(8);
  }
  // A repeated name keeps its last value, as a later set would.
  FormulaVariables(std::initializer_list<value_type> values) : FormulaVariables() {
    for (const value_type& v : values) (*this)[v.first] = v.second;
  }
  void set(const std::string& name, double value) { (*this)[name] = value; }
  void set_level(double value) { set("level", value); }
  void set_str(double value) { set("str", value); }
  void set_angelic_str(double value) { set("angelic_str", value); }
  void set_mag(double value) { set("mag", value); }
  void set_angelic_mag(double value) { set("angelic_mag", value); }
};

struct FormulaToken {
  enum Kind : int { number = 0, identifier, plus, minus, times, divide, open, close, comma, end };
  int kind = end;
  std::string text;
  double value = 0.0;
};

struct FormulaNode {
  enum Kind : int { constant = 0, variable, binary, negate, call };
  int kind = constant;
  double value = 0.0;
  std::string name;
  char op = 0;
  std::vector<std::unique_ptr<FormulaNode>> children;
  // Levels of this subtree; bounded so evaluation cannot exhaust the stack.
  int height = 1;
};

struct ScalingBracket {
  std::int32_t from = 0;
  std::int32_t to = 0;
  double rate = 0.0;
};

struct ScalingProfile {
  std::string name;
  std::vector<ScalingBracket> brackets;
};

// Throws std::runtime_error (or the conversion error) on a bad expression.
std::vector<FormulaToken> tokenize_formula(const std::string& expression);
std::unique_ptr<FormulaNode> parse_formula(const std::vector<FormulaToken>& tokens);

class BalanceFormulas {
 public:
  // A server formula may not run longer than this: a `sum` range above the
  // first limit, or an evaluation visiting more nodes than the second, ends
  // with an evaluation error instead of freezing the client.
  static constexpr std::int64_t kSumIterationLimit = 100000;
  static constexpr std::int64_t kNodeBudget = 2000000;

  bool load(const std::uint8_t* payload, std::size_t length);
  bool deserialize(const std::uint8_t* payload, std::size_t length) { return load(payload, length); }
  bool compile_formula(const std::string& name, const std::string& expression,
                       const std::string& note);
  void clear();
  std::size_t count() const { return formulas_.size(); }
  // 0 for a missing formula; an evaluation error is logged and gives 0.
  std::int32_t evaluate(const std::string& name, const FormulaVariables& variables) const;
  const std::string& expression_of(const std::string& name) const;
  bool has_formula(const std::string& name) const { return formulas_.count(name) != 0; }
  const ScalingProfile* profile(const std::string& name) const;

 private:
  struct Formula {
    std::string name;
    std::string expression;
    std::string note;
    std::unique_ptr<FormulaNode> tree;
  };
  struct Evaluation;

  double evaluate_node(const FormulaNode& node, const FormulaVariables& variables, int depth,
                       Evaluation& run) const;

  std::unordered_map<std::string, Formula> formulas_;
  std::unordered_map<std::string, ScalingProfile> profiles_;
};
