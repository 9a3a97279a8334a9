/*
 * Draws an anchor position into a bitmap and encodes it as PNG in memory, answering with an empty
 * optional when the size, the drawing or the encoding yields no picture.
 */
#include "report/picture/report_picture.h"

#include <QBuffer>
#include <QByteArray>

#include "core/app/anchor_position.h"
#include "foundation/dovetta_error.h"
#include "picture/gl/picture_bitmap.h"
#include "report/content/print_library_abi.h"

namespace report {

std::optional<uniobject::TUniPicture> PngPicture(const QImage& aImage) {
  if (aImage.isNull()) return std::nullopt;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // An empty result counts as a failure even after a successful save, so a returned picture holds
  // at least one byte.
  if (!buffer.open(QIODevice::WriteOnly) || !aImage.save(&buffer, "PNG") || bytes.isEmpty())
    return std::nullopt;
  return uniobject::TUniPicture{std::vector<std::uint8_t>(bytes.begin(), bytes.end()), rpkPng};
}

TReportPictureDrawer AnchorPictureDrawer() {
  return [](const core::TAnchorPosition& aPosition, int aWidth,
            int aHeight) -> std::optional<uniobject::TUniPicture> {
    if (aWidth <= 0 || aHeight <= 0) return std::nullopt;
    try {
      // Exceptions of other types pass through to the caller.
      return PngPicture(picture::DrawPositionBitmap(aPosition, QSize(aWidth, aHeight)));
    } catch (const foundation::EDovettaError&) {
      // No OpenGL driver on this machine: the report goes out with the note in the picture's place.
      return std::nullopt;
    }
  };
}

}  // namespace report
