#include "update/zlib_handler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <optional>
#include <vector>

#include "foundation/atomic_save.h"
#include "foundation/file_descriptor.h"
#include "update/update_error.h"

namespace update {

namespace {

constexpr std::uint32_t NoCRC = 0x7FFFFFFF;

int ZlibLevel(TZlibCompressionLevel aLevel) {
  switch (aLevel) {
    case TZlibCompressionLevel::zlNone:
      return Z_NO_COMPRESSION;
    case TZlibCompressionLevel::zlFastest:
      return Z_BEST_SPEED;
    case TZlibCompressionLevel::zlMax:
      return Z_BEST_COMPRESSION;
    case TZlibCompressionLevel::zlDefault:
      break;
  }
  return Z_DEFAULT_COMPRESSION;
}

int Percent(std::int64_t aPosition, std::int64_t aStart, std::int64_t aSize) {
  if (aSize <= aStart) return 100;
  return static_cast<int>(std::clamp<std::int64_t>((aPosition - aStart) * 100 / (aSize - aStart), 0, 100));
}

void Report(const std::function<void(int)>& aHandler, int aPercent) {
  if (aHandler) aHandler(aPercent);
}

std::string LowerTrimmed(std::string_view aText) {
  const auto first = aText.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = aText.find_last_not_of(" \t\r\n");
  std::string text(aText.substr(first, last - first + 1));
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return text;
}

std::int64_t StreamSize(std::istream& aStream) {
  const auto saved = aStream.tellg();
  aStream.seekg(0, std::ios::end);
  const std::int64_t size = aStream.tellg();
  aStream.seekg(saved);
  return size;
}

// zlib's stream state, ended on every exit.
class TZStream {
 public:
  explicit TZStream(bool aDeflate) : FDeflate(aDeflate) {}
  ~TZStream() {
    if (FOpen) FDeflate ? deflateEnd(&FStream) : inflateEnd(&FStream);
  }
  TZStream(const TZStream&) = delete;
  TZStream& operator=(const TZStream&) = delete;
  bool Open(int aLevel) {
    FOpen = (FDeflate ? deflateInit(&FStream, aLevel) : inflateInit(&FStream)) == Z_OK;
    return FOpen;
  }
  z_stream& operator*() { return FStream; }

 private:
  z_stream FStream{};
  bool FDeflate;
  bool FOpen = false;
};

// Writes the final header over the placeholder at the start of the unfinished packed file.
void RewriteHeader(const std::filesystem::path& aTemporary, const std::string& aHeader) {
  foundation::TFileDescriptor file(::open(aTemporary.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!file.Valid()) throw EUpdateError("cannot reopen the packed file");
  const ssize_t written = ::pwrite(file.Get(), aHeader.data(), aHeader.size(), 0);
  const int closed = file.Close();
  if (written != static_cast<ssize_t>(aHeader.size()) || closed != 0)
    throw EUpdateError("cannot write the header");
}

// Makes an existing read-only target writable so the atomic save may replace it, and puts its mode
// back unless the replacement went through.
class TWritableTarget {
 public:
  explicit TWritableTarget(const std::filesystem::path& aTarget) : FTarget(aTarget) {
    struct stat existing {};
    if (::stat(aTarget.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return;
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0) return;
    FMode = existing.st_mode & 07777;
    if (::chmod(aTarget.c_str(), *FMode | S_IWUSR) != 0) FMode.reset();
  }
  ~TWritableTarget() {
    if (FMode) ::chmod(FTarget.c_str(), *FMode);
  }
  TWritableTarget(const TWritableTarget&) = delete;
  TWritableTarget& operator=(const TWritableTarget&) = delete;
  void Release() { FMode.reset(); }

 private:
  std::filesystem::path FTarget;
  std::optional<mode_t> FMode;
};

// Time and attributes of the header given to the unpacked file.
void ApplyFileInfo(const std::filesystem::path& aTarget, const TZPackedFileInfo& aInfo, bool aSetTime) {
  if (aSetTime) {
    if (const auto moment = FileDateToDateTime(aInfo.Date)) {
      const utimbuf times{*moment, *moment};
      ::utime(aTarget.c_str(), &times);
    }
  }
  struct stat written {};
  if (::stat(aTarget.c_str(), &written) != 0) return;
  mode_t mode = written.st_mode & 07777;
  if (aInfo.Attr & FileAttributeReadOnly)
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  else
    mode |= S_IWUSR;
  ::chmod(aTarget.c_str(), mode);
}

// A folder that does not exist may be made when its parent exists (one level only).
bool EnsureFolder(const std::filesystem::path& aFolder) {
  std::error_code ec;
  if (aFolder.empty() || std::filesystem::is_directory(aFolder, ec)) return true;
  return ::mkdir(aFolder.c_str(), 0755) == 0 || std::filesystem::is_directory(aFolder, ec);
}

}  // namespace

std::string_view ZlibResultText(TZlibResult aResult) {
  switch (aResult) {
    case TZlibResult::zrOK:
      return "OK";
    case TZlibResult::zrInputFailed:
      return "Input Error";
    case TZlibResult::zrOutputFailed:
      return "Output Error";
    case TZlibResult::zrCompressionFailed:
      return "Compression Error";
    case TZlibResult::zrUnCompressionFailed:
      return "UnCompression Error";
    case TZlibResult::zrCRCFailed:
      return "CRC Error";
    case TZlibResult::zrCheckInputFailed:
      return "Input Check Error";
    case TZlibResult::zrCheckOutputFailed:
      return "Output Check Error";
    case TZlibResult::zrIdentFailed:
      return "File Header Error";
    case TZlibResult::zrVersionFailed:
      return "Version Error";
  }
  return "";
}

struct TZlibHandler::TModeScope {
  TModeScope(TZlibMode& aMode, TZlibMode aValue) : FMode(aMode) { FMode = aValue; }
  ~TModeScope() { FMode = TZlibMode::zmNone; }
  TZlibMode& FMode;
};

void TZlibHandler::SetFileIdent(std::string_view aIdent) {
  FFileIdent = std::string(aIdent.substr(0, TZPackedFileInfo::IdCapacity));
}

TZlibResult TZlibHandler::Compress() {
  TModeScope scope(FMode, TZlibMode::zmCompress);
  return DoCompress(FBufferSize);
}

TZlibResult TZlibHandler::UnCompress(std::filesystem::path& aOutName) {
  TModeScope scope(FMode, TZlibMode::zmUnCompress);
  aOutName.clear();
  return DoUnCompress(aOutName, FBufferSize);
}

bool TZlibHandler::ReadInputFileInfo() {
  std::ifstream in(FInput, std::ios::binary);
  std::string bytes(TZPackedFileInfo::HeaderSize, '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  auto info = TZPackedFileInfo::Decode(bytes);
  if (!info) return false;
  FFileInfo = std::move(*info);
  return true;
}

TZlibResult TZlibHandler::DoCompress(int aBufferSize) {
  ResetFileInfo();
  struct stat source {};
  if (::stat(FInput.c_str(), &source) != 0 || !S_ISREG(source.st_mode) || source.st_size > INT32_MAX)
    return TZlibResult::zrInputFailed;
  std::ifstream in(FInput, std::ios::binary);
  if (!in) return TZlibResult::zrInputFailed;
  std::optional<foundation::TAtomicFileWriter> out;
  try {
    out.emplace(FOutput);
  } catch (const std::exception&) {
    return TZlibResult::zrOutputFailed;
  }
  FFileInfo.FileName = FInput.filename().string();
  FFileInfo.Size = static_cast<std::int32_t>(source.st_size);
  FFileInfo.Date = DateTimeToFileDate(source.st_mtime);
  const bool readOnly = (source.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  FFileInfo.Attr = FileAttributeArchive | (readOnly ? FileAttributeReadOnly : 0);
  if (FHandleCRC) {
    TCalcStreamCRC crc;
    crc.OnProgress = OnCRCProgress;
    crc.SetBinStream(&in);
    if (!crc.CalculateFromBeginning()) return TZlibResult::zrCRCFailed;
    FFileInfo.CRC = crc.CRC();
  }
  try {
    out->Write(FFileInfo.Encode());
    TZStream zs(true);
    if (!zs.Open(ZlibLevel(FCompressionLevel))) return TZlibResult::zrCompressionFailed;
    std::vector<char> inBuffer(static_cast<std::size_t>(aBufferSize));
    std::vector<char> outBuffer(static_cast<std::size_t>(aBufferSize));
    TCalcStreamCRC packedCRC;
    std::int64_t packedSize = 0;
    std::int64_t position = 0;
    Report(OnCompressProgress, 0);
    int flush = Z_NO_FLUSH;
    do {
      in.read(inBuffer.data(), aBufferSize);
      const auto got = in.gcount();
      if (in.bad()) return TZlibResult::zrCompressionFailed;
      position += got;
      flush = in.eof() ? Z_FINISH : Z_NO_FLUSH;
      (*zs).next_in = reinterpret_cast<Bytef*>(inBuffer.data());
      (*zs).avail_in = static_cast<uInt>(got);
      do {
        (*zs).next_out = reinterpret_cast<Bytef*>(outBuffer.data());
        (*zs).avail_out = static_cast<uInt>(aBufferSize);
        if (deflate(&*zs, flush) == Z_STREAM_ERROR) return TZlibResult::zrCompressionFailed;
        const std::string_view produced(outBuffer.data(), aBufferSize - (*zs).avail_out);
        packedCRC.Update(produced);
        packedSize += static_cast<std::int64_t>(produced.size());
        out->Write(produced);
      } while ((*zs).avail_out == 0);
      Report(OnCompressProgress, Percent(position, 0, source.st_size));
    } while (flush != Z_FINISH);
    Report(OnCompressProgress, 100);
    if (packedSize > INT32_MAX) return TZlibResult::zrCompressionFailed;
    FFileInfo.PackedSize = static_cast<std::int32_t>(packedSize);
    FFileInfo.PackedCRC = FHandleCRC ? packedCRC.CRC() : NoCRC;
    RewriteHeader(out->TemporaryPath(), FFileInfo.Encode());
    out->Commit();
  } catch (const std::exception&) {
    return TZlibResult::zrCompressionFailed;
  }
  return TZlibResult::zrOK;
}

namespace {

struct TInflateResult {
  TZlibResult FResult = TZlibResult::zrOK;
  std::int64_t FSize = 0;
  std::uint32_t FCRC = NoCRC;
};

// Inflates the rest of aIn into aOut. Stops as soon as the output would pass aLimit bytes; the
// stream must end exactly where the input ends.
TInflateResult Inflate(std::istream& aIn, std::int64_t aInputSize, foundation::TAtomicFileWriter& aOut,
                       std::int64_t aLimit, int aBufferSize, const std::function<void(int)>& aProgress) {
  TInflateResult result;
  TZStream zs(false);
  if (!zs.Open(0)) return {TZlibResult::zrUnCompressionFailed};
  std::vector<char> inBuffer(static_cast<std::size_t>(aBufferSize));
  std::vector<char> outBuffer(static_cast<std::size_t>(aBufferSize));
  TCalcStreamCRC crc;
  const std::int64_t start = aIn.tellg();
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    aIn.read(inBuffer.data(), aBufferSize);
    const auto got = aIn.gcount();
    if (got == 0) return {TZlibResult::zrUnCompressionFailed};
    (*zs).next_in = reinterpret_cast<Bytef*>(inBuffer.data());
    (*zs).avail_in = static_cast<uInt>(got);
    do {
      (*zs).next_out = reinterpret_cast<Bytef*>(outBuffer.data());
      (*zs).avail_out = static_cast<uInt>(aBufferSize);
      status = inflate(&*zs, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
        return {TZlibResult::zrUnCompressionFailed};
      const std::string_view produced(outBuffer.data(), aBufferSize - (*zs).avail_out);
      result.FSize += static_cast<std::int64_t>(produced.size());
      if (result.FSize > aLimit) return {TZlibResult::zrCheckOutputFailed};
      crc.Update(produced);
      aOut.Write(produced);
    } while ((*zs).avail_out == 0 && status != Z_STREAM_END);
    const std::int64_t position = aIn.tellg() < 0 ? aInputSize : static_cast<std::int64_t>(aIn.tellg());
    Report(aProgress, Percent(position, start, aInputSize));
  }
  // Bytes behind the end of the stream mean the body is not what the header describes.
  aIn.peek();
  if ((*zs).avail_in != 0 || !aIn.eof()) return {TZlibResult::zrUnCompressionFailed};
  result.FCRC = crc.CRC();
  return result;
}

}  // namespace

TZlibResult TZlibHandler::DoUnCompress(std::filesystem::path& aOutName, int aBufferSize) {
  std::ifstream in(FInput, std::ios::binary);
  if (!in) return TZlibResult::zrInputFailed;
  std::string header(TZPackedFileInfo::HeaderSize, '\0');
  if (!in.read(header.data(), static_cast<std::streamsize>(header.size())))
    return TZlibResult::zrCheckInputFailed;
  auto info = TZPackedFileInfo::Decode(header);
  if (!info) return TZlibResult::zrCheckInputFailed;
  FFileInfo = std::move(*info);
  if (LowerTrimmed(FFileInfo.ID) != LowerTrimmed(FFileIdent)) return TZlibResult::zrIdentFailed;
  if (FFileInfo.Version != FFileVersion) return TZlibResult::zrVersionFailed;
  const std::int64_t inputSize = StreamSize(in);
  const auto headerSize = static_cast<std::int64_t>(TZPackedFileInfo::HeaderSize);
  if (inputSize - headerSize != FFileInfo.PackedSize) return TZlibResult::zrCheckInputFailed;
  if (FFileInfo.Size < 0 || FFileInfo.Size > FMaxUnpackedSize) return TZlibResult::zrCheckInputFailed;
  if (FHandleCRC) {
    TCalcStreamCRC crc;
    crc.OnProgress = OnCRCProgress;
    crc.SetBinStream(&in);
    if (!crc.Calculate()) return TZlibResult::zrCRCFailed;
    if (crc.CRC() != FFileInfo.PackedCRC) return TZlibResult::zrCheckInputFailed;
  }
  // The caller names the file; the header's name never decides where bytes land.
  std::error_code ec;
  if (!FOutput.has_filename() || std::filesystem::is_directory(FOutput, ec) ||
      !EnsureFolder(FOutput.parent_path()))
    return TZlibResult::zrOutputFailed;
  aOutName = FOutput;
  TWritableTarget writable(FOutput);
  std::optional<foundation::TAtomicFileWriter> out;
  try {
    out.emplace(FOutput, foundation::TAtomicSaveOptions{.FCreateFolders = false});
  } catch (const std::exception&) {
    return TZlibResult::zrOutputFailed;
  }
  try {
    Report(OnUnCompressProgress, 0);
    const TInflateResult body =
        Inflate(in, inputSize, *out, FFileInfo.Size, aBufferSize, OnUnCompressProgress);
    if (body.FResult != TZlibResult::zrOK) return body.FResult;
    Report(OnUnCompressProgress, 100);
    if (body.FSize != FFileInfo.Size) return TZlibResult::zrCheckOutputFailed;
    if (FHandleCRC && body.FCRC != FFileInfo.CRC) return TZlibResult::zrCheckOutputFailed;
    out->Commit();
  } catch (const std::exception&) {
    return TZlibResult::zrUnCompressionFailed;
  }
  writable.Release();
  ApplyFileInfo(FOutput, FFileInfo, FHandleCRC);
  return TZlibResult::zrOK;
}

}  // namespace update
