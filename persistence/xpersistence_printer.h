// The two JSON text writers of the project-file persistence. Their layout and escaping are part of
// the file format: compact text has no blanks or line breaks; indented text uses CR LF and two blanks
// per level and writes " : " between a member name and its value. Member names are written unescaped;
// string values escape backslash, double quote, "/" and BS, FF, LF, CR, TAB only. The text is always
// well-formed UTF-8: a byte of a name or string that starts no UTF-8 sequence is written as U+FFFD.
// Nothing throws except std::bad_alloc.
#pragma once

#include <string>

#include "persistence/xpersistence_json.h"

namespace persistence::xPersistence {

// Escapes a string value as the writers do (without the surrounding quotes).
std::string EscapeJsonString(const std::string& aValue);

class TJsonPrettyPrinter {
 public:
  // aJsonValue is observed, not owned; it may be null.
  explicit TJsonPrettyPrinter(const TJSONValue* aJsonValue) : fJsonValue(aJsonValue) {}
  static TJsonPrettyPrinter Create(const TJSONValue* aJsonValue) { return TJsonPrettyPrinter(aJsonValue); }
  // The indented text; an empty text when the value is null.
  std::string ToString();

 private:
  void WriteValue(const TJSONValue& aValue);
  const TJSONValue* fJsonValue;
  std::string fStringBuilder;
  std::string fIndent;
};

class TJsonCompactPrinter {
 public:
  explicit TJsonCompactPrinter(const TJSONValue* aJsonValue) : fJsonValue(aJsonValue) {}
  static TJsonCompactPrinter Create(const TJSONValue* aJsonValue) { return TJsonCompactPrinter(aJsonValue); }
  // The compact text; an empty text when the value is null.
  std::string ToString();

 private:
  void WriteValue(const TJSONValue& aValue);
  const TJSONValue* fJsonValue;
  std::string fStringBuilder;
};

// The indented or the compact text of an object; an empty text for null.
std::string JsonObjectToText(const TJSONObject* aJsonObject, bool aPrettyPrint);

}  // namespace persistence::xPersistence
