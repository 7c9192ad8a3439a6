// The balance-formula language: compiling, evaluating, payloads, and that no
// formula from the server can throw into a caller or freeze the client.
#include "client/core/static_data/balance_formulas.h"

#include <gtest/gtest.h>

#include <climits>

#include "client/core/static_data/derived_stats.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/net_static_data.h"

namespace {

using qm::test::balance_payload;
using qm::test::LogCapture;

// One row: the formula text, the variables given to it and the whole number it must produce.
struct EvalCase {
  const char* expression;
  FormulaVariables variables;
  std::int32_t expected;
};

// Arithmetic runs in floating point and only the final result is cut towards zero: 7 / 2 gives 3,
// but 7 / 2 * 2 gives 7 and 0 - 2.7 gives -2. Division by zero and unknown variables give 0, and
// an unknown function returns its first argument, or 0 without one. A result that is not a number
// or does not fit in 32 bits becomes INT_MIN.
TEST(BalanceFormulas, EvaluatesExpressionsByTheLanguageRules) {
  // In the sum rows the bounds are cut to whole numbers, so 1.9 to 3.9 adds 1 + 2 + 3 = 6, and a
  // start above the end gives 0. The loop variable hides a supplied i only inside the sum: 3 + 100
  // = 103.
  const EvalCase cases[] = {
      {"1 + 2 * 3", {}, 7},
      {"(1 + 2) * 3", {}, 9},
      {"10 - 4 - 3", {}, 3},
      {"2 * -3", {}, -6},
      {"--3", {}, 3},
      {"7 / 2", {}, 3},
      {"7 / 2 * 2", {}, 7},
      {"5 / 0", {}, 0},
      {"0 - 2.7", {}, -2},
      {"1.2.3 * 10", {}, 12},
      {"5. + .5 * 2", {}, 6},
      {"level * 2 + missing", {{"level", 5}}, 10},
      {"sum(1, 3, i * 2)", {}, 12},
      {"sum(3, 1, i)", {}, 0},
      {"sum(1.9, 3.9, i)", {}, 6},
      {"sum(1, 2, i) + i", {{"i", 100}}, 103},
      {"clamp(15, 0, 10) + clamp(-5, 0, 10) + clamp(4, 0, 10)", {}, 14},
      {"min(3, 4) * 10 + max(3, 4)", {}, 34},
      {"trunc(2.9) + floor(-1.5) + ceil(1.1) + round(2.5) + abs(-4)", {}, 2 - 2 + 2 + 3 + 4},
      {"sqrt(16) + pow(2, 10) + log2(8) + log10(100)", {}, 4 + 1024 + 3 + 2},
      {"unknownfn(7, 8)", {}, 7},
      {"unknownfn()", {}, 0},
      {"sqrt(0 - 1)", {}, INT_MIN},
      {"4294967296", {}, INT_MIN},
  };
  for (const EvalCase& c : cases) {
    // A new object for each row, so no formula or state carries over.
    BalanceFormulas formulas;
    ASSERT_TRUE(formulas.compile_formula("f", c.expression, "")) << c.expression;
    EXPECT_EQ(formulas.evaluate("f", c.variables), c.expected) << c.expression;
  }
}

TEST(BalanceFormulas, RejectsBadExpressionsWithTheirMessages) {
  struct Case {
    const char* expression;
    const char* message;
  };
  const Case cases[] = {
      {"+3", "Unexpected token: +"},
      {"2x", "Unexpected token: x"},
      {"", "Unexpected token: "},
      {"1 +", "Unexpected token:  (expression"},
      {"(1 + 2", "Expected ')'"},
      {"max(1, 2", "Expected ')' after function arguments"},
      {"3 $ 4", "Unexpected character '$' in expression"},
  };
  for (const Case& c : cases) {
    // The capture is made anew for each row, so a message logged for an earlier expression cannot
    // satisfy this one.
    LogCapture log;
    BalanceFormulas formulas;
    ASSERT_TRUE(formulas.compile_formula("keep", "1", ""));
    // Compiles under a name already in use. A failed compile must leave the stored formula in
    // place, so "keep" still evaluates to 1.
    EXPECT_FALSE(formulas.compile_formula("keep", c.expression, "")) << c.expression;
    EXPECT_EQ(formulas.evaluate("keep", {}), 1) << "earlier record stays";
    EXPECT_NE(log.text().find(c.message), std::string::npos) << c.expression << "\n" << log.text();
  }
}

TEST(BalanceFormulas, HugeExpressionsCompileOnlyWhileShallow) {
  LogCapture log;
  std::string chain = "1";
  // A chain of additions groups to the left, so each "+ 1" adds a level to the tree although the
  // text has no brackets. 400 additions are within the limit and give 1 + 400 = 401.
  for (int i = 0; i < 400; ++i) chain += " + 1";
  BalanceFormulas formulas;
  ASSERT_TRUE(formulas.compile_formula("ok", chain, ""));
  EXPECT_EQ(formulas.evaluate("ok", {}), 401);
  // Lengthens the same chain to 30400 additions. The next two inputs reach great depth in other
  // ways, through brackets and through signs, and each must be refused without using up the stack.
  for (int i = 0; i < 30000; ++i) chain += "+1";
  EXPECT_FALSE(formulas.compile_formula("deep", chain, ""));
  EXPECT_FALSE(formulas.compile_formula("parens", std::string(20000, '(') + "1" + std::string(20000, ')'), ""));
  EXPECT_FALSE(formulas.compile_formula("signs", std::string(20000, '-') + "1", ""));
  EXPECT_NE(log.text().find("Expression nested too deeply"), std::string::npos);
}

// Each formula is within the height limit, but references stack them: the
// whole evaluation is bounded, so a chain of deep formulas cannot exhaust the
// stack.
TEST(BalanceFormulas, DeepFormulasReferringToEachOtherAreRefused) {
  LogCapture log;
  BalanceFormulas formulas;
  // An even number of minus signs cancels out, so each formula passes on the value of the next one
  // unchanged.
  const std::string signs(250, '-');
  for (int i = 0; i < 20; ++i) {
    // f0 refers to f1 and so on up to f19, which ends in 1. Each formula compiles before the one
    // it names exists, so names are looked up during evaluation and not when compiling.
    const std::string next = i < 19 ? "f" + std::to_string(i + 1) : "1";
    ASSERT_TRUE(formulas.compile_formula("f" + std::to_string(i), signs + next, ""));
  }
  EXPECT_EQ(formulas.evaluate("f17", {}), 1);  // three trees deep: fine
  // This passes through all 20 trees, about 5000 levels, and is cut off with 0.
  EXPECT_EQ(formulas.evaluate("f0", {}), 0);
  EXPECT_NE(log.text().find("Formula evaluation nested too deeply"), std::string::npos);
}

TEST(BalanceFormulas, EvaluationErrorsGiveZeroAndAreLogged) {
  struct Case {
    const char* expression;
    const char* message;
  };
  // Each of these compiles; the errors appear only on evaluation. In the last row both sums stay
  // under the limit of 100000 for one range, but together they would take 50000 * 50000 steps, so
  // a total across nested sums is needed as well.
  const Case cases[] = {
      {"max(1)", "max() requires exactly 2 arguments"},
      {"clamp(1, 2)", "clamp() requires exactly 3 arguments"},
      {"abs()", "abs() requires exactly 1 argument"},
      {"ping", "Formula evaluation depth exceeded (circular reference?)"},
      {"steps(1, 2)", "Scaling profile 'steps' requires exactly 1 argument"},
      {"sum(0, 2147483647, i)", "exceeds the limit of 100000"},
      {"sum(1, 50000, sum(1, 50000, i))", "step limit exceeded"},
  };
  // ping and pong refer to each other, which only the depth limit can stop.
  const auto payload = balance_payload({{"ping", "pong", ""}, {"pong", "ping + 1", ""}},
                                       {{"steps", {{1, 10, 1.0}}}});
  for (const Case& c : cases) {
    LogCapture log;
    BalanceFormulas formulas;
    ASSERT_TRUE(formulas.load(payload.data(), payload.size()));
    ASSERT_TRUE(formulas.compile_formula("f", c.expression, ""));
    EXPECT_EQ(formulas.evaluate("f", {}), 0) << c.expression;
    EXPECT_NE(log.text().find(c.message), std::string::npos) << c.expression << "\n" << log.text();
  }
}

TEST(BalanceFormulas, FormulaReferencesProfilesAndShadowing) {
  const auto payload = balance_payload(
      {{"a", "b + 1", "note"}, {"b", "level * 2", ""}, {"steps", "99", ""}, {"use", "steps(x)", ""}},
      {{"steps", {{1, 10, 5.0}, {11, 20, 2.0}}}});
  BalanceFormulas formulas;
  ASSERT_TRUE(formulas.load(payload.data(), payload.size()));
  EXPECT_EQ(formulas.count(), 4u);
  EXPECT_EQ(formulas.evaluate("a", {{"level", 5}}), 11);
  EXPECT_EQ(formulas.evaluate("a", {{"level", 5}, {"b", 1}}), 2) << "a supplied variable hides a formula";
  // The profile adds its rate for each level inside a bracket: 15 gives 10 * 5 + 5 * 2 = 60.
  // Levels above the last bracket add nothing, so 25 gives 10 * 5 + 10 * 2 = 70.
  EXPECT_EQ(formulas.evaluate("use", {{"x", 15}}), 60);
  EXPECT_EQ(formulas.evaluate("use", {{"x", 0}}), 0);
  EXPECT_EQ(formulas.evaluate("use", {{"x", 25}}), 70);
  EXPECT_EQ(formulas.evaluate("steps", {}), 99) << "standing alone the name is the formula";
  EXPECT_EQ(formulas.evaluate("missing", {}), 0);
  EXPECT_EQ(formulas.expression_of("a"), "b + 1");
  EXPECT_EQ(formulas.expression_of("missing"), "");
  EXPECT_TRUE(formulas.has_formula("b"));
}

// A payload is stored as it is read and not undone on failure. A false result can therefore leave
// some formulas behind, and callers must not take it to mean that nothing changed.
TEST(BalanceFormulas, PayloadErrorsKeepWhatWasStoredBefore) {
  struct Case {
    const char* what;
    qm::test::Bytes payload;
    std::size_t formulas_after;
  };
  auto good = balance_payload({{"a", "1", ""}, {"b", "2", ""}}, {{"p", {{1, 2, 1.0}}}});
  auto cut_in_bracket = good;
  // The brackets come last in the payload, so losing 5 bytes leaves both formulas whole and spoils
  // only the profile, which must then not be stored.
  cut_in_bracket.resize(good.size() - 5);
  auto broken_formula = balance_payload({{"a", "1", ""}, {"b", "2 +", ""}, {"c", "3", ""}}, {});
  const Case cases[] = {
      {"version 1", balance_payload({{"a", "1", ""}}, {}, 1), 0},
      {"empty", {}, 0},
      {"version only", {2}, 0},
      {"cut inside a bracket", cut_in_bracket, 2},
      {"cut inside a name", qm::test::Bytes(good.begin(), good.begin() + 8), 0},
      {"formula that does not compile", broken_formula, 1},
  };
  for (const Case& c : cases) {
    LogCapture log;
    BalanceFormulas formulas;
    // For the empty row data() may be null, so load has to cope with a null pointer of length 0.
    EXPECT_FALSE(formulas.load(c.payload.data(), c.payload.size())) << c.what;
    EXPECT_EQ(formulas.count(), c.formulas_after) << c.what;
    EXPECT_EQ(formulas.profile("p"), nullptr) << c.what;
  }
  // The uncut payload loads with its profile, which shows that the rows above fail because of
  // their damage.
  BalanceFormulas formulas;
  EXPECT_TRUE(formulas.load(good.data(), good.size()));
  ASSERT_NE(formulas.profile("p"), nullptr);
}

}  // namespace

namespace {

TEST(FormulaVariablesSet, SettersNameTheirVariablesAndOverwrite) {
  FormulaVariables v;
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(v.max_load_factor(), 1.0f);
  EXPECT_GE(v.bucket_count(), 8u);
  v.set_level(5);
  v.set_str(19);
  v.set_angelic_str(3);
  v.set_mag(7);
  v.set_angelic_mag(2);
  // Set a second time, so 60 must replace the 19.
  v.set_str(60);
  EXPECT_EQ(v, (FormulaVariables{{"level", 5}, {"str", 60}, {"angelic_str", 3}, {"mag", 7}, {"angelic_mag", 2}}));
  // Differs from std::unordered_map, whose initializer list keeps the first of two equal keys.
  EXPECT_EQ((FormulaVariables{{"str", 1}, {"str", 2}}).at("str"), 2) << "the last value of a repeated name";
  BalanceFormulas formulas;
  ASSERT_TRUE(formulas.compile_formula("max_sp", "str + angelic_str * 2 + level", ""));
  // The doubled weight singles out one argument: 10 + 3 * 2 + 4 = 20 holds only if the second one
  // is angelic_str.
  EXPECT_EQ(formulas.evaluate("max_sp", qm::client::stats::make_max_sp_vars(10, 3, 4)), 20);
  ASSERT_TRUE(formulas.compile_formula("max_mp", "mag + angelic_mag + level + int + angelic_int", ""));
  // 1 + 2 + 3 + 4 + 5 = 15. A name that was not set would count as 0 and lower the sum.
  EXPECT_EQ(formulas.evaluate("max_mp", qm::client::stats::make_max_mp_vars(1, 2, 3, 4, 5)), 15);
}

}  // namespace
