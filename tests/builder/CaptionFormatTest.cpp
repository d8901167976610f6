/*
 * Runs FormatCaption over a table of formats and checks that the first %s, %ls or %S takes the
 * argument, %% becomes one percent sign and other text stays as it is.
 */
#include <gtest/gtest.h>

#include "CaptionFormat.h"

TEST(CaptionFormat, FillsOneStringAndNothingElse) {
  const struct {
    const wchar_t *format, *argument, *expected;
  } cases[] = {
      {L"Title %s", L"C:\\a.avi", L"Title C:\\a.avi"},
      {L"%s", L"x", L"x"},
      {L"Burn %ls now", L"E:", L"Burn E: now"},
      {L"Burn %S", L"E:", L"Burn E:"},
      {L"Main menu", L"ignored", L"Main menu"},
      {L"100%% of %s", L"E:", L"100% of E:"},
      {L"%s and %s", L"a", L"a and %s"},       // one argument only
      {L"%d%% %n %x %s", L"a", L"%d% %n %x a"},  // no other conversion reads anything
      {L"%s", nullptr, L""},
      {L"trailing %", L"a", L"trailing %"},
      {nullptr, L"a", L""},
  };
  // A null format cannot be streamed as text, hence the substitute in the message.
  for (const auto& c : cases)
    EXPECT_EQ(FormatCaption(c.format, c.argument), c.expected) << (c.format ? c.format : L"(null)");
}
