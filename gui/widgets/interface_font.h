// The font the window draws its texts in. The program names it instead of taking the desktop's
// "sans-serif", which a machine answers with whatever it happens to have (a monospace face on a machine
// with the Liberation fonts alone), so the pages keep the widths they were laid out for everywhere.
// UI thread only; call it once the QApplication exists and before the first widget is built.
#pragma once

#include <QFont>
#include <QStringList>

namespace gui {

// The families asked for, first choice first: DejaVu Sans (fonts-dejavu-core) and, where it is missing,
// the metric-compatible Liberation Sans the report and the picture draw with.
QStringList InterfaceFontFamilies();

// The first of InterfaceFontFamilies() that the font database knows, at the size of the generic
// desktop font (9 points); where none is installed, the desktop's sans-serif face at that size.
QFont InterfaceFont();

// Makes InterfaceFont() the application's font (every widget, tool tip and dialog).
void UseInterfaceFont();

}  // namespace gui
