#include "report/print/report_layout.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <span>

#include "foundation/ascii_text.h"
#include "report/content/print_library_abi.h"
#include "report/equations/equation_errors.h"
#include "report/equations/paint/formula_layout.h"
#include "report/equations/paint/formula_picture.h"
#include "report/print/page_metrics.h"
#include "report/print/tree/rtf_text.h"

namespace print {
namespace {

const char* const cFontFamily = "Liberation Sans";
constexpr qsizetype cMaxLineChars = 1024;
// The room between a verdict box's frame and its text, left and right, in points.
constexpr double cVerdictPadding = 6.0;

// One line of the body: its height and how it paints itself into a rectangle of the body's width.
struct TLine {
  double FHeight = 0.0;
  std::function<void(QPainter&, const QRectF&)> FPaint;
  bool FKeepWithNext = false;  // a heading or formula line: it never ends a page without the line after it
};

// The lines of one block; a page break stands alone.
struct TChunk {
  std::vector<TLine> FLines;
  bool FKeepTogether = false;
  bool FPageBreak = false;
  bool FKeepWithNext = false;  // a heading standing alone: it starts a page rather than end one
};

// Fonts sized in the page's own unit (points): a pixel size follows the painter's scale when a page is
// played onto a printer, a PDF or the screen, where a point size would be taken at that device's
// resolution a second time.
QFont Font(int aPoints, bool aBold = false) {
  QFont font(cFontFamily);
  font.setPixelSize(aPoints);
  font.setBold(aBold);
  return font;
}

QFontMetricsF Metrics(const QFont& aFont) {
  static QPicture device;
  return QFontMetricsF(aFont, &device);
}

QColor HeadlineColor(std::int32_t aBgr) {
  return QColor(aBgr & 0xFF, (aBgr >> 8) & 0xFF, (aBgr >> 16) & 0xFF);
}

QString Q(const std::string& aText) {
  return QString::fromUtf8(aText.data(), static_cast<qsizetype>(aText.size()));
}

// aText broken into lines of at most aWidth points, at blanks where it can be, inside words where not.
QStringList Wrap(const QString& aText, const QFont& aFont, double aWidth) {
  const QFontMetricsF metrics = Metrics(aFont);
  QStringList lines;
  for (const QString& paragraph : aText.split(QLatin1Char('\n'))) {
    QString line;
    for (const QString& word : paragraph.split(QLatin1Char(' '))) {
      const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      if (metrics.horizontalAdvance(candidate) <= aWidth || (line.isEmpty() && word.isEmpty())) {
        line = candidate;
        continue;
      }
      if (!line.isEmpty()) lines << line;
      line = word;
      // The longest head that fits, found by halving among the first cMaxLineChars characters (no glyph
      // a line holds is narrower than a point), so a word of a hostile length costs no square time.
      while (line.size() > 1 && metrics.horizontalAdvance(line.left(cMaxLineChars + 1)) > aWidth) {
        qsizetype fits = 1, tooLong = std::min<qsizetype>(line.size(), cMaxLineChars + 1);
        while (tooLong - fits > 1) {
          const qsizetype middle = fits + (tooLong - fits) / 2;
          (metrics.horizontalAdvance(line.left(middle)) <= aWidth ? fits : tooLong) = middle;
        }
        lines << line.left(fits);
        line = line.mid(fits);
      }
    }
    lines << line;
  }
  return lines;
}

TLine TextLine(const QString& aText, const QFont& aFont, double aIndent = 0.0, QColor aColor = Qt::black) {
  const double height = Metrics(aFont).height() * 1.15;
  return {height, [=](QPainter& p, const QRectF& r) {
            p.setFont(aFont);
            p.setPen(aColor);
            p.drawText(r.adjusted(aIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, aText);
          }};
}

void AddParagraph(std::vector<TLine>& aLines, const QString& aText, const QFont& aFont, double aWidth) {
  for (const QString& line : Wrap(aText, aFont, aWidth)) aLines.push_back(TextLine(line, aFont));
}

TLine Gap(double aHeight) {
  return {aHeight, [](QPainter&, const QRectF&) {}};
}

// A picture value (a PNG, or a JPEG, GIF or BMP file) decoded and composed at full opacity over the
// white page; nothing for any other value or a picture that does not decode.
std::optional<QImage> Png(const TPrintValue* aValue) {
  if (aValue == nullptr || !aValue->IsPicture() || aValue->FPicture->FData.empty()) return std::nullopt;
  const std::uint8_t kind = aValue->FPicture->FGraphicKind;
  if (kind != report::rpkPng && kind != report::rpkImageFile) return std::nullopt;
  const auto& data = aValue->FPicture->FData;
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  QImage image;
  // A PNG is read as a PNG; the other files by the reader their bytes name.
  if (!image.loadFromData(data.data(), static_cast<int>(data.size()),
                          kind == report::rpkPng ? "PNG" : nullptr))
    return std::nullopt;
  QImage composed(image.size(), QImage::Format_RGB32);
  composed.setDevicePixelRatio(image.devicePixelRatio());
  composed.fill(Qt::white);
  QPainter painter(&composed);
  painter.drawImage(0, 0, image);
  painter.end();
  return composed;
}

// An image scaled to fit aMaxWidth × aMaxHeight points, never enlarged beyond 1 pixel = 1 point.
QSizeF Fit(const QImage& aImage, double aMaxWidth, double aMaxHeight) {
  QSizeF size = aImage.size();
  size.scale(QSizeF(std::min(aMaxWidth, size.width()), std::min(aMaxHeight, size.height())),
             Qt::KeepAspectRatio);
  return size;
}

// Formulas are laid out at four pixels per point, so their whole-pixel rounding stays below a quarter
// point, and drawn with the painter scaled by pageDpi / layoutDpi; text and paths stay vectors.
constexpr int cFormulaDpi = 288;
constexpr double cFormulaScale = 72.0 / cFormulaDpi;

// A formula value laid out for the page: its size and baseline in points. A text the formula language
// does not read (some texts of the calculation library do not parse yet) is drawn as it is, in the
// formula's place, so that one formula does not stop the report.
class TFormulaBox {
 public:
  explicit TFormulaBox(const std::string& aSource) {
    equations::TEquationSettings settings;
    try {
      equations::MakeReportFormulaSettings(settings, aSource);
      FLayout = std::make_shared<const equations::TFormulaLayout>(settings, cFormulaDpi);
      FSize = QSizeF(FLayout->Size()) * cFormulaScale;
      FBaseline = FLayout->Baseline() * cFormulaScale;
    } catch (const equations::EEquationError&) {
      FLayout.reset();
      FPlain = Q(aSource);
      const QFontMetricsF metrics = Metrics(PlainFont());
      FSize = QSizeF(metrics.horizontalAdvance(FPlain), metrics.height());
      FBaseline = metrics.ascent();
    }
  }

  QSizeF Size() const { return FSize; }
  double Baseline() const { return FBaseline; }

  // Paints with the top-left corner at aTopLeft (points).
  void Paint(QPainter& aPainter, QPointF aTopLeft) const {
    aPainter.save();
    if (FLayout) {
      aPainter.translate(aTopLeft);
      aPainter.scale(cFormulaScale, cFormulaScale);
      FLayout->PaintAt(aPainter, QPoint(0, FLayout->Baseline()));
    } else {
      aPainter.setFont(PlainFont());
      aPainter.setPen(Qt::black);
      aPainter.drawText(aTopLeft + QPointF(0, FBaseline), FPlain);
    }
    aPainter.restore();
  }

 private:
  static QFont PlainFont() {
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(10);
    return font;
  }

  std::shared_ptr<const equations::TFormulaLayout> FLayout;
  QString FPlain;
  QSizeF FSize;
  double FBaseline = 0.0;
};

// The source text of a value of the formula-source kind; nothing for any other value or an empty text.
std::optional<std::string> FormulaSource(const TPrintValue* aValue) {
  if (aValue == nullptr || !aValue->IsPicture() ||
      aValue->FPicture->FGraphicKind != report::rpkFormulaSource || aValue->FPicture->FData.empty())
    return std::nullopt;
  const auto& data = aValue->FPicture->FData;
  return std::string(data.begin(), data.end());
}

// A column heading "symbol \quad \Text{[unit]}" as its symbol and its unit, each a formula of its
// own; none for a heading without a unit after a quad space.
std::optional<std::pair<std::string, std::string>> SymbolAndUnit(const std::string& aHeading) {
  const std::string lower = foundation::AsciiLowerCase(aHeading);
  const std::size_t quad = lower.rfind("\\quad");
  if (quad == std::string::npos || quad == 0) return std::nullopt;
  const auto trimmed = [](std::string aText) {
    const auto first = aText.find_first_not_of(' ');
    const auto last = aText.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : aText.substr(first, last - first + 1);
  };
  const std::string symbol = trimmed(aHeading.substr(0, quad));
  const std::string unit = trimmed(aHeading.substr(quad + 5));
  if (symbol.empty() || !unit.starts_with("\\Text{[") || !unit.ends_with("]}")) return std::nullopt;
  return std::make_pair(symbol, unit);
}

class TLayouter {
 public:
  TLayouter(const TPrintOptions& aOptions, const std::vector<TStaticModule>& aStatics)
      : FOptions(aOptions), FPage(PaperSizePoints(aOptions.FPaperSize)) {
    for (const TStaticModule& module : aStatics)
      if (module.FName == "Master") FMaster = module;
    FBodyWidth = BodyWidth(FPage.width());
    FBodyTop = cBodyTop;
    FBodyHeight = BodyHeight(FPage.height());
  }

  TReportArchive Layout(const std::vector<TPrintBlock>& aBlocks) {
    std::vector<TChunk> chunks;
    for (const TPrintBlock& block : aBlocks) AddBlock(block, chunks);
    // The title page goes before the content pages and is not one of them: it carries no number, and
    // the content pages keep their numbers "n / m" whether or not it is there.
    const std::size_t titlePages = FOptions.FDisplayTitelblatt ? 1 : 0;
    const auto pages = Paginate(chunks, static_cast<std::size_t>(cMaxArchivePages) - titlePages);
    TReportArchive archive{FPage, {}, static_cast<int>(titlePages), FOptions.FStartPageNumber};
    archive.FPages.resize(titlePages + pages.size());
    if (titlePages > 0) PaintTitlePage(archive.FPages.front());
    for (std::size_t i = 0; i < pages.size(); ++i)
      PaintPage(archive.FPages[titlePages + i], pages[i], i, pages.size());
    return archive;
  }

 private:
  using TPlaced = std::vector<std::pair<double, const TLine*>>;

  void AddBlock(const TPrintBlock& aBlock, std::vector<TChunk>& aChunks) {
    TChunk chunk{{}, aBlock.FKeepTogether, false};
    for (const TPrintSubReport& subReport : aBlock.FSubReports) {
      if (subReport.FName == "SubReport_PageBreak") {
        if (!chunk.FLines.empty()) aChunks.push_back(std::move(chunk));
        chunk = TChunk{{}, aBlock.FKeepTogether, false};
        aChunks.push_back(TChunk{{}, false, true});
        continue;
      }
      AddSubReport(subReport, chunk.FLines);
    }
    const bool heading =
        aBlock.FSubReports.size() == 1 && (aBlock.FSubReports.front().FName == "SubReport_H1" ||
                                           aBlock.FSubReports.front().FName == "SubReport_H2");
    chunk.FKeepWithNext = heading && !aBlock.FKeepTogether;
    // A block that runs on over a page break takes at least three lines with it: its last table (the
    // utilisation) never stands alone at the top of a page.
    if (chunk.FKeepTogether && chunk.FLines.size() >= 4)
      for (std::size_t i = chunk.FLines.size() - 3; i + 1 < chunk.FLines.size(); ++i)
        chunk.FLines[i].FKeepWithNext = true;
    if (!chunk.FLines.empty()) aChunks.push_back(std::move(chunk));
  }

  void AddSubReport(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    static const std::map<std::string, void (TLayouter::*)(const TPrintSubReport&, std::vector<TLine>&)>
        cKinds = {{"SubReport_H1", &TLayouter::H1},
                  {"SubReport_H2", &TLayouter::H2},
                  {"SubReport_Formel", &TLayouter::Formel},
                  {"SubReport_Eingabewerte", &TLayouter::Eingabewerte},
                  {"SubReport_EingabewerteHor", &TLayouter::EingabewerteHor},
                  {"SubReport_Hinweise", &TLayouter::Hinweise},
                  {"SubReport_NachweisOk", &TLayouter::NachweisOk},
                  {"SubReport_NachweisNichtOk", &TLayouter::NachweisNichtOk},
                  {"SubReport_NachweisTabelle", &TLayouter::NachweisTabelle},
                  {"SubReport_ProduktInfo", &TLayouter::ProduktInfo},
                  {"SubReport_Projektdaten", &TLayouter::Projektdaten},
                  {"SubReport_Disclaimer", &TLayouter::Disclaimer},
                  {"SubReport_Schnittkraefte", &TLayouter::Schnittkraefte},
                  {"SubReport_Bild", &TLayouter::Bild}};
    const auto kind = cKinds.find(aSubReport.FName);
    if (kind == cKinds.end()) return;
    const std::size_t first = aLines.size();
    (this->*kind->second)(aSubReport, aLines);
    // A heading, and a formula whose values follow it, stand with what follows them.
    if (aSubReport.FName == "SubReport_H1" || aSubReport.FName == "SubReport_H2" ||
        aSubReport.FName == "SubReport_Formel")
      for (std::size_t i = first; i < aLines.size(); ++i) aLines[i].FKeepWithNext = true;
    // A table's column headings stand with its first row.
    if ((aSubReport.FName == "SubReport_NachweisTabelle" || aSubReport.FName == "SubReport_Schnittkraefte" ||
         aSubReport.FName == "SubReport_EingabewerteHor") &&
        aLines.size() > first + 1)
      aLines[first].FKeepWithNext = true;
  }

  void H1(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    const QString text = Q(aSubReport.StaticText("H1_Text"));
    const QColor color = HeadlineColor(FOptions.FHeadlineColor);
    const QFont font = Font(11, true);
    aLines.push_back(Gap(6));
    aLines.push_back({20, [=](QPainter& p, const QRectF& r) {
                        p.fillRect(r, color);
                        p.setFont(font);
                        p.setPen(Qt::white);
                        p.drawText(r.adjusted(5, 0, -5, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
                      }});
    aLines.push_back(Gap(4));
  }

  void H2(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    aLines.push_back(Gap(3));
    aLines.push_back(TextLine(Q(aSubReport.StaticText("H2_Text")), Font(10, true), 0,
                              HeadlineColor(FOptions.FHeadlineColor)));
  }

  // A formula line: as tall as the formula, a little indented.
  void Formel(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    const auto formula = Formula(aSubReport.Static("Formel_Bild"));
    if (!formula) return;
    aLines.push_back({formula->Size().height() + 6, [=](QPainter& p, const QRectF& r) {
                        formula->Paint(p, r.topLeft() + QPointF(10, 3));
                      }});
  }

  void Eingabewerte(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    const QFont bold = Font(9, true);
    const QFont plain = Font(9);
    std::string lastHeader;
    for (int record = 0; record < aSubReport.FRecordCount; ++record) {
      const std::string header = aSubReport.Text("Eingabewerte_Header", record);
      if ((header != lastHeader || record == 0) && !header.empty()) {
        aLines.push_back(TextLine(Q(header), bold));
        aLines.back().FKeepWithNext = true;  // a group's heading with its first row
      }
      lastHeader = header;
      const QString label = Q(aSubReport.Text("Eingabewerte_Label", record));
      const QString value = Q(aSubReport.Text("Eingabewerte_Wert", record));
      const QString unit = Q(aSubReport.Text("Eingabewerte_Einheit", record));
      const auto formula = Formula(aSubReport.Value("EingabeWerte_Formel", record));
      const double width = FBodyWidth;
      const double height =
          std::max(Metrics(plain).height() * 1.2, formula ? formula->Size().height() + 2 : 0.0);
      aLines.push_back({height, [=](QPainter& p, const QRectF& r) {
                          p.setFont(plain);
                          p.setPen(Qt::black);
                          p.drawText(QRectF(r.left() + 10, r.top(), width * 0.4, r.height()),
                                     Qt::AlignLeft | Qt::AlignVCenter, label);
                          if (formula)
                            formula->Paint(p, QPointF(r.left() + width * 0.42,
                                                      r.top() + (r.height() - formula->Size().height()) / 2));
                          // A value text ("Cracked concrete (tension zone)") may need the room of the
                          // formula column when the row has no formula.
                          const double valueLeft = width * (formula ? 0.62 : 0.42);
                          p.drawText(
                              QRectF(r.left() + valueLeft, r.top(), width * 0.84 - valueLeft, r.height()),
                              Qt::AlignRight | Qt::AlignVCenter, value);
                          p.drawText(QRectF(r.left() + width * 0.86, r.top(), width * 0.14, r.height()),
                                     Qt::AlignLeft | Qt::AlignVCenter, unit);
                        }});
    }
  }

  // Two value tables side by side, each under its heading: label, formula, value and unit, or a value
  // text in the place of value and unit.
  void EingabewerteHor(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    const QFont bold = Font(9, true);
    const QFont plain = Font(9);
    const double half = FBodyWidth / 2;
    const QString headers[2] = {Q(aSubReport.StaticText("EingabewerteHor_UeberschriftLinks")),
                                Q(aSubReport.StaticText("EingabewerteHor_UeberschriftRechts"))};
    if (!headers[0].isEmpty() || !headers[1].isEmpty())
      aLines.push_back({Metrics(bold).height() * 1.3, [=](QPainter& p, const QRectF& r) {
                          p.setFont(bold);
                          p.setPen(Qt::black);
                          for (int side = 0; side < 2; ++side)
                            p.drawText(QRectF(r.left() + side * half, r.top(), half - 6, r.height()),
                                       Qt::AlignLeft | Qt::AlignVCenter, headers[side]);
                        }});
    struct TSide {
      QString FLabel, FValue, FUnit;
      std::optional<TFormulaBox> FFormula;
    };
    for (int record = 0; record < aSubReport.FRecordCount; ++record) {
      TSide sides[2];
      double height = Metrics(plain).height() * 1.2;
      for (int side = 0; side < 2; ++side) {
        const std::string s = side == 0 ? "Links" : "Rechts";
        const QString valueText = Q(aSubReport.Text("EingabewerteHor_WertText" + s, record));
        sides[side] = {
            Q(aSubReport.Text("EingabewerteHor_Label" + s, record)),
            valueText.isEmpty() ? Q(aSubReport.Text("EingabewerteHor_Wert" + s, record)) : valueText,
            valueText.isEmpty() ? Q(aSubReport.Text("EingabewerteHor_Einheit" + s, record)) : QString(),
            Formula(aSubReport.Value("EingabeWerteHor_Formel" + s, record))};
        if (sides[side].FFormula) height = std::max(height, sides[side].FFormula->Size().height() + 2);
      }
      aLines.push_back({height, [=](QPainter& p, const QRectF& r) {
                          p.setFont(plain);
                          p.setPen(Qt::black);
                          for (int side = 0; side < 2; ++side) {
                            const TSide& v = sides[side];
                            const double left = r.left() + side * half;
                            p.drawText(QRectF(left + 10, r.top(), half * 0.42, r.height()),
                                       Qt::AlignLeft | Qt::AlignVCenter, v.FLabel);
                            if (v.FFormula)
                              v.FFormula->Paint(
                                  p, QPointF(left + half * 0.46,
                                             r.top() + (r.height() - v.FFormula->Size().height()) / 2));
                            p.drawText(QRectF(left + half * 0.6, r.top(), half * 0.24, r.height()),
                                       Qt::AlignRight | Qt::AlignVCenter, v.FValue);
                            p.drawText(QRectF(left + half * 0.86, r.top(), half * 0.14 - 4, r.height()),
                                       Qt::AlignLeft | Qt::AlignVCenter, v.FUnit);
                          }
                        }});
    }
  }

  void Hinweise(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    for (int record = 0; record < aSubReport.FRecordCount; ++record)
      AddParagraph(aLines, Q(aSubReport.Text("Hinweise_Text", record)).remove(QLatin1Char('\r')), Font(9),
                   FBodyWidth);
  }

  // A verdict box as wide as the body, its text wrapped inside its padding: one line of the body per
  // line of text, each drawing its part of the box (the frame's top on the first, its bottom on the last),
  // so that a verdict of any length is printed whole and a page break can fall inside a very long one.
  void Verdict(const std::string& aText, QColor aFill, QColor aInk, std::vector<TLine>& aLines) {
    const QFont font = Font(10, true);
    const QStringList texts = Wrap(Q(aText), font, FBodyWidth - 2 * cVerdictPadding);
    const double textHeight = Metrics(font).height() * 1.15;
    // One line keeps the box's former height; more lines get the same room above and below the text.
    const double edge = std::max(4.0, (22.0 - textHeight) / 2);
    aLines.push_back(Gap(4));
    for (qsizetype i = 0; i < texts.size(); ++i) {
      const bool first = i == 0, last = i + 1 == texts.size();
      const double above = first ? edge : 0.0, below = last ? edge : 0.0;
      const QString text = texts[i];
      TLine line{above + textHeight + below, [=](QPainter& p, const QRectF& r) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(aFill);
                   p.drawRect(r);
                   p.setPen(aInk);
                   p.drawLine(r.topLeft(), r.bottomLeft());
                   p.drawLine(r.topRight(), r.bottomRight());
                   if (first) p.drawLine(r.topLeft(), r.topRight());
                   if (last) p.drawLine(r.bottomLeft(), r.bottomRight());
                   p.setFont(font);
                   p.drawText(QRectF(r.left() + cVerdictPadding, r.top() + above,
                                     r.width() - 2 * cVerdictPadding, textHeight),
                              Qt::AlignLeft | Qt::AlignVCenter, text);
                 }};
      line.FKeepWithNext = !last;
      aLines.push_back(std::move(line));
    }
    aLines.push_back(Gap(4));
  }
  void NachweisOk(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    Verdict(aSubReport.StaticText("NachweisOk_Label"), QColor(0xDF, 0xF0, 0xD8), QColor(0x2B, 0x6E, 0x2B),
            aLines);
  }
  void NachweisNichtOk(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    Verdict(aSubReport.StaticText("NachweisNichtOk_Label"), QColor(0xF2, 0xDE, 0xDE),
            QColor(0xA9, 0x1E, 0x1E), aLines);
  }

  // Columns of equal width; aTexts(record) gives a row's texts. The column headings are formulas.
  void Table(int aRecords, int aColumns, const std::function<QStringList(int)>& aTexts,
             std::vector<TLine>& aLines) {
    const QFont font = Font(9);
    const double column = FBodyWidth / aColumns;
    for (int record = 0; record < aRecords; ++record) {
      const QStringList texts = aTexts(record);
      aLines.push_back({Metrics(font).height() * 1.25, [=](QPainter& p, const QRectF& r) {
                          p.setFont(font);
                          p.setPen(Qt::black);
                          for (int c = 0; c < texts.size(); ++c)
                            p.drawText(QRectF(r.left() + c * column, r.top(), column - 4, r.height()),
                                       Qt::AlignRight | Qt::AlignVCenter, texts[c]);
                          p.setPen(QColor(0xC0, 0xC0, 0xC0));
                          p.drawLine(r.bottomLeft(), r.bottomRight());
                        }});
    }
  }

  void NachweisTabelle(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    const double column = FBodyWidth / 6;
    const double room = column - 8;
    // Each heading as one or two lines: a heading wider than its column ("Φ · (f'c / 2500)^0.5 · N_p
    // [lbf]") puts its unit on a line of its own, at the size of the other headings, rather than be
    // set smaller; only what still does not fit is set smaller, rather than run into its neighbour.
    std::vector<std::vector<TFormulaBox>> headings;
    double height = 0.0;
    for (int c = 1; c <= 6; ++c) {
      std::vector<TFormulaBox> lines;
      if (const auto source =
              FormulaSource(aSubReport.Static("NachweisTabelle_HeadFormelzeichen" + std::to_string(c)))) {
        lines.push_back(*Formula(*source));
        if (lines.front().Size().width() > room)
          if (const auto parts = SymbolAndUnit(*source))
            lines = {*Formula(parts->first), *Formula(parts->second)};
      }
      double lineHeights = 0.0;
      for (const TFormulaBox& line : lines) lineHeights += line.Size().height();
      if (!lines.empty()) height = std::max(height, lineHeights + 4);
      headings.push_back(std::move(lines));
    }
    if (height > 0.0)
      aLines.push_back({height, [=](QPainter& p, const QRectF& r) {
                          for (std::size_t c = 0; c < headings.size(); ++c) {
                            double bottom = r.bottom() - 2;
                            for (auto line = headings[c].rbegin(); line != headings[c].rend(); ++line) {
                              const QSizeF size = line->Size();
                              const double scale = size.width() > room ? room / size.width() : 1.0;
                              p.save();
                              p.translate(r.left() + (c + 1) * column - 4 - size.width() * scale,
                                          bottom - size.height() * scale);
                              p.scale(scale, scale);
                              line->Paint(p, QPointF(0, 0));
                              p.restore();
                              bottom -= size.height() * scale;
                            }
                          }
                          p.setPen(Qt::black);
                          p.drawLine(r.bottomLeft(), r.bottomRight());
                        }});
    Table(
        aSubReport.FRecordCount, 6,
        [&aSubReport](int aRecord) {
          QStringList texts;
          for (int c = 1; c <= 6; ++c)
            texts << Q(aSubReport.Text("NachweisTabelle_Wert" + std::to_string(c), aRecord));
          return texts;
        },
        aLines);
  }

  void Schnittkraefte(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    const QStringList headers = {Q(aSubReport.StaticText("Schnittkraefte_AnchorHeader")),
                                 Q(aSubReport.StaticText("Schnittkraefte_NormalKraftHeader")),
                                 Q(aSubReport.StaticText("Schnittkraefte_QuerkraftHeader"))};
    const QFont bold = Font(9, true);
    const double column = FBodyWidth / 3;
    aLines.push_back({Metrics(bold).height() * 1.3, [=](QPainter& p, const QRectF& r) {
                        p.setFont(bold);
                        p.setPen(Qt::black);
                        for (int c = 0; c < 3; ++c)
                          p.drawText(QRectF(r.left() + c * column, r.top(), column - 4, r.height()),
                                     Qt::AlignRight | Qt::AlignVCenter, headers[c]);
                        p.drawLine(r.bottomLeft(), r.bottomRight());
                      }});
    Table(
        aSubReport.FRecordCount, 3,
        [&aSubReport](int aRecord) {
          return QStringList{Q(aSubReport.Text("Schnittkraefte_Anchor", aRecord)),
                             Q(aSubReport.Text("Schnittkraefte_Normalkraft", aRecord)),
                             Q(aSubReport.Text("Schnittkraefte_Querkraft", aRecord))};
        },
        aLines);
  }

  void ProduktInfo(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    aLines.push_back(TextLine(Q(aSubReport.StaticText("ProduktInfo_Titel")), Font(10, true)));
    if (const auto image = Png(aSubReport.Static("ProduktInfo_Bild"))) AddImage(*image, 120, aLines);
    const QFont plain = Font(9);
    std::vector<std::string> seen;
    for (const auto& [name, value] : aSubReport.FStatics) {
      const std::string suffix = "Label";
      if (name.size() <= suffix.size() ||
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
      seen.push_back(name);
      const std::string key = name.substr(0, name.size() - suffix.size());
      if (aSubReport.Static(key) == nullptr) continue;
      AddPair(Q(aSubReport.StaticText(name)), Q(aSubReport.StaticText(key)), plain, aLines);
      if (key == "ProduktInfo_Zulassung" && !aSubReport.StaticText("ProduktInfo_ZulassungRot").empty())
        aLines.push_back(TextLine(Q(aSubReport.StaticText("ProduktInfo_ZulassungRot")), plain,
                                  FBodyWidth * 0.45, QColor(0xC0, 0, 0)));
    }
  }

  // A label and its value; a value of several lines (an address) takes a row per line, so that it never
  // runs over the rows around it.
  void AddPair(const QString& aLabel, const QString& aValue, const QFont& aFont, std::vector<TLine>& aLines) {
    const double width = FBodyWidth;
    const double lineHeight = Metrics(aFont).height() * 1.2;
    const QStringList values = Wrap(QString(aValue).remove(QLatin1Char('\r')), aFont, width * 0.55);
    for (qsizetype i = 0; i < values.size(); ++i) {
      const QString label = i == 0 ? aLabel : QString();
      const QString value = values[i];
      aLines.push_back({lineHeight, [=](QPainter& p, const QRectF& r) {
                          p.setFont(aFont);
                          p.setPen(Qt::black);
                          p.drawText(QRectF(r.left() + 10, r.top(), width * 0.43, r.height()),
                                     Qt::AlignLeft | Qt::AlignVCenter, label);
                          p.drawText(QRectF(r.left() + width * 0.45, r.top(), width * 0.55, r.height()),
                                     Qt::AlignLeft | Qt::AlignVCenter, value);
                        }});
    }
  }

  void AddImage(const QImage& aImage, double aMaxHeight, std::vector<TLine>& aLines) {
    const QSizeF size = Fit(aImage, FBodyWidth, std::min(aMaxHeight, FBodyHeight - 10));
    aLines.push_back({size.height() + 4, [=](QPainter& p, const QRectF& r) {
                        p.drawImage(QRectF(r.topLeft() + QPointF(0, 2), size), aImage);
                      }});
  }

  void Projektdaten(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    const QFont bold = Font(9, true);
    const QFont plain = Font(9);
    std::string lastTitle;
    for (int record = 0; record < aSubReport.FRecordCount; ++record) {
      const std::string title = aSubReport.Text("Projektdaten_Title", record);
      if (title != lastTitle) aLines.push_back(TextLine(Q(title), bold));
      lastTitle = title;
      const QString label = Q(aSubReport.Text("Projektdaten_Label", record));
      const QString memo = Q(aSubReport.Text("Projektdaten_Memo", record));
      if (!label.isEmpty() || !memo.isEmpty()) AddPair(label, memo, plain, aLines);
      const QString bigMemo = Q(aSubReport.Text("Projektdaten_BigMemo", record)).remove(QLatin1Char('\r'));
      if (!bigMemo.isEmpty()) AddParagraph(aLines, bigMemo, plain, FBodyWidth - 10);
    }
  }

  void Disclaimer(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    const std::string rtf = aSubReport.StaticText("Disclaimer_RTF");
    if (rtf.empty()) return;
    const std::size_t first = aLines.size();
    aLines.push_back(Gap(6));
    AddParagraph(aLines, Q(RtfToText(rtf)).replace(QLatin1Char('\t'), QLatin1Char(' ')), Font(7), FBodyWidth);
    // Its title line stands with the text's first line, as a heading does.
    for (std::size_t i = first; i < std::min(first + 2, aLines.size()); ++i) aLines[i].FKeepWithNext = true;
  }

  void Bild(const TPrintSubReport& aSubReport, std::vector<TLine>& aLines) {
    if (const auto image = Png(aSubReport.Static("Bild_Bild"))) AddImage(*image, FBodyHeight, aLines);
  }

  std::vector<TPlaced> Paginate(const std::vector<TChunk>& aChunks, std::size_t aMaxPages) {
    std::vector<TPlaced> pages(1);
    double y = 0.0;
    auto newPage = [&] {
      if (pages.size() >= aMaxPages)
        throw EPrintLayoutError("The report would have more than " + std::to_string(cMaxArchivePages) +
                                " pages");
      pages.emplace_back();
      y = 0.0;
    };
    auto heightOf = [](const TChunk& aChunk) {
      double height = 0.0;
      for (const TLine& line : aChunk.FLines) height += line.FHeight;
      return height;
    };
    // A kept-together block that does not fit the rest of the page goes whole to the next page only when
    // this one is already three quarters full; otherwise it runs on and only what does not fit goes
    // over, its heading never without its first formula and a formula never without its values (the
    // line rules below), so that no page is left half empty for a block that could have started on it.
    auto movesWhole = [this](const TChunk& aChunk, double aHeight, double aTop) {
      return aChunk.FKeepTogether && aTop + aHeight > FBodyHeight && aHeight <= FBodyHeight &&
             aTop >= 0.75 * FBodyHeight;
    };
    // The height of a block's first lines that may not be parted: its leading headings and formulas and
    // the line they lead to.
    auto leadHeight = [](const TChunk& aChunk) {
      double height = 0.0;
      std::size_t l = 0;
      while (l < aChunk.FLines.size() && aChunk.FLines[l].FKeepWithNext) height += aChunk.FLines[l++].FHeight;
      if (l < aChunk.FLines.size()) height += aChunk.FLines[l].FHeight;
      return height;
    };
    for (std::size_t i = 0; i < aChunks.size(); ++i) {
      const TChunk& chunk = aChunks[i];
      if (chunk.FPageBreak) {
        if (!pages.back().empty()) newPage();
        continue;
      }
      const double height = heightOf(chunk);
      if (chunk.FKeepWithNext && i + 1 < aChunks.size() && !aChunks[i + 1].FPageBreak &&
          !aChunks[i + 1].FLines.empty()) {
        // The heading goes with what it heads: the next block's first line, with the formulas and the
        // table that line leads to.
        const TChunk& next = aChunks[i + 1];
        const double nextHeight = heightOf(next);
        const double need =
            height + (movesWhole(next, nextHeight, y + height) ? nextHeight : leadHeight(next));
        if (y > 0.0 && y + need > FBodyHeight && need <= FBodyHeight) newPage();
      }
      if (y > 0.0 && movesWhole(chunk, height, y)) newPage();
      for (std::size_t l = 0; l < chunk.FLines.size(); ++l) {
        const TLine& line = chunk.FLines[l];
        if (y > 0.0 && y + line.FHeight > FBodyHeight) newPage();
        // A run of headings and formulas moves to the next page rather than end this one without the
        // line it leads to (when the run and that line fit a page at all).
        if (line.FKeepWithNext && y > 0.0 && (l == 0 || !chunk.FLines[l - 1].FKeepWithNext)) {
          double run = 0.0;
          std::size_t next = l;
          while (next < chunk.FLines.size() && chunk.FLines[next].FKeepWithNext)
            run += chunk.FLines[next++].FHeight;
          if (next < chunk.FLines.size()) run += chunk.FLines[next].FHeight;
          if (next < chunk.FLines.size() && y + run > FBodyHeight && run <= FBodyHeight) newPage();
        }
        pages.back().emplace_back(y, &line);
        y += line.FHeight;
      }
    }
    // A break at the very end leaves no empty page behind.
    if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
    return pages;
  }

  void PaintPage(QPicture& aPicture, const TPlaced& aLines, std::size_t aIndex, std::size_t aCount) {
    QPainter painter(&aPicture);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintHeader(painter);
    PaintFooter(painter, aIndex, aCount);
    for (const auto& [y, line] : aLines)
      line->FPaint(painter, QRectF(cMarginLeft, FBodyTop + y, FBodyWidth, line->FHeight));
    painter.end();
  }

  // The cover: the maker's logo, the report's heading as its title with the report date and the
  // program version under it, the project data, and the company's address block at the foot. It shows
  // only the "Master" texts that the content pages' header and footer carry, in their language. Every
  // text is wrapped into its room and cut at a fixed number of lines, so a long heading or project name
  // never runs into the block below it.
  void PaintTitlePage(QPicture& aPicture) {
    QPainter painter(&aPicture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double ruleY = PaintTitleLogo(painter);
    constexpr double cFootHeight = 64.0;
    const QRectF foot(cMarginLeft, FPage.height() - cMarginBottom - cFootHeight, FBodyWidth, cFootHeight);
    PaintTitleFoot(painter, foot);
    const double headingEnd = PaintTitleHeading(painter, std::max(ruleY + 40, FPage.height() * 0.30));
    PaintTitleProject(painter, std::max(headingEnd + 48, FPage.height() * 0.52), foot.top() - 16);
    painter.end();
  }

  // The logo band, as high with a logo as without, so the cover keeps its layout; returns the height
  // of the rule below it.
  double PaintTitleLogo(QPainter& aPainter) {
    constexpr double cLogoHeight = 80.0;
    if (const auto logo = Png(FMaster.Find("Header_Logo"))) {
      const QSizeF size = Fit(*logo, FBodyWidth * 0.45, cLogoHeight);
      aPainter.drawImage(QRectF(QPointF(cMarginLeft, cMarginTop), size), *logo);
    }
    const double ruleY = cMarginTop + cLogoHeight + 14;
    aPainter.setPen(QPen(HeadlineColor(FOptions.FHeadlineColor), 1.5));
    aPainter.drawLine(QPointF(cMarginLeft, ruleY), QPointF(cMarginLeft + FBodyWidth, ruleY));
    return ruleY;
  }

  // The report's heading as the title from aTop, at most four lines, with the report date and the
  // program version under it and a bar of the heading colour beside both; returns where they end.
  double PaintTitleHeading(QPainter& aPainter, double aTop) {
    const QColor accent = HeadlineColor(FOptions.FHeadlineColor);
    const double left = cMarginLeft + 16;
    const double width = FBodyWidth - 16;
    const QFont titleFont = Font(22, true);
    const double titleLine = Metrics(titleFont).height() * 1.15;
    const QStringList title = FirstLines(Wrap(Q(FMaster.Text("Header_Beschreibung")), titleFont, width), 4);
    const QString dated = JoinedTexts({"Header_Date", "Header_Version"}, QStringLiteral("   \u00b7   "));
    const QFont subFont = Font(11);
    const double subLine = Metrics(subFont).height() * 1.3;
    const double height = title.size() * titleLine + (dated.isEmpty() ? 0.0 : 8 + subLine);
    aPainter.fillRect(QRectF(cMarginLeft, aTop, 5, height), accent);
    aPainter.setFont(titleFont);
    aPainter.setPen(accent);
    for (qsizetype i = 0; i < title.size(); ++i)
      aPainter.drawText(QRectF(left, aTop + i * titleLine, width, titleLine),
                        Qt::AlignLeft | Qt::AlignVCenter, title[i]);
    if (!dated.isEmpty()) {
      aPainter.setFont(subFont);
      aPainter.setPen(QColor(0x55, 0x55, 0x55));
      aPainter.drawText(QRectF(left, aTop + height - subLine, width, subLine),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        Metrics(subFont).elidedText(dated, Qt::ElideRight, width));
    }
    return aTop + height;
  }

  // The project data from aTop: label and value rows between thin rules, each value in as many lines as
  // it needs (at most three); a row that would reach below aBottom is left out with those after it.
  void PaintTitleProject(QPainter& aPainter, double aTop, double aBottom) {
    const QPen rule(QColor(0xB0, 0xB0, 0xB0), 0.6);
    const QFont labelFont = Font(10, true);
    const QFont valueFont = Font(11);
    const double rowLine = Metrics(valueFont).height() * 1.3;
    const double labelWidth = FBodyWidth * 0.30;
    const double valueLeft = cMarginLeft + labelWidth + 10;
    const double valueWidth = cMarginLeft + FBodyWidth - valueLeft;
    double y = aTop;
    aPainter.setPen(rule);
    aPainter.drawLine(QPointF(cMarginLeft, y), QPointF(cMarginLeft + FBodyWidth, y));
    for (const auto& [labelName, valueName] : {std::pair{"Header_ProjektLabel", "Header_Projekt"},
                                               std::pair{"Header_ProjektnummerLabel", "Header_Projektnummer"},
                                               std::pair{"Header_BearbeiterLabel", "Header_Bearbeiter"}}) {
      const QString label = Q(FMaster.Text(labelName));
      if (label.isEmpty() && FMaster.Text(valueName).empty()) continue;
      const QStringList value = FirstLines(Wrap(Q(FMaster.Text(valueName)), valueFont, valueWidth), 3);
      const double height = value.size() * rowLine + 8;
      if (y + height > aBottom) break;
      aPainter.setFont(labelFont);
      aPainter.setPen(QColor(0x55, 0x55, 0x55));
      aPainter.drawText(QRectF(cMarginLeft + 4, y + 4, labelWidth - 4, rowLine),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        Metrics(labelFont).elidedText(label, Qt::ElideRight, labelWidth - 4));
      aPainter.setFont(valueFont);
      aPainter.setPen(Qt::black);
      for (qsizetype i = 0; i < value.size(); ++i)
        aPainter.drawText(QRectF(valueLeft, y + 4 + i * rowLine, valueWidth, rowLine),
                          Qt::AlignLeft | Qt::AlignVCenter, value[i]);
      y += height;
      aPainter.setPen(rule);
      aPainter.drawLine(QPointF(cMarginLeft, y), QPointF(cMarginLeft + FBodyWidth, y));
    }
  }

  // The company block at the foot, as the footer words it, with the footer's logo at its right.
  void PaintTitleFoot(QPainter& aPainter, const QRectF& aBand) {
    aPainter.setPen(QPen(HeadlineColor(FOptions.FHeadlineColor), 1.5));
    aPainter.drawLine(aBand.topLeft(), aBand.topRight());
    double textRight = aBand.right();
    if (const auto logo = Png(FMaster.Find("Footer_Logo"))) {
      const QSizeF size = Fit(*logo, 150, aBand.height() - 14);
      aPainter.drawImage(QRectF(QPointF(aBand.right() - size.width(), aBand.top() + 8), size), *logo);
      textRight -= size.width() + 10;
    }
    const double width = textRight - aBand.left();
    const QFont bold = Font(10, true);
    const QFont plain = Font(8);
    const double line = Metrics(plain).height() * 1.25;
    double y = aBand.top() + 8;
    aPainter.setPen(Qt::black);
    aPainter.setFont(bold);
    const double nameLine = Metrics(bold).height() * 1.25;
    aPainter.drawText(QRectF(aBand.left(), y, width, nameLine), Qt::AlignLeft | Qt::AlignVCenter,
                      Metrics(bold).elidedText(Q(FMaster.Text("Footer_CompanyName")), Qt::ElideRight, width));
    y += nameLine;
    aPainter.setFont(plain);
    for (const auto& names : cCompanyLines) {
      aPainter.drawText(QRectF(aBand.left(), y, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                        Metrics(plain).elidedText(JoinedTexts(names), Qt::ElideRight, width));
      y += line;
    }
  }

  // The company's address block below its name, line by line, as the footer and the title page show it.
  static constexpr std::array<std::array<const char*, 2>, 3> cCompanyLines{{
      {"Footer_Adress1", "Footer_Adress2"},
      {"Footer_PhoneNumber", "Footer_FaxNumber"},
      {"Footer_Email", "Footer_Website"},
  }};

  // The "Master" texts of aNames that are not empty, joined by aSeparator.
  QString JoinedTexts(std::span<const char* const> aNames,
                      const QString& aSeparator = QStringLiteral("  \u00b7  ")) const {
    QStringList parts;
    for (const char* name : aNames)
      if (!FMaster.Text(name).empty()) parts << Q(FMaster.Text(name));
    return parts.join(aSeparator);
  }
  QString JoinedTexts(std::initializer_list<const char*> aNames, const QString& aSeparator) const {
    return JoinedTexts(std::span<const char* const>(aNames.begin(), aNames.size()), aSeparator);
  }

  // The first aCount lines; the last one kept ends in an ellipsis when lines were cut.
  static QStringList FirstLines(QStringList aLines, qsizetype aCount) {
    if (aLines.size() <= aCount) return aLines;
    aLines = aLines.mid(0, aCount);
    aLines.back() += QStringLiteral("\u2026");
    return aLines;
  }

  void PaintHeader(QPainter& aPainter) {
    const QRectF band(cMarginLeft, cMarginTop, FBodyWidth, cHeaderHeight);
    double textRight = band.right();
    if (const auto logo = Png(FMaster.Find("Header_Logo"))) {
      const QSizeF size = Fit(*logo, 140, cHeaderHeight - 8);
      aPainter.drawImage(QRectF(QPointF(band.right() - size.width(), band.top()), size), *logo);
      textRight -= size.width() + 8;
    }
    const QFont plain = Font(8);
    const double line = Metrics(plain).height() * 1.2;
    auto pair = [&](const char* aLabel, const char* aValue) {
      const std::string label = FMaster.Text(aLabel);
      return Q(label.empty() ? FMaster.Text(aValue) : label + ": " + FMaster.Text(aValue));
    };
    aPainter.setPen(Qt::black);
    aPainter.setFont(plain);
    const QRectF left(band.left(), band.top(), textRight - band.left(), line);
    aPainter.drawText(left, Qt::AlignLeft | Qt::AlignVCenter, pair("Header_ProjektLabel", "Header_Projekt"));
    aPainter.drawText(left, Qt::AlignRight | Qt::AlignVCenter, Q(FMaster.Text("Header_Date")));
    aPainter.drawText(left.translated(0, line), Qt::AlignLeft | Qt::AlignVCenter,
                      pair("Header_ProjektnummerLabel", "Header_Projektnummer"));
    aPainter.drawText(left.translated(0, line), Qt::AlignRight | Qt::AlignVCenter,
                      Q(FMaster.Text("Header_Version")));
    aPainter.drawText(left.translated(0, 2 * line), Qt::AlignLeft | Qt::AlignVCenter,
                      pair("Header_BearbeiterLabel", "Header_Bearbeiter"));
    aPainter.setFont(Font(10, true));
    aPainter.setPen(HeadlineColor(FOptions.FHeadlineColor));
    aPainter.drawText(
        QRectF(band.left(), band.top() + 3 * line, textRight - band.left(), band.height() - 3 * line),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, Q(FMaster.Text("Header_Beschreibung")));
    aPainter.setPen(QPen(HeadlineColor(FOptions.FHeadlineColor), 1.0));
    aPainter.drawLine(QPointF(band.left(), band.bottom() + 3), QPointF(band.right(), band.bottom() + 3));
  }

  void PaintFooter(QPainter& aPainter, std::size_t aIndex, std::size_t aCount) {
    const QRectF band(cMarginLeft, FPage.height() - cMarginBottom - cFooterHeight, FBodyWidth, cFooterHeight);
    aPainter.setPen(QPen(HeadlineColor(FOptions.FHeadlineColor), 1.0));
    aPainter.drawLine(band.topLeft(), band.topRight());
    double textRight = band.right();
    if (const auto logo = Png(FMaster.Find("Footer_Logo"))) {
      const QSizeF size = Fit(*logo, 100, cFooterHeight - 8);
      aPainter.drawImage(QRectF(QPointF(band.right() - size.width(), band.bottom() - size.height()), size),
                         *logo);
      textRight -= size.width() + 8;
    }
    const QFont plain = Font(7);
    const double line = Metrics(plain).height() * 1.2;
    const QRectF first(band.left(), band.top() + 4, textRight - band.left(), line);
    aPainter.setPen(Qt::black);
    aPainter.setFont(Font(8, true));
    aPainter.drawText(first, Qt::AlignLeft | Qt::AlignVCenter, Q(FMaster.Text("Footer_CompanyName")));
    aPainter.setFont(plain);
    for (std::size_t i = 0; i < cCompanyLines.size(); ++i)
      aPainter.drawText(first.translated(0, static_cast<double>(i + 1) * line),
                        Qt::AlignLeft | Qt::AlignVCenter, JoinedTexts(cCompanyLines[i]));
    if (!FOptions.FShowPageNumbers) return;
    const long long firstNumber = FOptions.FStartPageNumber;
    const QString number = QStringLiteral("%1 / %2")
                               .arg(firstNumber + static_cast<long long>(aIndex))
                               .arg(firstNumber + static_cast<long long>(aCount) - 1);
    aPainter.setFont(Font(8));
    aPainter.drawText(first, Qt::AlignRight | Qt::AlignVCenter, number);
  }

  // The formula of a value of the formula-source kind, laid out once per source text: the same
  // formulas (the check tables' column headings, a symbol in many input rows) recur all through a
  // report, and a box is an immutable shared layout, so one copy serves every line that shows it.
  std::optional<TFormulaBox> Formula(const TPrintValue* aValue) {
    const auto source = FormulaSource(aValue);
    if (!source) return std::nullopt;
    return Formula(*source);
  }
  std::optional<TFormulaBox> Formula(const std::string& aSource) {
    auto found = FFormulas.find(aSource);
    if (found == FFormulas.end()) found = FFormulas.emplace(aSource, TFormulaBox(aSource)).first;
    return found->second;
  }

  TPrintOptions FOptions;
  TStaticModule FMaster;
  std::map<std::string, TFormulaBox> FFormulas;
  QSizeF FPage;
  double FBodyWidth = 0.0;
  double FBodyTop = 0.0;
  double FBodyHeight = 0.0;
};

}  // namespace

QSizeF PaperSizePoints(std::int32_t aPaperSize) {
  return aPaperSize == report::rpsLetter ? QSizeF(612.0, 792.0) : QSizeF(595.2756, 841.8898);
}

TReportArchive LayoutReport(const TPrintOptions& aOptions, const std::vector<TStaticModule>& aStatics,
                            const std::vector<TPrintBlock>& aBlocks) {
  return TLayouter(aOptions, aStatics).Layout(aBlocks);
}

}  // namespace print
