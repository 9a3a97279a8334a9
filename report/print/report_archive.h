// The report archive the report library hands back: the pages of one report as vector pictures
// (QPicture) with their paper size, in a QDataStream. The preview paints the pages, the printer prints
// them and ArchiveToPdf writes them as a PDF with its fonts embedded. Reading checks everything: a
// damaged archive gives std::nullopt, never a partial report. Threads: any (no shared state).
#pragma once

#include <QByteArray>
#include <QPainter>
#include <QPicture>
#include <QSizeF>
#include <cstdint>
#include <optional>
#include <vector>

namespace print {

inline constexpr int cMaxArchivePages = 5000;

struct TReportArchive {
  QSizeF FPageSize;              // points (1/72 inch)
  std::vector<QPicture> FPages;  // painted in points, origin at the page's top left corner
  // How the footers number the sheets: the first FUnnumberedPages sheets (the title page) carry no
  // number and count for none; the next one is page FFirstPageNumber, the others follow it. An archive
  // that does not say so numbers every sheet from 1.
  int FUnnumberedPages = 0;
  std::int32_t FFirstPageNumber = 1;
};

// The number the footer gives the sheet aSheet (1-based), std::nullopt for a sheet without one (the
// title page) or outside the archive; the number of the last sheet, std::nullopt without numbered
// sheets.
std::optional<long long> PageNumber(const TReportArchive& aArchive, int aSheet);
std::optional<long long> LastPageNumber(const TReportArchive& aArchive);
// The sheet (1-based) that carries the footer number aNumber, std::nullopt when none does.
std::optional<int> SheetOfPageNumber(const TReportArchive& aArchive, long long aNumber);

QByteArray WriteReportArchive(const TReportArchive& aArchive);
std::optional<TReportArchive> ReadReportArchive(const QByteArray& aBytes);
// Paints aPage at the painter's origin, one point of the page to one point of the painter's device (a
// zoom the caller set on the painter comes on top). QPicture scales its playback by the device's
// resolution over the default one; this adds the rest, from the default resolution to points.
void DrawReportPage(QPainter& aPainter, const QPicture& aPage);
// The PDF of the archive's pages (fonts embedded, everything vector); empty on failure.
QByteArray ReportArchiveToPdf(const TReportArchive& aArchive, const QString& aTitle);

}  // namespace print
