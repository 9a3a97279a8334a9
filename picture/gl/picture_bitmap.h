// The anchor picture drawn off screen: the image the design report prints and the pictures of a
// position in plan and in the perspective standard view. OpenGL through EGL on Mesa's surfaceless
// platform: no display, no Qt application needed (cad/gl). Interface thread of the caller only (one
// picture at a time per document); foundation::EDovettaError when no OpenGL driver can be had.
#pragma once

#include <QImage>
#include <QPicture>
#include <QSize>
#include <cstdint>

namespace core {
class IShearLoadAbility;
class TAnchorPosition;
}  // namespace core

namespace picture {

class TGrafik;

enum class TPictureView : unsigned char {
  pvStandard,  // perspective, turned 60 degrees about x and -30 about z: the report's picture
  pvPlan       // straight down onto the concrete surface, parallel projection
};

// What the report's picture is drawn with: the standard view of the picture as it stands, fitted
// into aBitmap's size and zoomed by 1.05 (aBitmap keeps its size; a null image stays null). The
// picture is smoothed by aSamples-fold multisampling (4, the picture's anti-aliasing; 0 draws every
// pixel exactly).
void DrawToBitmap2(TGrafik& aGrafik, QImage& aBitmap, int aSamples = 4);

// The picture's metafile export: the view reset (its angles kept) and the whole drawing drawn into
// aMetafile's bounding rectangle (correction factor 1); the scene's turn comes back afterwards,
// whatever happens. An empty rectangle leaves aMetafile as it is.
void DrawToMetafile(TGrafik& aGrafik, QPicture& aMetafile);

// The picture of aPosition in an image of aSize pixels (the report asks for 4 times the picture
// field's size): built on a document of its own with the broken sides drawn from aSeed, so the same
// position and seed give the same picture. aShear may be null (every shear shown); aSamples as for
// DrawToBitmap2. An empty size gives a null image.
QImage DrawPositionBitmap(const core::TAnchorPosition& aPosition, QSize aSize,
                          TPictureView aView = TPictureView::pvStandard, std::uint32_t aSeed = 1,
                          const core::IShearLoadAbility* aShear = nullptr, int aSamples = 4);

}  // namespace picture
