// Packs a file into the packed update format (the 352-byte header of packed_file_info.h followed by
// one zlib stream of the content) and unpacks it again, checking both checksums.
// Packed files come from the update server and are outside input. Unpacking therefore
// - checks identifier, version, packed size and packed checksum before anything is written;
// - stops inflating as soon as the output would exceed the header's Size, and refuses a Size above
//   MaxUnpackedSize (a hard cap, 1 GiB unless set lower or higher);
// - writes to the Output path the caller names and never to a name taken from the header;
// - writes through foundation's atomic save, so a damaged body (wrong size or checksum, broken
//   stream, trailing bytes) fails and leaves an existing target as it was.
// Compress and UnCompress never throw: every failure is a TZlibResult.
// Thread safety: one handler per thread; an operation runs on the calling thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "update/packed_file_info.h"
#include "update/stream_crc.h"

namespace update {

enum class TZlibCompressionLevel { zlNone, zlFastest, zlDefault, zlMax };
enum class TZlibMode { zmNone, zmCompress, zmUnCompress };
enum class TZlibResult {
  zrOK,
  zrInputFailed,
  zrOutputFailed,
  zrCompressionFailed,
  zrUnCompressionFailed,
  zrCRCFailed,
  zrCheckInputFailed,
  zrCheckOutputFailed,
  zrIdentFailed,
  zrVersionFailed,
};

// The text the service log writes for a result ("OK", "Input Error", …).
std::string_view ZlibResultText(TZlibResult aResult);

class TZlibHandler {
 public:
  static constexpr std::int64_t DefaultMaxUnpackedSize = std::int64_t{1} << 30;

  const std::filesystem::path& Input() const { return FInput; }
  void SetInput(const std::filesystem::path& aPath) { FInput = aPath; }
  // The packed file Compress writes, or the file UnCompress writes (a file path, not a folder).
  const std::filesystem::path& Output() const { return FOutput; }
  void SetOutput(const std::filesystem::path& aPath) { FOutput = aPath; }
  int BufferSize() const { return FBufferSize; }
  void SetBufferSize(int aSize) { FBufferSize = aSize > 0 ? aSize : 65536; }
  TZlibCompressionLevel CompressionLevel() const { return FCompressionLevel; }
  void SetCompressionLevel(TZlibCompressionLevel aLevel) { FCompressionLevel = aLevel; }
  const std::string& FileIdent() const { return FFileIdent; }
  // At most 12 characters are kept.
  void SetFileIdent(std::string_view aIdent);
  std::int32_t FileVersion() const { return FFileVersion; }
  void SetFileVersion(std::int32_t aVersion) { FFileVersion = aVersion; }
  bool HandleCRC() const { return FHandleCRC; }
  void SetHandleCRC(bool aHandle) { FHandleCRC = aHandle; }
  // Largest unpacked size UnCompress accepts, in bytes.
  std::int64_t MaxUnpackedSize() const { return FMaxUnpackedSize; }
  void SetMaxUnpackedSize(std::int64_t aSize) { FMaxUnpackedSize = aSize; }
  // The header last read or written.
  const TZPackedFileInfo& FileInfo() const { return FFileInfo; }
  TZlibMode Mode() const { return FMode; }

  // Progress 0..100 of the running operation and of its checksum runs.
  std::function<void(int aPercent)> OnCompressProgress;
  std::function<void(int aPercent)> OnUnCompressProgress;
  std::function<void(int aPercent)> OnCRCProgress;

  // Packs Input into Output.
  TZlibResult Compress();
  // Unpacks Input into Output; aOutName is the written path (empty until it is known).
  TZlibResult UnCompress(std::filesystem::path& aOutName);
  // Reads the header of Input into FileInfo; false when it is missing or unreadable.
  bool ReadInputFileInfo();
  void ResetFileInfo() { FFileInfo.Reset(FFileIdent, FFileVersion); }

 private:
  struct TModeScope;
  TZlibResult DoCompress(int aBufferSize);
  TZlibResult DoUnCompress(std::filesystem::path& aOutName, int aBufferSize);

  std::filesystem::path FInput;
  std::filesystem::path FOutput;
  int FBufferSize = 65536;
  TZlibCompressionLevel FCompressionLevel = TZlibCompressionLevel::zlDefault;
  std::string FFileIdent{PackedFileIdent};
  std::int32_t FFileVersion = PackedFileVersion;
  bool FHandleCRC = true;
  std::int64_t FMaxUnpackedSize = DefaultMaxUnpackedSize;
  TZPackedFileInfo FFileInfo;
  TZlibMode FMode = TZlibMode::zmNone;
};

}  // namespace update
