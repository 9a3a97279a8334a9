// The picture's view turns with the right mouse button about x and z within its limits (-60..30
// degrees about x, -360..360 about z, 0.6 degrees per pixel at speed 1), driven through the view's
// own mouse input as the screen hands it on; the standard view with its angles reset starts again
// from 0.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "cad/cad_document.h"
#include "cad/cad_view.h"
#include "cad/cad_zoom.h"
#include "picture/custom_grafik.h"

namespace picture {
namespace {

// A screen that holds a mouse button down while the test drags.
class THeldButtonScreen : public cad::ICADViewScreen {
 public:
  void Sync() override {}
  void ReleaseContext() override {}
  QWidget* Widget() const override { return nullptr; }
  void Beep() override {}
  bool AnyMouseButtonDown() const override { return true; }
  std::optional<foundation::TPoint> CursorPos() const override { return std::nullopt; }
};

struct TPictureRotation : ::testing::Test {
  TPictureDocument FDocument{800, 600};
  TCustomGrafik FGrafik{FDocument.Document()};

  cad::TCAD_View& View() { return *FDocument.Document().CurrentView(); }
  cad::TCAD_Zoom& Zoom() { return FDocument.Document().Zoom(); }

  void SetUp() override { View().AttachScreen(std::make_unique<THeldButtonScreen>()); }
  void TearDown() override { View().DetachScreen(); }
};

// From (400, 300), right button held: 0.6 degrees per pixel up about x, per pixel left about z.
//   (400, 250): x 0.6 * 50 = 30, at its upper limit;
//   (400, 0): x 30 + 150 -> 30 (stops at +30);
//   (400, 500): x 30 - 300 = -270 -> -60 (stops at -60);
//   (400, 1200): x stays -60;
//   (-300, 1190): x -60 + 6 = -54; z 0.6 * 700 = 420 -> 360;
//   (1300, 1190): z 360 - 960 = -600 -> -360.
TEST_F(TPictureRotation, RightButtonTurnsTheViewOnlyWithinItsLimits) {
  View().Mouse_Down(cad::TCADMouseButton::mbRight, {}, 400, 300);
  ASSERT_EQ(Zoom().ZoomStatus(), cad::TCADZoom_Status::zsRotateNew);
  struct TStep {
    int x, y;
    double angleX, angleZ;
  };
  const TStep steps[] = {{400, 250, 30, 0},   {400, 0, 30, 0},        {400, 500, -60, 0},
                         {400, 1200, -60, 0}, {-300, 1190, -54, 360}, {1300, 1190, -54, -360}};
  for (const TStep& s : steps) {
    View().Mouse_Move({}, s.x, s.y);
    EXPECT_NEAR(Zoom().RotateNewCurrentAngle1(), s.angleX, 1e-9) << s.x << ", " << s.y;
    EXPECT_NEAR(Zoom().RotateNewCurrentAngle2(), s.angleZ, 1e-9) << s.x << ", " << s.y;
  }
  View().Mouse_Up(cad::TCADMouseButton::mbRight, {}, 1300, 1190);
  EXPECT_EQ(Zoom().ZoomStatus(), cad::TCADZoom_Status::zsNothing);

  // The standard view keeps the angles unless asked to reset them; then a new drag starts from 0.
  FGrafik.ResetView(false);
  EXPECT_NEAR(Zoom().RotateNewCurrentAngle1(), -54, 1e-9);
  FGrafik.ResetView(true);
  EXPECT_EQ(Zoom().RotateNewCurrentAngle1(), 0.0);
  EXPECT_EQ(Zoom().RotateNewCurrentAngle2(), 0.0);
  View().Mouse_Down(cad::TCADMouseButton::mbRight, {}, 400, 300);
  View().Mouse_Move({}, 400, 200);
  EXPECT_NEAR(Zoom().RotateNewCurrentAngle1(), 30, 1e-9);  // 60 wanted, 30 allowed
}

// The left button pans and never turns the view.
TEST_F(TPictureRotation, LeftButtonPansWithoutTurning) {
  View().Mouse_Down(cad::TCADMouseButton::mbLeft, {}, 400, 300);
  EXPECT_EQ(Zoom().ZoomStatus(), cad::TCADZoom_Status::zsPanNew);
  View().Mouse_Move({}, 300, 100);
  EXPECT_EQ(Zoom().RotateNewCurrentAngle1(), 0.0);
  EXPECT_EQ(Zoom().RotateNewCurrentAngle2(), 0.0);
  View().Mouse_Up(cad::TCADMouseButton::mbLeft, {}, 300, 100);
}

}  // namespace
}  // namespace picture
