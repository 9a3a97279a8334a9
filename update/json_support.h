// Helpers of the update module's JSON files and payloads; included by its sources only, so
// RapidJSON stays out of the public headers.
// The files are UTF-8 without a byte-order mark (which JSON forbids and other readers trip over; one
// in a file written earlier is still read), indented, CR LF line ends, characters outside ASCII
// written as they are; payloads are the same objects in compact form.
#pragma once

#include <rapidjson/document.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/file_descriptor.h"

namespace update::json {

// The deepest nesting of arrays and objects a text may hold: the parser and the value's destructor
// recurse once per level, so a text of a million "[" would end the process on its stack.
inline constexpr std::size_t MaxDepth = 32;
// What a state file of the update system may hold (versions.json of a large installation is the
// biggest, well below).
inline constexpr std::size_t MaxFileBytes = 16u << 20;

// The object a text holds; nullopt when it is no JSON object or nests deeper than MaxDepth.
std::optional<rapidjson::Document> ParseObject(std::string_view aText);
// The bytes of a regular file of at most aMaxBytes, opened without following a link at its name and
// without waiting (a FIFO or device planted there is refused, not read); nullopt otherwise. aInfo, when
// given, receives the status of the file that was read.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& aFile, std::size_t aMaxBytes,
                                           struct stat* aInfo = nullptr);
// The text of a file read as ReadRegularFile with MaxFileBytes (a UTF-8 or UTF-16 byte-order mark
// decides the encoding, else UTF-8); nullopt when the file cannot be read or is refused.
std::optional<std::string> ReadText(const std::filesystem::path& aFile);
// Writes aBytes as the regular file aName of aFolder: a temporary beside it, renamed over it, both
// relative to the folder's handle and never through a link (a link or FIFO planted under the name is
// replaced, not followed or opened). The file gets aMode. False on failure, the old file then stays.
bool SaveRegularFile(const std::filesystem::path& aFolder, std::string_view aName, std::string_view aBytes,
                     mode_t aMode);
// SaveRegularFile into the folder whose open handle is aFolder.
bool SaveRegularFileAt(int aFolder, std::string_view aName, std::string_view aBytes, mode_t aMode);
// A handle of the folder aFolder, every folder of its path opened without following a link (an
// absolute path from "/", a relative one from the working folder); invalid when one of them is a
// link, is no folder or cannot be opened.
foundation::TFileDescriptor OpenFolderNoFollow(const std::filesystem::path& aFolder);
// Indented (CR LF) or compact text of a value.
std::string Render(const rapidjson::Value& aValue, bool aIndent);
// Writes the indented text (no byte-order mark) through the atomic save; false on failure.
bool SaveFile(const std::filesystem::path& aFile, const rapidjson::Value& aValue, mode_t aNewFileMode = 0644);

// Typed reads of an object member: a missing member reads as 0, false or empty; a member of
// another type answers false.
bool ReadInt(const rapidjson::Value& aObject, const char* aName, int& aValue);
bool ReadBool(const rapidjson::Value& aObject, const char* aName, bool& aValue);
bool ReadString(const rapidjson::Value& aObject, const char* aName, std::string& aValue);
bool ReadDouble(const rapidjson::Value& aObject, const char* aName, double& aValue);

}  // namespace update::json
