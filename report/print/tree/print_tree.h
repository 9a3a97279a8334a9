// The report library's reading of the three trees the program hands it (see
// report/content/print_library_abi.h): options, static values of the "Master" module, and the pipelines
// of sub-reports and keep-together containers. The streams are outside input: a stream that does not
// read, a tree of an unknown shape, an unknown sub-report or module name, a value of the wrong kind or
// counts beyond the limits below raise EPrintTreeError with a readable text; nothing is half read.
// Headless (no Qt), so the fuzz target and the tests run it alone. Threads: any; no shared state but
// the universal store's message sink, which the caller installs once (PrintTreeMessageSink).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/dovetta_error.h"
#include "uniobject/picture_stream_kinds.h"

namespace print {

class EPrintTreeError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

// Limits a real report stays far below; beyond them a tree is taken as damaged.
inline constexpr std::size_t cMaxTreeBytes = 64U << 20;
inline constexpr int cMaxRecords = 20000;
inline constexpr int cMaxFields = 32;
inline constexpr int cMaxStaticValues = 256;
inline constexpr int cMaxSubReports = 20000;

struct TPrintValue {
  std::string FText;                               // a text value
  std::optional<uniobject::TUniPicture> FPicture;  // a picture value (set, perhaps empty, for pictures)
  bool IsPicture() const { return FPicture.has_value(); }
};

struct TPrintOptions {
  bool FShowPageNumbers = true;
  bool FPrintProjectInfo = true;
  double FDate = 0.0;
  std::int32_t FHeadlineColor = 0x653800;  // 0x00BBGGRR
  std::int32_t FStartPageNumber = 1;
  bool FPrintOnLastPage = false;
  bool FDisplayTitelblatt = false;  // without the option no title page
  std::int32_t FPaperSize = 0;      // report::TReportPaperSize
};

using TNamedValues = std::vector<std::pair<std::string, TPrintValue>>;

// The components of one static module, in order.
struct TStaticModule {
  std::string FName;
  TNamedValues FComponents;
  // The text of the first component of that name; empty when there is none or it is a picture.
  std::string Text(const std::string& aName) const;
  const TPrintValue* Find(const std::string& aName) const;
};

struct TPrintField {
  std::string FName;
  bool FIsPicture = false;
  std::map<int, TPrintValue> FRecords;  // by record number
};

struct TPrintSubReport {
  std::string FName;
  std::vector<TPrintField> FFields;
  int FRecordCount = 0;   // one more than the highest record number of any field
  TNamedValues FStatics;  // in order; a name may come twice
  std::string StaticText(const std::string& aName) const;
  const TPrintValue* Static(const std::string& aName) const;
  // The value of field aName in aRecord; nullptr when the field or the value is missing.
  const TPrintValue* Value(const std::string& aFieldName, int aRecord) const;
  std::string Text(const std::string& aFieldName, int aRecord) const;
};

// A run of sub-reports laid out one after the other; a container's run is kept on one page when it fits
// there and the page before it is three quarters full, else it runs on (report_layout.cpp).
struct TPrintBlock {
  bool FKeepTogether = false;
  std::vector<TPrintSubReport> FSubReports;
};

// The sub-report names the library lays out.
bool IsKnownSubReport(const std::string& aName);

TPrintOptions ReadOptions(std::span<const std::uint8_t> aStream);
std::vector<TStaticModule> ReadStaticValues(std::span<const std::uint8_t> aStream);
std::vector<TPrintBlock> ReadPipelines(std::span<const std::uint8_t> aStream);

// Installs a message sink for the universal store that keeps only the last message (instead of the
// default one that records every message), and hands that message back; call once before reading.
void InstallPrintTreeMessageSink();
std::string LastStoreMessage();

}  // namespace print
