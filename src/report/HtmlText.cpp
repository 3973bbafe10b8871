/*
 * Escapes text in one pass so that it can stand in HTML content or in a quoted attribute. ASCII
 * bytes are settled one at a time; a higher byte must open a whole valid UTF-8 sequence, which is
 * copied as it is, or else is written out as hex.
 */
#include "report/HtmlText.h"

namespace brevane::report {

std::string htmlText(const std::string& text) {
  std::string out;
  // High half first: byte 0x1b becomes \x1b. A backslash in the text itself is copied unchanged.
  const auto escapeByte = [&out](unsigned char c) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  for (size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      switch (c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += "&#39;";
          break;
        default:
          // Tab and newline fall under this too: a newline is written as \x0a.
          if (c < 0x20 || c == 0x7f) {
            escapeByte(c);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++at;
      continue;
    }
    // A UTF-8 sequence: its length from the first byte, then continuation
    // bytes, no overlong form, no surrogate, nothing beyond U+10FFFF.
    const size_t length = c >= 0xc2 && c <= 0xdf   ? 2
                          : c >= 0xe0 && c <= 0xef ? 3
                          : c >= 0xf0 && c <= 0xf4 ? 4
                                                   : 0;
    // The length is checked before any later byte is read, so a sequence cut off by the end of the
    // text counts as invalid.
    bool valid = length > 0 && at + length <= text.size();
    for (size_t n = 1; valid && n < length; ++n) {
      valid = (static_cast<unsigned char>(text[at + n]) & 0xc0) == 0x80;
    }
    if (valid && length >= 3) {
      const unsigned char second = static_cast<unsigned char>(text[at + 1]);
      valid = !(c == 0xe0 && second < 0xa0) && !(c == 0xed && second >= 0xa0) &&
              !(c == 0xf0 && second < 0x90) && !(c == 0xf4 && second >= 0x90);
    }
    if (valid) {
      out.append(text, at, length);
      at += length;
    } else {
      // Only this byte is given up, and the next is judged afresh: c3 followed by 41 gives \xc3
      // and then a plain A.
      escapeByte(c);
      ++at;
    }
  }
  return out;
}

}  // namespace brevane::report
