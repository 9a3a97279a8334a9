#include "report/anchor/anchor_report_output.h"

#include "core/app/session/design_session.h"
#include "core/app/texts/language_resources.h"
#include "foundation/atomic_save.h"
#include "report/content/report_tree_dump.h"

namespace report {

namespace {

std::uint32_t BigEndian32(std::span<const std::uint8_t> aBytes, std::size_t aOffset) {
  return std::uint32_t{aBytes[aOffset]} << 24 | std::uint32_t{aBytes[aOffset + 1]} << 16 |
         std::uint32_t{aBytes[aOffset + 2]} << 8 | std::uint32_t{aBytes[aOffset + 3]};
}

std::string ReportTitle(const core::TDesignSession& aSession) {
  const std::string& name = aSession.Project().ProjectInfo().FName;
  return name.empty() ? std::string("Anchor design report") : name;
}

}  // namespace

int ArchivePageCount(std::span<const std::uint8_t> aArchive) {
  // The archive's header: magic "DVRA", version 1 or 2, the page size as two doubles, the page count;
  // all big-endian as the report library's data stream writes them (version 2 adds the footers'
  // numbering after the count).
  constexpr std::size_t cCountOffset = 4 + 4 + 16;
  if (aArchive.size() < cCountOffset + 4 || BigEndian32(aArchive, 0) != 0x44565241U ||
      (BigEndian32(aArchive, 4) != 1 && BigEndian32(aArchive, 4) != 2))
    return 0;
  const std::uint32_t count = BigEndian32(aArchive, cCountOffset);
  return count > 100000U ? 0 : static_cast<int>(count);
}

TAnchorReportOutput MakeAnchorReport(core::TDesignSession& aSession, const TAnchorReportRequest& aRequest) {
  TAnchorReportOutput output;
  auto library = std::make_unique<TPrintDLL>(aRequest.FLibraryFolder);
  TPrintDLL* client = library.get();
  auto report =
      CreateAnchorReport(aSession, std::move(library), TReportMakerData::Fenwa(aRequest.FDataFolder));
  if (!report) {
    output.FMessages.push_back(core::GetLanguageText(cTextNoReportForMethod));
    return output;
  }
  if (aRequest.FTreeDumps)
    client->OnTree = [&output](const std::string& aEntry, const std::vector<std::uint8_t>& aStream) {
      output.FTreeDumps[aEntry] = DumpReportTree(aStream);
    };
  report->SetPictureDrawer(aRequest.FPictureDrawer);
  client->SetMasterReportID(0);
  report->Init();
  if (report->Build()) output.FArchive = report->Stream();
  output.FMessages = report->Messages();
  output.FNotices = report->Notices();
  output.FPageCount = ArchivePageCount(output.FArchive);
  if (aRequest.FPdf && output.Built() &&
      client->ArchiveToPdf(output.FArchive, ReportTitle(aSession), output.FPdf) != 0) {
    output.FPdf.clear();
    output.FMessages = client->Messages();
    if (output.FMessages.empty()) output.FMessages.push_back(core::GetLanguageText(cTextNoPdfWritten));
  }
  client->OnTree = nullptr;
  return output;
}

void SaveReportPdf(const std::filesystem::path& aFile, std::span<const std::uint8_t> aPdf) {
  // A folder that is not there is a mistyped name: the report never makes a chain of folders of it.
  foundation::TAtomicSaveOptions options;
  options.FCreateFolders = false;
  foundation::TAtomicFileWriter writer(aFile, options);
  writer.Write(std::string_view(reinterpret_cast<const char*>(aPdf.data()), aPdf.size()));
  writer.Commit();
}

}  // namespace report
