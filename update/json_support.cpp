/*
 * Turns JSON text into documents and back, and moves it between memory and files. Bytes pass
 * through ReadRegularFile, which bounds their size, and ReadText, which brings them to UTF-8;
 * ParseObject then builds a document, and the typed readers at the end take members out of it. On
 * the way back, Render makes the text and SaveFile stores it, while SaveRegularFile writes raw
 * bytes through a temporary. No state is kept between calls.
 */
#include "update/json_support.h"

#include <fcntl.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "foundation/atomic_save.h"
#include "foundation/descriptor_io.h"
#include "foundation/file_descriptor.h"
#include "update/utf16_text.h"

namespace update::json {

namespace {

// Whether the arrays and objects of a text nest at most aMax deep (brackets inside strings do not
// count); looked at before the recursive parser sees the text.
bool NestsAtMost(std::string_view aText, std::size_t aMax) {
  // With aMax 1, "[[" brings depth to 1 and then to 2, which is refused; "[][]" never passes 1 and
  // is accepted.
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const char c = aText[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and expose the brackets after it.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > aMax) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket at depth 0 is passed over, as the unsigned depth would wrap to a
      // huge value. Judging such malformed text is left to the parser.
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<rapidjson::Document> ParseObject(std::string_view aText) {
  if (!NestsAtMost(aText, MaxDepth)) return std::nullopt;
  rapidjson::Document document;
  // The length is passed because a string_view need not end in a null character.
  document.Parse(aText.data(), aText.size());
  if (document.HasParseError() || !document.IsObject()) return std::nullopt;
  return document;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& aFile, std::size_t aMaxBytes,
                                           struct stat* aInfo) {
  // O_NONBLOCK keeps the open of a FIFO without a writer from waiting; the type is then checked on
  // the open handle, so exchanging the name afterwards changes nothing. aInfo may be filled even
  // when the file is refused, so read it only after a success.
  const foundation::TFileDescriptor in(::open(aFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat own {};
  struct stat& info = aInfo != nullptr ? *aInfo : own;
  if (!in.Valid() || ::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) > aMaxBytes)
    return std::nullopt;
  std::string bytes;
  // The size is looked at again while reading: the file may grow after the fstat.
  if (!foundation::ReadToEnd(in.Get(), bytes, aMaxBytes).Complete()) return std::nullopt;
  return bytes;
}

std::optional<std::string> ReadText(const std::filesystem::path& aFile) {
  auto bytes = ReadRegularFile(aFile, MaxFileBytes);
  if (!bytes) return std::nullopt;
  std::string text = std::move(*bytes);
  // The mark is cut off here because the parser gets this text as it is. Without a mark the bytes
  // go on unchecked as UTF-8.
  if (text.starts_with("\xEF\xBB\xBF")) return text.substr(3);
  if (text.starts_with("\xFF\xFE")) return Utf16LEToUtf8(std::string_view(text).substr(2));
  if (text.starts_with("\xFE\xFF")) {
    // Each big-endian pair is swapped in place, starting after the mark: 00 41 becomes 41 00, so
    // one little-endian converter serves both orders. The bound leaves an odd last byte where it
    // is.
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) std::swap(text[i], text[i + 1]);
    return Utf16LEToUtf8(std::string_view(text).substr(2));
  }
  return text;
}

bool SaveRegularFile(const std::filesystem::path& aFolder, std::string_view aName, std::string_view aBytes,
                     mode_t aMode) {
  const foundation::TFileDescriptor folder(::open(aFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return folder.Valid() && SaveRegularFileAt(folder.Get(), aName, aBytes, aMode);
}

bool SaveRegularFileAt(int aFolder, std::string_view aName, std::string_view aBytes, mode_t aMode) {
  const std::string name(aName);
  // The temporary lies in the same folder because a rename replaces a file in one step only within
  // one file system. A leftover of an interrupted save is removed first, or O_EXCL would refuse
  // the name.
  const std::string temporary = name + ".tmp";
  ::unlinkat(aFolder, temporary.c_str(), 0);
  {
    const foundation::TFileDescriptor out(
        ::openat(aFolder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, aMode));
    if (!out.Valid()) return false;
    // fchmod sets the exact mode, since the umask may have taken bits from the one given to
    // openat. The fsync comes before the rename, so that the final name does not come to stand for
    // contents that a crash could still lose.
    if (foundation::WriteAll(out.Get(), aBytes) != 0 || ::fchmod(out.Get(), aMode) != 0 ||
        ::fsync(out.Get()) != 0)
      return ::unlinkat(aFolder, temporary.c_str(), 0), false;
  }
  if (::renameat(aFolder, temporary.c_str(), aFolder, name.c_str()) != 0)
    return ::unlinkat(aFolder, temporary.c_str(), 0), false;
  // Syncing the folder makes the rename itself durable.
  return ::fsync(aFolder) == 0;
}

// O_NOFOLLOW guards only the last part of a path, so the path is walked one folder at a time:
// "/var/lib" opens "/", then "var" in it, then "lib" in that. An empty path gives the working
// folder.
foundation::TFileDescriptor OpenFolderNoFollow(const std::filesystem::path& aFolder) {
  constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  foundation::TFileDescriptor current(::open(aFolder.is_absolute() ? "/" : ".", flags));
  for (const auto& part : aFolder.relative_path()) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    // ".." would climb out of the path the caller checked; the folders named are the ones meant.
    if (name == ".." || !current.Valid()) return foundation::TFileDescriptor();
    // openat runs on the old handle before the assignment replaces it. A failure is caught at the
    // next part or, for the last one, by the caller's check of the handle.
    current = foundation::TFileDescriptor(::openat(current.Get(), name.c_str(), flags));
  }
  return current;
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
  // The writer escapes line breaks inside strings, so a raw line feed here can only be one of its
  // own line ends, and no value is changed.
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

bool SaveFile(const std::filesystem::path& aFile, const rapidjson::Value& aValue, mode_t aNewFileMode) {
  try {
    // The text is rendered inside the try as well, so a failure there also answers false.
    foundation::AtomicSaveFile(aFile, Render(aValue, true), {.FNewFileMode = aNewFileMode});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// aObject must be an object. On a wrong type aValue keeps what it held; a number such as 1.0 or
// one beyond the range of int counts as a wrong type.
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

// Integers are accepted too: a member 3 reads as 3.0.
bool ReadDouble(const rapidjson::Value& aObject, const char* aName, double& aValue) {
  const auto member = aObject.FindMember(aName);
  if (member == aObject.MemberEnd()) return aValue = 0, true;
  if (!member->value.IsNumber()) return false;
  aValue = member->value.GetDouble();
  return true;
}

}  // namespace update::json
