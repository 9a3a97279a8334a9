/*
 * Turns formula settings into finished output: a raster image, a recorded picture, or a PNG or SVG
 * file. Each output builds a TFormulaLayout at the requested resolution and paints it with the
 * baseline origin at (0, Baseline()), so the formula's top edge lands at y = 0. The file savers
 * encode into memory first and write the file last, so an exception from parsing or from an
 * oversized image leaves the target untouched.
 */
#include "report/equations/paint/formula_picture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <string>

#include "foundation/atomic_save.h"
#include "report/equations/equation_errors.h"
#include "report/equations/paint/formula_layout.h"

namespace equations {
namespace {

constexpr int cMaxImageSide = 32767;

void WriteAtomically(const std::filesystem::path& aFile, const QByteArray& aBytes) {
  foundation::AtomicSaveFile(aFile,
                             std::string_view(aBytes.constData(), static_cast<std::size_t>(aBytes.size())));
}

}  // namespace

// A null font pointer leaves the font already in aSettings as it is.
void MakeFormulaSettings(TEquationSettings& aSettings, std::string_view aFormula, const TEquationFont* aFont,
                         const TEquationFont* aTextFont) {
  if (aFont != nullptr) aSettings.SetSymbolFont(*aFont);
  if (aTextFont != nullptr) aSettings.SetTextFont(*aTextFont);
  aSettings.SetFormula(aFormula);
}

void MakeReportFormulaSettings(TEquationSettings& aSettings, std::string_view aFormula) {
  const TEquationFont text = GetDefaultSymbolFont();
  TEquationFont symbol = text;
  symbol.Italic = true;
  // A nonzero script size is used instead of one computed from the symbol size.
  aSettings.SetScriptSize(8);
  MakeFormulaSettings(aSettings, aFormula, &symbol, &text);
}

// An empty formula gives a null image, not an error, so callers must check for it.
QImage CreateFormulaImage(const TEquationSettings& aSettings, int aDpi) {
  const TFormulaLayout layout(aSettings, aDpi);
  const QSize size = layout.Size();
  if (size.isEmpty()) return {};
  QImage image;
  // The raster engine's coordinates end at 32767 pixels; beyond that nothing would be drawn right.
  if (size.width() <= cMaxImageSide && size.height() <= cMaxImageSide) {
    image = QImage(size, QImage::Format_ARGB32_Premultiplied);
  }
  // Both an oversized formula and a failed allocation arrive here as a null image.
  if (image.isNull()) {
    throw EEquationError("The picture of the formula (" + std::to_string(size.width()) + " × " +
                         std::to_string(size.height()) + " pixels) is too large for an image");
  }
  // Converts dots per inch to dots per metre, rounded: 96 / 0.0254 = 3779.5, stored as 3780.
  const int dotsPerMeter = static_cast<int>(aDpi / 0.0254 + 0.5);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  // A new QImage has uninitialised pixels, so it must be cleared before painting.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  layout.PaintAt(painter, QPoint(0, layout.Baseline()));
  return image;
}

QPicture CreateFormulaPicture(const TEquationSettings& aSettings, int aDpi) {
  const TFormulaLayout layout(aSettings, aDpi);
  QPicture picture;
  QPainter painter(&picture);
  layout.PaintAt(painter, QPoint(0, layout.Baseline()));
  painter.end();
  // Replaces the bounds Qt gathers while recording with the layout's own size.
  picture.setBoundingRect(QRect(QPoint(0, 0), layout.Size()));
  return picture;
}

void SaveFormulaPng(const TEquationSettings& aSettings, const std::filesystem::path& aFile, int aDpi) {
  QImage image = CreateFormulaImage(aSettings, aDpi);
  if (image.isNull()) {
    // A null image cannot be encoded, so an empty formula becomes one transparent pixel.
    image = QImage(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  WriteAtomically(aFile, bytes);
}

void SaveFormulaSvg(const TEquationSettings& aSettings, const std::filesystem::path& aFile, int aDpi) {
  const TFormulaLayout layout(aSettings, aDpi);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setResolution(aDpi);
  generator.setSize(layout.Size());
  // With the view box equal to the size, one SVG unit is one layout pixel.
  generator.setViewBox(QRect(QPoint(0, 0), layout.Size()));
  QPainter painter(&generator);
  layout.PaintAt(painter, QPoint(0, layout.Baseline()));
  // Ending the painter completes the SVG text in the buffer; bytes is unfinished before this.
  painter.end();
  WriteAtomically(aFile, bytes);
}

}  // namespace equations
