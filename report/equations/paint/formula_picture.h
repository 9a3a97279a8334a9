// Pictures of one formula: an image (ARGB, transparent background, for PNG), a QPicture (the vector form
// the report's pages replay; it stands where a Windows metafile stood) and SVG. Each function lays the
// formula out afresh at aDpi pixels per inch and keeps nothing.
// Needs a QGuiApplication. Throws what the parse throws (ESyntaxError and its kinds, EFormulaRefused);
// the image functions throw EEquationError for a picture too large for an image; the Save functions throw
// foundation::EAtomicSaveError when the file cannot be written, and leave any old file as it was.
#pragma once

#include <QImage>
#include <QPicture>
#include <filesystem>
#include <string_view>

#include "report/equations/equation_settings.h"

namespace equations {

// Default settings with aFormula and the given fonts (nullptr keeps the default font).
void MakeFormulaSettings(TEquationSettings& aSettings, std::string_view aFormula,
                         const TEquationFont* aFont = nullptr, const TEquationFont* aTextFont = nullptr);
// The settings the design report draws its formulas with: text "Times New Roman" 10 points, symbols
// "Times New Roman" 10 points italic, scripts 8 points.
void MakeReportFormulaSettings(TEquationSettings& aSettings, std::string_view aFormula);

// The formula as an image of exactly its size (a null image for an empty formula), background transparent.
// Throws EEquationError for an image wider or taller than 32767 pixels (or one that cannot be allocated).
QImage CreateFormulaImage(const TEquationSettings& aSettings, int aDpi = 96);
// The formula as recorded painter commands, bounding rectangle (0, 0, width, height) in layout pixels.
// QPainter::drawPicture keeps its physical size: on a device of another resolution Qt scales it by
// deviceDpi / aDpi itself, so the painter is not scaled for the resolution.
QPicture CreateFormulaPicture(const TEquationSettings& aSettings, int aDpi = 96);
// PNG and SVG files; an empty formula gives a 1 × 1 transparent PNG and an empty SVG.
void SaveFormulaPng(const TEquationSettings& aSettings, const std::filesystem::path& aFile, int aDpi = 96);
void SaveFormulaSvg(const TEquationSettings& aSettings, const std::filesystem::path& aFile, int aDpi = 96);

}  // namespace equations
