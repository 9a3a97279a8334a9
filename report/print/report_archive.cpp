/*
 * Stores a report's pages as a checked byte stream, reads them back, converts between sheet
 * positions and footer numbers, and paints or exports the pages. Writer and reader must agree on
 * the field order: magic, version, paper size, page count, numbering, then the pictures. The PDF
 * export paints each page through the same drawing function that other painters can use.
 */
#include "report/print/report_archive.h"

#include <QBuffer>
#include <QDataStream>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace print {
namespace {

constexpr quint32 cArchiveMagic = 0x44565241;  // "DVRA"
// Version 1 archives do not say how their footers number the sheets.
constexpr quint32 cArchiveVersion = 2;
constexpr quint32 cArchiveVersionUnnumbered = 1;

}  // namespace

QByteArray WriteReportArchive(const TReportArchive& aArchive) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  // Fixes how Qt encodes the size and the pictures; the reader must set the same value.
  stream.setVersion(QDataStream::Qt_6_0);
  stream << cArchiveMagic << cArchiveVersion << aArchive.FPageSize << quint32(aArchive.FPages.size())
         << qint32(aArchive.FUnnumberedPages) << qint32(aArchive.FFirstPageNumber);
  for (const QPicture& page : aArchive.FPages) stream << page;
  return stream.status() == QDataStream::Ok ? bytes : QByteArray();
}

std::optional<TReportArchive> ReadReportArchive(const QByteArray& aBytes) {
  QDataStream stream(aBytes);
  stream.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0, version = 0, count = 0;
  TReportArchive archive;
  stream >> magic >> version >> archive.FPageSize >> count;
  qint32 unnumbered = 0, firstNumber = 1;
  // A version 1 header ends at the count, so the defaults 0 and 1 stand and every sheet is
  // numbered from 1.
  if (version == cArchiveVersion) stream >> unnumbered >> firstNumber;
  if (stream.status() != QDataStream::Ok || magic != cArchiveMagic ||
      (version != cArchiveVersion && version != cArchiveVersionUnnumbered) || count == 0 ||
      count > cMaxArchivePages || !archive.FPageSize.isValid() || archive.FPageSize.width() > 10000 ||
      archive.FPageSize.height() > 10000)
    return std::nullopt;
  // Some sheet is numbered: a title page alone is no report.
  if (unnumbered < 0 || static_cast<quint32>(unnumbered) >= count) return std::nullopt;
  archive.FUnnumberedPages = unnumbered;
  archive.FFirstPageNumber = firstNumber;
  // The count is already limited by cMaxArchivePages here, so a damaged one cannot request a huge
  // allocation.
  archive.FPages.resize(count);
  for (QPicture& page : archive.FPages) {
    stream >> page;
    if (stream.status() != QDataStream::Ok) return std::nullopt;
  }
  // Bytes left over after the last page also mark the archive as damaged.
  if (!stream.atEnd()) return std::nullopt;
  return archive;
}

std::optional<long long> PageNumber(const TReportArchive& aArchive, int aSheet) {
  if (aSheet <= aArchive.FUnnumberedPages || aSheet > static_cast<int>(aArchive.FPages.size()))
    return std::nullopt;
  // With 10 sheets, 1 unnumbered and first number 5, sheet 2 gives 5 and sheet 10 gives 13. The
  // sum is long long because a first number near the 32-bit limit would overflow.
  return static_cast<long long>(aArchive.FFirstPageNumber) + (aSheet - aArchive.FUnnumberedPages - 1);
}

std::optional<long long> LastPageNumber(const TReportArchive& aArchive) {
  return PageNumber(aArchive, static_cast<int>(aArchive.FPages.size()));
}

std::optional<int> SheetOfPageNumber(const TReportArchive& aArchive, long long aNumber) {
  const auto last = LastPageNumber(aArchive);
  if (!last || aNumber < aArchive.FFirstPageNumber || aNumber > *last) return std::nullopt;
  // Inverts PageNumber: in that example 13 gives 8 + 1 + 1 = sheet 10. The range check above keeps
  // the difference within int.
  return static_cast<int>(aNumber - aArchive.FFirstPageNumber) + aArchive.FUnnumberedPages + 1;
}

void DrawReportPage(QPainter& aPainter, const QPicture& aPage) {
  static const double defaultDpi = QPicture().logicalDpiX();
  aPainter.save();
  // At a default of 96 dpi, a 1200 dpi device gets 12.5 from the playback times 4/3 here, which is
  // 1200/72 units per point.
  aPainter.scale(defaultDpi / 72.0, defaultDpi / 72.0);
  aPainter.drawPicture(0, 0, aPage);
  aPainter.restore();
}

QByteArray ReportArchiveToPdf(const TReportArchive& aArchive, const QString& aTitle) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (aArchive.FPages.empty() || !buffer.open(QIODevice::WriteOnly)) return {};
  QPdfWriter writer(&buffer);
  writer.setPageSize(QPageSize(aArchive.FPageSize, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(1200);
  writer.setTitle(aTitle);
  writer.setCreator("Dovetta");
  QPainter painter;
  if (!painter.begin(&writer)) return {};
  for (std::size_t i = 0; i < aArchive.FPages.size(); ++i) {
    // The writer starts with its first page open, so only later pages need a new one.
    if (i > 0 && !writer.newPage()) return {};
    DrawReportPage(painter, aArchive.FPages[i]);
  }
  // Ending the painter completes the PDF in the buffer, so it must come before the close and the
  // return of the bytes.
  painter.end();
  buffer.close();
  return bytes;
}

}  // namespace print
