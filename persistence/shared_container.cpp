// The zlib side of the container both JSON formats share.
#include "persistence/shared_container.h"

#include <zlib.h>

#include <algorithm>
#include <istream>
#include <vector>

namespace persistence::shared {
namespace {

constexpr std::size_t cZlibBlockSize = 65536;

// The zlib state of one inflate or deflate, ended on every path.
class TInflater {
 public:
  TInflater() { FReady = inflateInit(&FStream) == Z_OK; }
  ~TInflater() {
    if (FReady) inflateEnd(&FStream);
  }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;
  bool Ready() const { return FReady; }
  z_stream& Stream() { return FStream; }

 private:
  z_stream FStream{};
  bool FReady = false;
};

class TDeflater {
 public:
  TDeflater() { FReady = deflateInit(&FStream, Z_DEFAULT_COMPRESSION) == Z_OK; }
  ~TDeflater() {
    if (FReady) deflateEnd(&FStream);
  }
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;
  bool Ready() const { return FReady; }
  z_stream& Stream() { return FStream; }

 private:
  z_stream FStream{};
  bool FReady = false;
};

// zlib counts in 32-bit units: the input is handed over in blocks of at most this size.
uInt NextBlock(std::string_view aBytes, std::size_t& aOffset, z_stream& aStream) {
  const std::size_t block = std::min(cZlibBlockSize, aBytes.size() - aOffset);
  aStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(aBytes.data() + aOffset));
  aStream.avail_in = static_cast<uInt>(block);
  aOffset += block;
  return static_cast<uInt>(block);
}

}  // namespace

std::optional<std::string> Deflate(std::string_view aBytes) {
  TDeflater deflater;
  if (!deflater.Ready()) return std::nullopt;
  z_stream& stream = deflater.Stream();
  std::string result;
  std::vector<unsigned char> block(cZlibBlockSize);
  std::size_t offset = 0;
  int flush = Z_NO_FLUSH;
  do {
    NextBlock(aBytes, offset, stream);
    flush = offset >= aBytes.size() ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = block.data();
      stream.avail_out = static_cast<uInt>(block.size());
      if (deflate(&stream, flush) == Z_STREAM_ERROR) return std::nullopt;
      result.append(reinterpret_cast<const char*>(block.data()), block.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  } while (flush != Z_FINISH);
  return result;
}

TInflateResult Inflate(std::string_view aCompressed, std::string& aText, std::size_t aMaxBytes) {
  aText.clear();
  TInflater inflater;
  if (!inflater.Ready()) return TInflateResult::irDamaged;
  z_stream& stream = inflater.Stream();
  std::vector<unsigned char> block(cZlibBlockSize);
  std::size_t offset = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    if (stream.avail_in == 0) {
      if (offset >= aCompressed.size()) break;  // truncated
      NextBlock(aCompressed, offset, stream);
    }
    stream.next_out = block.data();
    stream.avail_out = static_cast<uInt>(block.size());
    const uInt availableBefore = stream.avail_in;
    rc = inflate(&stream, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) break;
    const std::size_t produced = block.size() - stream.avail_out;
    // zlib reports a stall by Z_BUF_ERROR; a call that neither reads nor writes would loop for ever.
    if (rc == Z_BUF_ERROR && produced == 0 && stream.avail_in == availableBefore && stream.avail_in > 0)
      break;
    if (aText.size() + produced > aMaxBytes) {
      aText.clear();
      aText.shrink_to_fit();
      return TInflateResult::irTooLarge;
    }
    aText.append(reinterpret_cast<const char*>(block.data()), produced);
  }
  if (rc != Z_STREAM_END) {
    aText.clear();
    return TInflateResult::irDamaged;
  }
  if (stream.avail_in > 0 || offset < aCompressed.size()) {
    aText.clear();
    return TInflateResult::irTrailingBytes;
  }
  return TInflateResult::irDone;
}

bool ReadStreamRest(std::istream& aStream, std::string& aBytes, std::size_t aMaxBytes) {
  aBytes.clear();
  // A seekable stream tells its length, so that the bytes are read in one piece into one buffer.
  const std::streampos position = aStream.tellg();
  if (position >= 0 && aStream.seekg(0, std::ios::end)) {
    const std::streampos end = aStream.tellg();
    aStream.seekg(position);
    if (end >= position) {
      const auto length = static_cast<std::size_t>(end - position);
      if (length > aMaxBytes) return false;
      aBytes.resize(length);
      aStream.read(aBytes.data(), static_cast<std::streamsize>(length));
      aBytes.resize(static_cast<std::size_t>(aStream.gcount()));
      aStream.clear();
      return true;
    }
  }
  // A pipe is read block by block up to the cap and one byte beyond it.
  aStream.clear();
  char buffer[cZlibBlockSize];
  while (aStream.read(buffer, sizeof buffer) || aStream.gcount() > 0) {
    if (aBytes.size() + static_cast<std::size_t>(aStream.gcount()) > aMaxBytes) {
      aBytes.clear();
      aBytes.shrink_to_fit();
      aStream.clear();
      return false;
    }
    aBytes.append(buffer, static_cast<std::size_t>(aStream.gcount()));
  }
  aStream.clear();
  return true;
}

}  // namespace persistence::shared
