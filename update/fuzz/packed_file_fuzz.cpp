// Packed update files as they might arrive from a server: arbitrary bytes are unpacked. Whatever the
// bytes, the unpacker must answer a result, never crash, and write nothing but its named output.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "update/zlib_handler.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-packed-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::filesystem::path input = Folder() / "input.pak";
  const std::filesystem::path output = Folder() / "output.bin";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(aData), static_cast<std::streamsize>(aSize));
  }
  // With checksums the body is seldom reached; without them every inflate path is.
  for (const bool handleCRC : {true, false}) {
    update::TZlibHandler handler;
    handler.SetHandleCRC(handleCRC);
    handler.SetMaxUnpackedSize(1 << 20);
    handler.SetBufferSize(4096);
    handler.SetInput(input);
    handler.SetOutput(output);
    std::filesystem::path written;
    const update::TZlibResult result = handler.UnCompress(written);
    std::error_code ec;
    if (result != update::TZlibResult::zrOK && std::filesystem::exists(output, ec)) std::abort();
    if (!written.empty() && written != output) std::abort();
    std::filesystem::remove(output, ec);
  }
  // The unchecked header reader sees the same bytes.
  (void)update::TZPackedFileInfo::Decode(std::string_view(reinterpret_cast<const char*>(aData), aSize));
  return 0;
}
