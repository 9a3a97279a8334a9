// The report archive the report library hands back: the pages of one report as vector pictures
// (QPicture) with their paper size, in a QDataStream. The preview paints the pages, the printer prints
// them and ArchiveToPdf writes them as a PDF with its fonts embedded. Reading checks everything: a
// damaged archive gives std::nullopt, never a partial report. Threads: any (no shared state).
#pragma once

#include <QByteArray>
#include <QPainter>
#include <QPicture>
#include <QSizeF>
#include <optional>
#include <vector>

namespace print {

inline constexpr int cMaxArchivePages = 5000;

struct TReportArchive {
  QSizeF FPageSize;              // points (1/72 inch)
  std::vector<QPicture> FPages;  // painted in points, origin at the page's top left corner
};

QByteArray WriteReportArchive(const TReportArchive& aArchive);
std::optional<TReportArchive> ReadReportArchive(const QByteArray& aBytes);
// Paints aPage at the painter's origin, one point of the page to one point of the painter's device (a
// zoom the caller set on the painter comes on top). QPicture scales its playback by the device's
// resolution over the default one; this adds the rest, from the default resolution to points.
void DrawReportPage(QPainter& aPainter, const QPicture& aPage);
// The PDF of the archive's pages (fonts embedded, everything vector); empty on failure.
QByteArray ReportArchiveToPdf(const TReportArchive& aArchive, const QString& aTitle);

}  // namespace print
