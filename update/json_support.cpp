#include "update/json_support.h"

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <sstream>

#include "foundation/atomic_save.h"
#include "update/utf16_text.h"

namespace update::json {

std::optional<rapidjson::Document> ParseObject(std::string_view aText) {
  rapidjson::Document document;
  document.Parse(aText.data(), aText.size());
  if (document.HasParseError() || !document.IsObject()) return std::nullopt;
  return document;
}

std::optional<std::string> ReadText(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  std::string text = bytes.str();
  if (text.starts_with("\xEF\xBB\xBF")) return text.substr(3);
  if (text.starts_with("\xFF\xFE")) return Utf16LEToUtf8(std::string_view(text).substr(2));
  if (text.starts_with("\xFE\xFF")) {
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) std::swap(text[i], text[i + 1]);
    return Utf16LEToUtf8(std::string_view(text).substr(2));
  }
  return text;
}

std::string Render(const rapidjson::Value& aValue, bool aIndent) {
  rapidjson::StringBuffer buffer;
  if (aIndent) {
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    aValue.Accept(writer);
  } else {
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    aValue.Accept(writer);
  }
  std::string text(buffer.GetString(), buffer.GetSize());
  if (!aIndent) return text;
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

bool SaveFile(const std::filesystem::path& aFile, const rapidjson::Value& aValue, mode_t aNewFileMode) {
  try {
    foundation::AtomicSaveFile(aFile, "\xEF\xBB\xBF" + Render(aValue, true), {.FNewFileMode = aNewFileMode});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadInt(const rapidjson::Value& aObject, const char* aName, int& aValue) {
  const auto member = aObject.FindMember(aName);
  if (member == aObject.MemberEnd()) return aValue = 0, true;
  if (!member->value.IsInt()) return false;
  aValue = member->value.GetInt();
  return true;
}

bool ReadBool(const rapidjson::Value& aObject, const char* aName, bool& aValue) {
  const auto member = aObject.FindMember(aName);
  if (member == aObject.MemberEnd()) return aValue = false, true;
  if (!member->value.IsBool()) return false;
  aValue = member->value.GetBool();
  return true;
}

bool ReadString(const rapidjson::Value& aObject, const char* aName, std::string& aValue) {
  const auto member = aObject.FindMember(aName);
  if (member == aObject.MemberEnd()) return aValue.clear(), true;
  if (!member->value.IsString()) return false;
  aValue.assign(member->value.GetString(), member->value.GetStringLength());
  return true;
}

bool ReadDouble(const rapidjson::Value& aObject, const char* aName, double& aValue) {
  const auto member = aObject.FindMember(aName);
  if (member == aObject.MemberEnd()) return aValue = 0, true;
  if (!member->value.IsNumber()) return false;
  aValue = member->value.GetDouble();
  return true;
}

}  // namespace update::json
