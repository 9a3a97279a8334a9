#include "persistence/xpersistence_printer.h"

#include "persistence/xpersistence_container.h"

namespace persistence::xPersistence {

std::string EscapeJsonString(const std::string& aValue) {
  // The replacements run in a fixed order over the whole text (backslash first); none of them
  // produces a character a later one replaces, so one pass gives the same text.
  std::string result;
  result.reserve(aValue.size() + 8);
  for (char c : aValue) {
    switch (c) {
      case '\\':
        result += "\\\\";
        break;
      case '"':
        result += "\\\"";
        break;
      case '/':
        result += "\\/";
        break;
      case '\b':
        result += "\\b";
        break;
      case '\f':
        result += "\\f";
        break;
      case '\n':
        result += "\\n";
        break;
      case '\r':
        result += "\\r";
        break;
      case '\t':
        result += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          // Every other control character too: strict JSON readers refuse them raw.
          static constexpr char kHex[] = "0123456789abcdef";
          result += "\\u00";
          result.push_back(kHex[(static_cast<unsigned char>(c) >> 4) & 0xF]);
          result.push_back(kHex[c & 0xF]);
        } else {
          result.push_back(c);
        }
    }
  }
  return result;
}

namespace {

void AppendScalar(std::string& aBuilder, const TJSONValue& aValue) {
  switch (aValue.Kind()) {
    case TJSONKind::String:
      aBuilder.push_back('"');
      aBuilder += EscapeJsonString(static_cast<const TJSONString&>(aValue).Value());
      aBuilder.push_back('"');
      break;
    case TJSONKind::Number:
      aBuilder += static_cast<const TJSONNumber&>(aValue).Text();
      break;
    case TJSONKind::True:
      aBuilder += "true";
      break;
    case TJSONKind::False:
      aBuilder += "false";
      break;
    case TJSONKind::Null:
      aBuilder += "null";
      break;
    case TJSONKind::Object:
    case TJSONKind::Array:
      break;
  }
}

constexpr const char* kLineBreak = "\r\n";

}  // namespace

std::string TJsonPrettyPrinter::ToString() {
  fStringBuilder.clear();
  fIndent.clear();
  if (fJsonValue != nullptr) WriteValue(*fJsonValue);
  std::string result = ToValidUtf8(std::move(fStringBuilder));
  fStringBuilder.clear();
  return result;
}

void TJsonPrettyPrinter::WriteValue(const TJSONValue& aValue) {
  if (aValue.IsObject()) {
    const auto& object = static_cast<const TJSONObject&>(aValue);
    fStringBuilder.push_back('{');
    fIndent += "  ";
    const std::size_t count = object.Count();
    if (count > 0) fStringBuilder += kLineBreak;
    for (std::size_t i = 0; i < count; ++i) {
      const TJSONPair* pair = object.Pairs(i);
      fStringBuilder += fIndent;
      fStringBuilder.push_back('"');
      fStringBuilder += pair->Name;
      fStringBuilder += "\" : ";
      WriteValue(*pair->Value);
      if (i + 1 < count) fStringBuilder.push_back(',');
      fStringBuilder += kLineBreak;
    }
    fIndent.resize(fIndent.size() - 2);
    if (count > 0) fStringBuilder += fIndent;
    fStringBuilder.push_back('}');
  } else if (aValue.IsArray()) {
    const auto& array = static_cast<const TJSONArray&>(aValue);
    fStringBuilder.push_back('[');
    fIndent += "  ";
    const std::size_t count = array.Count();
    if (count > 0) fStringBuilder += kLineBreak;
    for (std::size_t i = 0; i < count; ++i) {
      fStringBuilder += fIndent;
      WriteValue(*array.Items(i));
      if (i + 1 < count) fStringBuilder.push_back(',');
      fStringBuilder += kLineBreak;
    }
    fIndent.resize(fIndent.size() - 2);
    if (count > 0) fStringBuilder += fIndent;
    fStringBuilder.push_back(']');
  } else {
    AppendScalar(fStringBuilder, aValue);
  }
}

std::string TJsonCompactPrinter::ToString() {
  fStringBuilder.clear();
  if (fJsonValue != nullptr) WriteValue(*fJsonValue);
  std::string result = ToValidUtf8(std::move(fStringBuilder));
  fStringBuilder.clear();
  return result;
}

void TJsonCompactPrinter::WriteValue(const TJSONValue& aValue) {
  if (aValue.IsObject()) {
    const auto& object = static_cast<const TJSONObject&>(aValue);
    fStringBuilder.push_back('{');
    for (std::size_t i = 0; i < object.Count(); ++i) {
      const TJSONPair* pair = object.Pairs(i);
      if (i > 0) fStringBuilder.push_back(',');
      fStringBuilder.push_back('"');
      fStringBuilder += pair->Name;
      fStringBuilder += "\":";
      WriteValue(*pair->Value);
    }
    fStringBuilder.push_back('}');
  } else if (aValue.IsArray()) {
    const auto& array = static_cast<const TJSONArray&>(aValue);
    fStringBuilder.push_back('[');
    for (std::size_t i = 0; i < array.Count(); ++i) {
      if (i > 0) fStringBuilder.push_back(',');
      WriteValue(*array.Items(i));
    }
    fStringBuilder.push_back(']');
  } else {
    AppendScalar(fStringBuilder, aValue);
  }
}

std::string JsonObjectToText(const TJSONObject* aJsonObject, bool aPrettyPrint) {
  return aPrettyPrint ? TJsonPrettyPrinter(aJsonObject).ToString()
                      : TJsonCompactPrinter(aJsonObject).ToString();
}

}  // namespace persistence::xPersistence
