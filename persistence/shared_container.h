// The compressed-or-plain container both JSON formats share beneath their texts: the UTF-8 text as it
// is, or the signature DC 7F 41 02 followed by a zlib stream of it; with the cap that bounds the memory
// a load may take. Internal to the persistence module.
// Thread-safe; nothing here throws but std::bad_alloc (failures are results).
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace persistence::shared {

inline constexpr std::array<unsigned char, 4> cContainerSignature = {0xDC, 0x7F, 0x41, 0x02};
// A project file or calculation document is a few megabytes at most; a container beyond this, or one
// that would inflate beyond it, is damaged or hostile.
inline constexpr std::size_t cMaxContainerBytes = std::size_t{256} * 1024 * 1024;

// The zlib stream of the bytes; nullopt when zlib fails.
std::optional<std::string> Deflate(std::string_view aBytes);

enum class TInflateResult { irDone, irDamaged, irTooLarge, irTrailingBytes };
// Inflates one zlib stream into aText (replacing it), never holding more than aMaxBytes inflated
// bytes. irDamaged for damaged or truncated data; irTrailingBytes (aText emptied) when bytes follow
// the end of the stream: a writer never leaves any, so the file was joined to something or damaged.
TInflateResult Inflate(std::string_view aCompressed, std::string& aText,
                       std::size_t aMaxBytes = cMaxContainerBytes);

// Reads the stream from its position to its end into aBytes (replacing them). False, with aBytes
// empty, when the stream holds more than aMaxBytes there: a seekable stream is not read at all then,
// a pipe no further than one block of 64 KiB beyond the cap.
bool ReadStreamRest(std::istream& aStream, std::string& aBytes, std::size_t aMaxBytes = cMaxContainerBytes);

}  // namespace persistence::shared
