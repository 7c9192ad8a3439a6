// The names a translated line's language is shown with.
#include "client/translation/chat_languages.h"

#include <gtest/gtest.h>

namespace {

TEST(ChatLanguages, NativeNamesAndAQuestionMarkForTheRest) {
  const struct {
    int language;
    const char* name;
  } cases[] = {
      {1, "English"}, {2, "Espanol"}, {4, "Polski"}, {6, "Melayu"}, {7, "Portugues"}, {8, "Japanese"},
      {0, "?"},       {9, "?"},       {-1, "?"},     {255, "?"},    {-2147483647 - 1, "?"},
  };
  for (const auto& c : cases) EXPECT_STREQ(chat_translator::native_language_name(c.language), c.name) << c.language;
}

}  // namespace
