// The anchor picture of the design report: the drawer the report calls for its picture field, over the
// picture's off-screen drawing (OpenGL through EGL: no display and no Qt application needed, so
// reports are written on a server). Qt Gui: the report itself stays headless and is handed this drawer
// by the program; the command line reaches the same drawing through bin/lib/ReportPicture.so
// (report/anchor/picture_library.h), which is built over this module.
// Threads: the report's thread, one picture at a time.
#pragma once

#include <QImage>
#include <optional>

#include "report/anchor/anchor_report.h"

namespace report {

// aImage as the PNG bytes the report library reads; nothing for a null image or when it cannot be
// encoded.
std::optional<uniobject::TUniPicture> PngPicture(const QImage& aImage);

// Draws the standard view of a position into a PNG of the asked size. When no OpenGL driver can be
// had the drawer gives nothing, and the report says in the picture's place that there is none.
TReportPictureDrawer AnchorPictureDrawer();

}  // namespace report
