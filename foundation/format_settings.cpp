// The process-wide number format settings and the UTF-8 writing of separators.
#include "foundation/format_settings.h"

namespace foundation {

TFormatSettings& FormatSettings() {
  // A function-local static: ready before first use whatever the order of static initialisation.
  static TFormatSettings settings = TFormatSettings::Invariant();
  return settings;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
  const auto cp = static_cast<std::uint32_t>(codePoint);
  if (cp == 0) return;
  if (cp < 0x80) {
    text.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x110000) {
    text.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    text.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    text += "\xEF\xBF\xBD";  // not a code point: the replacement character
  }
}

std::string Utf8(char32_t codePoint) {
  std::string text;
  AppendUtf8(text, codePoint);
  return text;
}

}  // namespace foundation
