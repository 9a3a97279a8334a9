// The compressed-or-plain container of the project file and the configuration: either the UTF-8 JSON
// text unchanged, or the signature DC 7F 41 02 followed by a zlib stream of that text. Also the JSON
// parser front end and the Base64 form of streams that pictures use.
// Reading never throws for bad data (results are empty or null) except EJsonContainerTooLarge, raised
// when compressed data would inflate beyond kMaxInflatedJsonBytes. Saving throws EFileCreateError.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "persistence/xpersistence_json.h"
#include "persistence/xpersistence_options.h"

namespace persistence::xPersistence {

inline constexpr std::array<unsigned char, 4> kCompressedSignature = {0xDC, 0x7F, 0x41, 0x02};
// A project file inflates to a few megabytes at most; far beyond that the data is damaged or hostile.
inline constexpr std::size_t kMaxInflatedJsonBytes = std::size_t{256} * 1024 * 1024;
// Deeper nesting than this is refused by the parser (the program's files nest fewer than 10 levels).
inline constexpr std::size_t kMaxJsonNestingDepth = 512;

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view aBytes);

// Parses one JSON value (a leading UTF-8 byte-order mark, blanks, tabs, CR and LF around it allowed);
// null for anything else. Raw control characters inside strings, which files of older versions may
// hold, are accepted.
std::unique_ptr<TJSONValue> ParseJsonValue(std::string_view aText);

// The container bytes of a text; empty for a Compression or Text value that is no option.
std::string MakeJsonContainer(const std::string& aText, TPersistSaveOptions aSaveOptions);
// Writes bytes to a file by way of a temporary file in the same folder that is renamed over the
// target, after creating the missing folders; on failure the previous file is left intact and
// EFileCreateError is thrown.
void SaveBytesToFileReplacing(const std::filesystem::path& aFile, std::string_view aBytes);

}  // namespace persistence::xPersistence
