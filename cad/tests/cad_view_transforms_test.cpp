#include "cad/cad_view_transforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace cad;
using foundation::TPoint;
using foundation::TPoint3D;

namespace {

// A view of 800 x 400 pixels on a drawing whose extents are 0..400 x 0..200 x 0..0.
struct ViewFixture : ::testing::Test {
  TCAD_ViewTransforms view;
  TCAD_ViewDimensions extents;

  void SetUp() override {
    extents.Init(400, 200, 0, 0, 0, 0);
    view.UpdateLimit = [this](bool, TCAD_ViewDimensions& limits) { limits.Assign(extents); };
    view.SetViewerSize(800, 400);
    view.Initialize();
    view.PrepareFrame();
  }
  int HistoryCount() { return view.ClientAreaCamera().Viewmemory().Count(); }
};

void ExpectPixel(TPoint a, int x, int y) {
  EXPECT_EQ(a.X, x);
  EXPECT_EQ(a.Y, y);
}

void ExpectPointNear(const TPoint3D& a, const TPoint3D& b, double tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(TCAD_ViewTransforms, AnswersOriginBeforeTheFirstFrameAndDoesNotZoomBeforeInitialising) {
  TCAD_ViewTransforms view;
  view.SetViewerSize(100, 100);
  ExpectPixel(view.CAD_to_Screen({10, 20, 0}, nullptr), 0, 0);
  view.Zoom(2);
  EXPECT_EQ(view.ClientAreaCamera().SceneScale, 1);
  EXPECT_EQ(view.ClientAreaCamera().Viewmemory().Count(), 0);
}

TEST_F(ViewFixture, ZoomAllesFitsTheDrawingWithTheMargin) {
  view.Zoom_Alles();
  // Scale 0.25 (800 px show 400 units) times 0.95: 800 px show 421.05 units, 1.9 px per unit about
  // the box centre (200, 100) at pixel (400, 200): the box spans 20..780 and 10..390 (y down).
  EXPECT_FLOAT_EQ(static_cast<float>(view.ClientAreaCamera().SceneScale), 0.2375f);
  ExpectPixel(view.CAD_to_Screen({0, 0, 0}, nullptr), 20, 390);
  ExpectPixel(view.CAD_to_Screen({400, 200, 0}, nullptr), 780, 10);
  ExpectPixel(view.CAD_to_Screen({200, 100, 0}, nullptr), 400, 200);
  EXPECT_EQ(HistoryCount(), 1);
  // A box to zoom on, without margin: 100 x 50 units fill the 800 x 400 pixels.
  view.Zoom_Selected({0, 0, 0}, {100, 50, 0});
  ExpectPixel(view.CAD_to_Screen({0, 0, 0}, nullptr), 0, 400);
  ExpectPixel(view.CAD_to_Screen({100, 50, 0}, nullptr), 800, 0);
  view.Zoom_SelectedNew({100, 50, 0}, {200, 100, 0});
  ExpectPixel(view.CAD_to_Screen({100, 50, 0}, nullptr), 0, 400);
  EXPECT_EQ(HistoryCount(), 3);
}

TEST_F(ViewFixture, PerspectiveZoomAllesFitsTheProjectedBox) {
  view.ClientAreaCamera().CameraStyle = TGLCameraStyle::csPerspective;
  view.Zoom_Alles();
  // The projected box fills 0.95 x 0.95 of the tighter direction: 0.9025 * 800 = 722 px wide,
  // within the rounding of the corner pixels used for the fit.
  const TPoint lo = view.CAD_to_Screen({0, 0, 0}, nullptr);
  const TPoint hi = view.CAD_to_Screen({400, 200, 0}, nullptr);
  EXPECT_NEAR(hi.X - lo.X, 722, 3);
  EXPECT_NEAR(lo.Y - hi.Y, 361, 3);
  EXPECT_EQ(view.ClientAreaCamera().FocalLength, 100);
}

TEST(TCAD_ViewTransforms, PerspectiveZoomAllesFitsAndCentresBeforeTheFirstFrame) {
  // The off-screen picture fits before its only frame. A deep box (0..400 x 0..200 x 0..300) seen
  // in perspective: its top face (z 300, nearer the eye) projects larger than its foot, so the box's
  // picture is not centred on the eye's axis through the box centre. The fit measures the projected
  // box itself: 0.95 x 0.95 of the tighter direction, middle at the viewer's middle (400, 200).
  TCAD_ViewTransforms view;
  TCAD_ViewDimensions extents;
  extents.Init(400, 200, 300, 0, 0, 0);
  view.UpdateLimit = [&extents](bool, TCAD_ViewDimensions& limits) { limits.Assign(extents); };
  view.SetViewerSize(800, 400);
  view.Initialize();
  view.RotateAxis(TArtRotation::rotX, -40);  // a standard-view like tilt: the box's depth shows
  view.ClientAreaCamera().CameraStyle = TGLCameraStyle::csPerspective;
  view.Zoom_Alles();
  view.PrepareFrame();
  int loX = INT_MAX, loY = INT_MAX, hiX = INT_MIN, hiY = INT_MIN;
  for (const TPoint3D& p : extents.GetCubePoints()) {
    const TPoint s = view.CAD_to_Screen(p, nullptr);
    loX = std::min(loX, s.X);
    hiX = std::max(hiX, s.X);
    loY = std::min(loY, s.Y);
    hiY = std::max(hiY, s.Y);
  }
  const double fill = std::max((hiX - loX) / 800.0, (hiY - loY) / 400.0);
  EXPECT_NEAR(fill, 0.9025, 0.005);
  EXPECT_NEAR((loX + hiX) / 2.0, 400, 1.5);
  EXPECT_NEAR((loY + hiY) / 2.0, 200, 1.5);
  EXPECT_GE(loX, 0);
  EXPECT_GE(loY, 0);
  EXPECT_LE(hiX, 800);
  EXPECT_LE(hiY, 400);
}

TEST_F(ViewFixture, ZoomStepsAndUndoesThem) {
  view.Zoom_Alles();
  view.Zoom_Vorher();  // one entry: nothing happens
  EXPECT_EQ(HistoryCount(), 1);
  const double fitted = view.ClientAreaCamera().SceneScale;
  view.Zoom(2);
  EXPECT_FLOAT_EQ(static_cast<float>(view.ClientAreaCamera().SceneScale), static_cast<float>(2 * fitted));
  view.Zoom_Groesser();
  view.Zoom_Kleiner();
  EXPECT_EQ(HistoryCount(), 4);
  EXPECT_FLOAT_EQ(static_cast<float>(view.ClientAreaCamera().SceneScale), static_cast<float>(2 * fitted));
  view.Zoom_Vorher();  // back to before Zoom_Kleiner
  EXPECT_FLOAT_EQ(static_cast<float>(view.ClientAreaCamera().SceneScale), static_cast<float>(2.5 * fitted));
  EXPECT_EQ(HistoryCount(), 3);
}

TEST_F(ViewFixture, StandardViewsTurnTheDrawingAsNamed) {
  struct Case {
    TViewDirection direction;
    TPoint3D x, y, z;  // where the drawing's axes end up (screen right = x, up = y, towards the eye = z)
  };
  const Case cases[] = {
      {TViewDirection::vdTop, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {TViewDirection::vdFront, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {TViewDirection::vdBack, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {TViewDirection::vdLeft, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {TViewDirection::vdRight, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {TViewDirection::vdBottom, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
  };
  int zoomAll = 0;
  view.OnZoomAllesBtnClick = [&zoomAll] { ++zoomAll; };
  for (const Case& c : cases) {
    view.Ansicht(c.direction);
    const foundation::Matrix m = view.GetCurrentOCS();
    ExpectPointNear(foundation::TransformPoint({1, 0, 0}, m), c.x, 1e-12);
    ExpectPointNear(foundation::TransformPoint({0, 1, 0}, m), c.y, 1e-12);
    ExpectPointNear(foundation::TransformPoint({0, 0, 1}, m), c.z, 1e-12);
    EXPECT_TRUE(view.CurrentOCS() == m);
  }
  EXPECT_EQ(zoomAll, 6);
  EXPECT_EQ(HistoryCount(), 6);
  view.RotateAxis(TArtRotation::rotZ, 30);
  view.Reset_Matrix();
  EXPECT_TRUE(view.GetCurrentOCS() == foundation::IdentityMatrix);
}

TEST_F(ViewFixture, PansSoThatThePointUnderTheCursorFollowsIt) {
  view.Zoom_Alles();
  const TPoint3D grabbed{100, 50, 0};
  const TPoint start = view.CAD_to_Screen(grabbed, nullptr);  // (210, 295)
  ExpectPixel(start, 210, 295);
  view.SetViewStatus(TViewStatus::vsPan);
  int moves = 0;
  view.OnMouseMove = [&moves](int, int) { ++moves; };
  view.Mouse_Move(start.X, start.Y);  // records the start only
  EXPECT_TRUE(view.ClientAreaCamera().Position == TPoint3D(200, 100, 1000));
  view.Mouse_Move(start.X + 38, start.Y - 19);
  ExpectPixel(view.CAD_to_Screen(grabbed, nullptr), start.X + 38, start.Y - 19);
  // 38 px right and 19 px up at 1.9 px per unit move the eye 20 units left and 10 down.
  ExpectPointNear(view.ClientAreaCamera().Position, {180, 90, 1000}, 1e-9);
  EXPECT_EQ(moves, 0);
  view.SetViewStatus(TViewStatus::vsNothing);
  view.Mouse_Move(1, 1);
  EXPECT_EQ(moves, 1);
}

TEST_F(ViewFixture, MapsTheViewOntoItsScrollBars) {
  view.Zoom_Alles();
  view.ReSet_ScrollParams();
  // The box spans 20..780 px, beyond the middle 80 % (80..720): the bar shows, centred at
  // 1000 * (400 - 20) / 760 = 500.
  EXPECT_TRUE(view.ScrollUnten().Visible);
  EXPECT_EQ(view.ScrollUnten().Position, 500);
  view.Zoom(0.5);  // 380 x 190 px about the centre: 210..590 and 105..295, inside both middles
  EXPECT_FALSE(view.ScrollUnten().Visible);
  EXPECT_FALSE(view.ScrollRechts().Visible);
  view.Zoom(4);               // 1520 px wide: -360..1160; the centre 400 sits at 1000 * 760 / 1520 = 500
  view.Move(76 / 3.8, 0, 0);  // 20 units right: the picture moves 76 px left, -436..1084
  EXPECT_TRUE(view.ScrollUnten().Visible);
  view.ReSet_ScrollParams();
  EXPECT_EQ(view.ScrollUnten().Position, 1000 - static_cast<int>(1000.0 / 1520 * (1084 - 400)));
  // One full sweep of the horizontal bar moves the eye once across the drawing's width.
  int pos = view.ScrollUnten().Position + 1000;
  const double x0 = view.ClientAreaCamera().Position.x;
  view.ScrollBars_Scroll(view.ScrollUnten(), TScrollCode::scTrack, pos);
  EXPECT_NEAR(view.ClientAreaCamera().Position.x - x0, 400, 1e-3);
}

TEST_F(ViewFixture, LeavesABarWithoutPictureWhereItIs) {
  // Without the bar mapping no corner is measured: the extremes stay at +-2147483647 and a bar
  // still shown keeps its position instead of taking an overflowed one.
  view.SetScrollsVisible(false);
  view.ScrollUnten().Visible = true;
  view.ScrollRechts().Visible = true;
  view.ReSet_ScrollParams();
  EXPECT_EQ(view.ScrollUnten().Position, 500);
  EXPECT_EQ(view.ScrollRechts().Position, 500);
}

TEST_F(ViewFixture, FindsThePointUnderAPixelOnAPlane) {
  view.Zoom_Alles();
  // Window pixel (400, 200) is the view centre, the drawing point (200, 100) on z = 0; 19 px
  // further right at 1.9 px per unit is 10 units further.
  ExpectPointNear(view.Screen_to_CAD3D(TPoint{419, 200}, {0, 0, 0}, {0, 0, 1}), {210, 100, 0}, 1e-3);
  ExpectPointNear(view.Screen_to_CAD3D(TPoint{419, 200}, nullptr), {210, 100, 1000}, 1e-3);
  // The front view turns the drawing's y into the screen: the plane y = 0 of the drawing now
  // faces the eye and a pixel finds x and z on it.
  view.Ansicht(TViewDirection::vdFront);
  const TPoint3D p = view.Screen_to_CAD3D(TPoint{419, 219}, {0, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(p.y, 0, 1e-3);
}

TEST_F(ViewFixture, UndoesTheLastViewChangeOnceWhenAProjectionFails) {
  view.Zoom_Alles();
  const double before = view.ClientAreaCamera().SceneScale;
  view.Zoom(2);
  view.ClientAreaCamera().CameraStyle = TGLCameraStyle::csPerspective;
  // Behind the eye (at z 1000) nothing projects: the pixel is (0, 0) and the last zoom is undone,
  // which brings back the parallel camera of that moment.
  ExpectPixel(view.CAD_to_Screen({0, 0, 5000}, nullptr), 0, 0);
  EXPECT_EQ(view.ProjectionFailures(), 1);
  EXPECT_EQ(view.ClientAreaCamera().SceneScale, static_cast<float>(before));
  EXPECT_EQ(view.ClientAreaCamera().CameraStyle, TGLCameraStyle::csOrthogonal);
  EXPECT_EQ(HistoryCount(), 1);
  // Failures in a row undo only once: the history is not emptied point by point.
  view.Zoom(2);
  view.Zoom(2);  // history 3; the scroll-bar mapping projected well, which ends a run
  view.ClientAreaCamera().CameraStyle = TGLCameraStyle::csPerspective;
  ExpectPixel(view.CAD_to_Screen({0, 0, 5000}, nullptr), 0, 0);
  EXPECT_EQ(HistoryCount(), 2);
  view.ClientAreaCamera().CameraStyle = TGLCameraStyle::csPerspective;
  ExpectPixel(view.CAD_to_Screen({0, 0, 6000}, nullptr), 0, 0);
  EXPECT_EQ(HistoryCount(), 2);
  ExpectPixel(view.CAD_to_Screen({200, 100, 0}, nullptr), 400, 200);  // the eye's axis; ends the run
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ExpectPixel(view.CAD_to_Screen({nan, 0, 0}, nullptr), 0, 0);
  EXPECT_EQ(view.ProjectionFailures(), 4);
  EXPECT_EQ(HistoryCount(), 1);
}
