#include <gtest/gtest.h>

#include <string>

#include "report/HtmlText.h"

namespace brevane::report {
namespace {

// Markup as entities; valid UTF-8 kept; control bytes, stray continuation
// bytes, overlong forms, surrogates and code points past U+10FFFF as \xNN.
TEST(HtmlTextTest, WritesMarkupAsEntitiesAndOnlyValidUtf8AsItIs) {
  struct Case {
    std::string text;
    std::string html;
  };
  const Case cases[] = {
      {"pier", "pier"},
      {"<b>&\"'", "&lt;b&gt;&amp;&quot;&#39;"},
      {"tab\tdel\x7f", "tab\\x09del\\x7f"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"\xe2\x82\xac \xf0\x9f\x8c\x8a", "\xe2\x82\xac \xf0\x9f\x8c\x8a"},
      {"\xed\x9f\xbf", "\xed\x9f\xbf"},              // U+D7FF, the last before the surrogates
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xed\xbf\xbf", "\\xed\\xbf\\xbf"},           // the last surrogate
      {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},           // overlong
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\x80x", "\\x80x"},                           // a stray continuation byte
      {"\xc3", "\\xc3"},                             // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(htmlText(c.text), c.html) << c.html;
}

}  // namespace
}  // namespace brevane::report
