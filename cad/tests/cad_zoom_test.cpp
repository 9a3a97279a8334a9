#include "cad/cad_zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/tests/cad_tools_fake.h"

namespace cad::tools_test {
namespace {

using TCursorState = TMouseInteraction::TCursorState;

constexpr double cDeg = std::numbers::pi / 180.0;

TEST(TCAD_Zoom, StartsWithTheDocumentedDefaults) {
  TToolHost host;
  TCAD_Zoom zoom(host);
  EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_FALSE(zoom.ZoomDetailAvailable());
  EXPECT_EQ(zoom.Brennweite(), 100);
  EXPECT_EQ(zoom.RotateNewAngleMod(), 1.5);
  EXPECT_EQ(zoom.RotateNewMinAngle1(), 0);
  EXPECT_EQ(zoom.RotateNewMaxAngle1(), 90);
  EXPECT_EQ(zoom.RotateNewMinAngle2(), -90);
  EXPECT_EQ(zoom.RotateNewMaxAngle2(), 90);
  EXPECT_EQ(zoom.FangRectWidth(), 10);
  const TMouseInteraction& m = zoom.MouseInteraction();
  EXPECT_EQ(m.CurrentState(), TCursorState::csNone);
  EXPECT_TRUE(m.UpdateCursors.empty());
  EXPECT_TRUE(m.BindActions.empty());
  EXPECT_EQ(m.ShowAxes, TMouseInteraction::TShowAxesOptions{TMouseInteraction::TShowAxes::saRotate});
  EXPECT_EQ(m.RotationMode, TRotateNewMode::rmXandY);
  EXPECT_EQ(m.PanMouseButton, TCADMouseButton::mbMiddle);
  EXPECT_EQ(m.RotationMouseButton, TCADMouseButton::mbRight);
}

TEST(ZoomWindowFit, TakesTheSmallerFitAndTheRoundedCentre) {
  struct Case {
    TPoint3D a, b;
    double factor;
    int cx, cy;
  };
  const Case cases[] = {
      // 100 x 100 in 400 x 300: 400 / 100 = 4, but 300 < 100 * 4, so 300 / 100 = 3.
      {{100, 50, 0}, {200, 150, 0}, 3.0, 150, 100},
      {{200, 150, 0}, {100, 50, 0}, 3.0, 150, 100},  // corners in any order
      // 200 x 50: 400 / 200 = 2 and 300 >= 50 * 2.
      {{0, 0, 0}, {200, 50, 0}, 2.0, 100, 25},
      // 101 x 10: 400 / 101; centre 50.5 + 10 = 60.5 rounds to the even 60.
      {{10, 10, 0}, {111, 20, 0}, 400.0 / 101.0, 60, 15},
      // Corners rounded first: 10.4 -> 10, 110.6 -> 111.
      {{10.4, 10, 0}, {110.6, 20, 0}, 400.0 / 101.0, 60, 15},
  };
  for (const Case& c : cases) {
    const TZoomWindowFit fit = ZoomWindowFit(c.a, c.b, 400, 300);
    EXPECT_NEAR(fit.Factor, c.factor, 1e-12);
    EXPECT_EQ(fit.Centre.X, c.cx);
    EXPECT_EQ(fit.Centre.Y, c.cy);
  }
}

TEST(SelectionZoomMargin, FollowsTheFocalLengthFormula) {
  // ln 100 = 4.605170; x 0.154 = 0.709196; - 0.1 = 0.609196; 1 / that = 1.641507.
  EXPECT_NEAR(SelectionZoomMargin(100), 1.641507, 1e-6);
  // ln 50 = 3.912023; x 0.154 = 0.602452; - 0.1 = 0.502452; 1 / that = 1.990241.
  EXPECT_NEAR(SelectionZoomMargin(50), 1.990241, 1e-6);
  // 0 and 1 have no positive denominator: no margin rather than a collapsed or inverted box.
  EXPECT_EQ(SelectionZoomMargin(0), 1.0);
  EXPECT_EQ(SelectionZoomMargin(1), 1.0);
}

TEST(ClampLimitedStep, KeepsTheAccumulatedAngleInItsRange) {
  struct Case {
    double wanted, current, min, max, step;
  };
  const Case cases[] = {
      {6, 0, -60, 30, 6},        // inside
      {60, 0, -60, 30, 30},      // stops at the upper limit
      {-120, 30, -60, 30, -90},  // stops at the lower limit
      {5, 30, -60, 30, 0},       // already at the limit
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ClampLimitedStep(c.wanted, c.current, c.min, c.max), c.step);
}

TEST_F(ToolFixture, WindowZoomShowsTheWindowAcrossTheView) {
  fang.SetSearchType(TCADSearch_Type::ftObject);
  zoom.ZoomFenster_Start();
  EXPECT_TRUE(host.FZoomFensterDown);
  EXPECT_EQ(host.FSaves, 1);
  EXPECT_EQ(fang.SearchType(), TCADSearch_Type::ftNone);
  EXPECT_TRUE(zoom.HandleMouseDown(TCADMouseButton::mbLeft, {}, 100, 50));
  EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsWindow_TO);
  zoom.HandleMouseUp(TCADMouseButton::mbLeft, {}, 100, 50);  // a click without drag keeps the window
  EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsWindow_TO);
  EXPECT_TRUE(zoom.HandleMouseMove({}, 150, 90));
  EXPECT_TRUE(zoom.ZoomRect().Dragging());
  EXPECT_TRUE(zoom.HandleMouseDown(TCADMouseButton::mbLeft, {}, 200, 150));

  // Factor 3 (see ZoomWindowFit); centre (150, 100) is drawing ((150 - 200) / 4, (150 - 100) / 4)
  // = (-12.5, 12.5) and moves to the camera axis.
  const TCADCamera& camera = host.FView.ClientAreaCamera();
  EXPECT_NEAR(camera.SceneScale, 3.0, 1e-6);
  EXPECT_NEAR(camera.Position.x, -12.5, 1e-9);
  EXPECT_NEAR(camera.Position.y, 12.5, 1e-9);
  // The window's corner (100, 50), drawing (-25, 25), now lies 12.5 * 12 px from the centre:
  // x 200 - 150 = 50 and, the height being the tighter fit, on the top edge.
  const TPoint corner = host.FView.CAD_to_Screen({-25, 25, 0}, nullptr);
  EXPECT_EQ(corner.X, 50);
  EXPECT_EQ(corner.Y, 0);
  EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_FALSE(host.FZoomFensterDown);
  EXPECT_FALSE(zoom.ZoomRect().Dragging());
  EXPECT_EQ(host.FRestores, 1);
  EXPECT_EQ(host.FContinues, 1);
}

TEST_F(ToolFixture, ZoomToAPixelRangeIsTheSameWindowZoom) {
  zoom.Zoom_Bereich(100, 200, 50, 150);
  EXPECT_NEAR(host.FView.ClientAreaCamera().SceneScale, 3.0, 1e-6);
  EXPECT_NEAR(host.FView.ClientAreaCamera().Position.x, -12.5, 1e-9);
}

TEST_F(ToolFixture, PerspectiveWindowZoomMovesByTheGroundPlaneOffset) {
  TCADCamera& camera = host.FView.ClientAreaCamera();
  camera.CameraStyle = TGLCameraStyle::csPerspective;
  camera.FocalLength = 50;
  zoom.Zoom_Bereich(100, 200, 50, 150);
  // At the plane z = 0, 1000 units ahead, 400 px show 1000 * 50 / (50 * 1) = 1000 units: 2.5 per
  // pixel. The window centre (150, 100) lies 50 px left of and above the middle: (-125, 125).
  EXPECT_NEAR(camera.Position.x, -125.0, 1e-6);
  EXPECT_NEAR(camera.Position.y, 125.0, 1e-6);
  EXPECT_NEAR(camera.SceneScale, 3.0, 1e-9);
}

TEST_F(ToolFixture, WindowOnOneLineOnlyEndsWindowMode) {
  struct Case {
    TPoint3D first, second;
  };
  const Case cases[] = {
      {{100, 50, 0}, {100, 150, 0}},  // same x
      {{100, 50, 0}, {200, 50, 0}},   // same y
      // Different, yet the same pixel column once rounded: no division by a zero width.
      {{10.2, 50, 0}, {10.4, 150, 0}},
      // Both collapse: 400 / 0 would make the scene scale infinite.
      {{10.2, 10.2, 0}, {10.4, 10.4, 0}},
  };
  for (const Case& c : cases) {
    zoom.ZoomFenster_Start();
    zoom.ZoomFenster_Point(c.first);
    zoom.ZoomFenster_Point(c.second);
    EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsNothing);
    EXPECT_EQ(host.FView.ClientAreaCamera().SceneScale, 1.0) << c.first.x;
    EXPECT_EQ(host.FView.ClientAreaCamera().Position.x, 0.0) << c.first.x;
  }
}

// The anchor picture's bindings: pan on the left button, limited rotation on the right one,
// -60..30 degrees about X and -360..360 about Z, speed 1.
struct AnchorBindings : ToolFixture {
  AnchorBindings() {
    zoom.MouseInteraction().EnablePan(TCADMouseButton::mbLeft);
    zoom.MouseInteraction().EnableRotateXZ(-60, 30, -360, 360, 1.0, TCADMouseButton::mbRight);
  }
  const foundation::Matrix& Root() { return host.FView.RootGLObject().LocalMatrix(); }
};

TEST_F(AnchorBindings, RightButtonRotatesLimitedAndReleaseEndsIt) {
  EXPECT_TRUE(zoom.HandleMouseDown(TCADMouseButton::mbRight, {}, 200, 150));
  EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsRotateNew);
  EXPECT_EQ(zoom.MouseInteraction().CurrentState(), TCursorState::csRotateLimited);
  EXPECT_EQ(host.FCursor, TCADCursor::crHandPoint);
  EXPECT_TRUE(host.FAxes);

  // 10 px up: 1.0 x 0.6 x 10 = 6 degrees about X. The drawing's y axis turns towards +z:
  // (0, cos 6°, sin 6°) = (0, 0.994522, 0.104528).
  EXPECT_TRUE(zoom.HandleMouseMove({}, 200, 140));
  EXPECT_DOUBLE_EQ(zoom.RotateNewCurrentAngle1(), 6.0);
  const TPoint3D y = foundation::TransformPoint({0, 1, 0}, Root());
  EXPECT_NEAR(y.x, 0.0, 1e-12);
  EXPECT_NEAR(y.y, std::cos(6 * cDeg), 1e-12);
  EXPECT_NEAR(y.z, std::sin(6 * cDeg), 1e-12);

  zoom.HandleMouseUp(TCADMouseButton::mbRight, {}, 200, 140);
  EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_EQ(zoom.MouseInteraction().CurrentState(), TCursorState::csNone);
  EXPECT_EQ(host.FCursor, TCADCursor::crDefault);
  EXPECT_FALSE(host.FAxes);
}

TEST_F(AnchorBindings, LimitedRotationNeverLeavesItsRange) {
  ASSERT_TRUE(zoom.HandleMouseDown(TCADMouseButton::mbRight, {}, 200, 150));
  struct Step {
    int y;
    double angle1;
  };
  // Each step: 0.6 degrees per pixel up, clamped to -60..30.
  const Step steps[] = {{140, 6}, {40, 30}, {0, 30}, {300, -60}, {290, -54}, {1000, -60}};
  for (const Step& s : steps) {
    zoom.HandleMouseMove({}, 200, s.y);
    EXPECT_NEAR(zoom.RotateNewCurrentAngle1(), s.angle1, 1e-12) << s.y;
  }
  // The root turned by the same net -60 degrees about X: y axis (0, cos -60°, sin -60°).
  const TPoint3D y = foundation::TransformPoint({0, 1, 0}, Root());
  EXPECT_NEAR(y.y, 0.5, 1e-12);
  EXPECT_NEAR(y.z, -std::sqrt(3.0) / 2, 1e-12);
  // Resetting the angles leaves the picture alone.
  zoom.RotateNew_ResetAngles();
  EXPECT_EQ(zoom.RotateNewCurrentAngle1(), 0.0);
  EXPECT_NEAR(foundation::TransformPoint({0, 1, 0}, Root()).y, 0.5, 1e-12);
}

// Both angles at once: 0.6 degrees per pixel about X for a move up and about Z for a move left, each
// clamped on its own (X to -60..30, Z to -360..360); a step that would pass a limit turns only up to
// it. From (200, 150):
//   (100, 140): X 0.6 * 10 = 6, Z 0.6 * 100 = 60;
//   (-500, 40): X 6 + 60 = 66 -> 30, Z 60 + 360 = 420 -> 360;
//   (-600, 0): X 30 + 24 -> 30, Z 360 + 60 -> 360 (both at their upper limits stay there);
//   (-500, 300): X 30 - 180 = -150 -> -60, Z 360 - 60 = 300;
//   (2000, 290): X -60 + 6 = -54, Z 300 - 1500 = -1200 -> -360.
TEST_F(AnchorBindings, ClampsBothAnglesOfTheLimitedRotationOnTheirOwn) {
  ASSERT_TRUE(zoom.HandleMouseDown(TCADMouseButton::mbRight, {}, 200, 150));
  struct Step {
    int x, y;
    double angleX, angleZ;
  };
  const Step steps[] = {{100, 140, 6, 60},
                        {-500, 40, 30, 360},
                        {-600, 0, 30, 360},
                        {-500, 300, -60, 300},
                        {2000, 290, -54, -360}};
  for (const Step& s : steps) {
    zoom.HandleMouseMove({}, s.x, s.y);
    EXPECT_NEAR(zoom.RotateNewCurrentAngle1(), s.angleX, 1e-12) << s.x << ", " << s.y;
    EXPECT_NEAR(zoom.RotateNewCurrentAngle2(), s.angleZ, 1e-12) << s.x << ", " << s.y;
  }
}

TEST_F(AnchorBindings, LeftDragPansTheViewUntilRelease) {
  EXPECT_TRUE(zoom.HandleMouseDown(TCADMouseButton::mbLeft, {}, 200, 150));
  EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsPanNew);
  EXPECT_EQ(zoom.MouseInteraction().CurrentState(), TCursorState::csPan);
  EXPECT_EQ(host.FCursor, TCADCursor::crSizeAll);
  // The view pans on its own mouse moves: 40 px right drags the drawing 10 units right.
  host.FView.Mouse_Move(200, 150);
  host.FView.Mouse_Move(240, 150);
  EXPECT_NEAR(host.FView.ClientAreaCamera().Position.x, -10.0, 1e-9);
  zoom.HandleMouseUp(TCADMouseButton::mbLeft, {}, 240, 150);
  EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsNothing);
  host.FView.Mouse_Move(280, 150);
  EXPECT_NEAR(host.FView.ClientAreaCamera().Position.x, -10.0, 1e-9);
}

TEST_F(AnchorBindings, MoveWithAllButtonsUpEndsADragReleasedElsewhere) {
  ASSERT_TRUE(zoom.HandleMouseDown(TCADMouseButton::mbRight, {}, 200, 150));
  host.FButtonsDown = false;
  EXPECT_FALSE(zoom.HandleMouseMove({}, 200, 100));
  EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_EQ(zoom.RotateNewCurrentAngle1(), 0.0);
}

TEST_F(ToolFixture, AxisLockedRotationKeepsTheAxisOfTheFirstMove) {
  zoom.MouseInteraction().EnablePanAndRotate();
  ASSERT_TRUE(zoom.HandleMouseDown(TCADMouseButton::mbRight, {}, 200, 150));
  EXPECT_EQ(zoom.MouseInteraction().CurrentState(), TCursorState::csRotateXorYPending);
  zoom.HandleMouseMove({}, 203, 160);  // mainly vertical: about X by 10 x 1.5 = 15 degrees
  EXPECT_EQ(zoom.RotateNewDirection(), TCAD_Zoom::TRotateNewDirection::rdX);
  EXPECT_EQ(zoom.MouseInteraction().CurrentState(), TCursorState::csRotateX);
  zoom.HandleMouseMove({}, 243, 160);  // sideways now: still X only, and dy = 0
  const TPoint3D y = foundation::TransformPoint({0, 1, 0}, host.FView.RootGLObject().LocalMatrix());
  EXPECT_NEAR(y.y, std::cos(15 * cDeg), 1e-12);
  EXPECT_NEAR(y.z, std::sin(15 * cDeg), 1e-12);
  const TPoint3D x = foundation::TransformPoint({1, 0, 0}, host.FView.RootGLObject().LocalMatrix());
  EXPECT_NEAR(x.x, 1.0, 1e-12);  // never turned about Y
}

TEST_F(ToolFixture, StickyRotationWaitsForTheNextPressUntilDeactivated) {
  zoom.SetRotateNewMode(TRotateNewMode::rmXorY);
  zoom.RotateNew_Activate(true);
  EXPECT_EQ(zoom.MouseInteraction().CurrentState(), TCursorState::csRotateXorYPending);
  for (int press = 0; press < 2; ++press) {
    ASSERT_TRUE(zoom.HandleMouseDown(TCADMouseButton::mbLeft, {}, 200, 150));
    EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsRotateNew);
    host.FButtonsDown = false;  // a sticky rotation does not end on a move without buttons
    EXPECT_TRUE(zoom.HandleMouseMove({}, 230, 150));
    EXPECT_EQ(zoom.MouseInteraction().CurrentState(), TCursorState::csRotateY);
    zoom.HandleMouseUp(TCADMouseButton::mbLeft, {}, 230, 150);
    EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsNothing);
    EXPECT_EQ(zoom.MouseInteraction().CurrentState(), TCursorState::csRotateXorYPending);
  }
  // Two presses, each 30 px sideways: about Y by 2 x 30 x 1.5 = 90 degrees; x turns to -z.
  const TPoint3D x = foundation::TransformPoint({1, 0, 0}, host.FView.RootGLObject().LocalMatrix());
  EXPECT_NEAR(x.x, 0.0, 1e-12);
  EXPECT_NEAR(x.z, -1.0, 1e-12);
  zoom.RotateNew_Deactivate();
  EXPECT_EQ(zoom.MouseInteraction().CurrentState(), TCursorState::csNone);
  EXPECT_FALSE(zoom.HandleMouseDown(TCADMouseButton::mbLeft, {}, 200, 150));
}

TEST_F(ToolFixture, ViewZoomsCancelAnOpenWindowFirst) {
  zoom.ZoomFenster_Start();
  zoom.ZoomFenster_Point({100, 50, 0});
  zoom.Zoom_Groesser();  // one zoom step: scene scale 1 x 1.25
  EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_EQ(host.FRestores, 1);
  EXPECT_FALSE(host.FZoomFensterDown);
  EXPECT_NEAR(host.FView.ClientAreaCamera().SceneScale, 1.25, 1e-6);
  zoom.Zoom_Kleiner();  // and back: 1.25 / 1.25
  EXPECT_NEAR(host.FView.ClientAreaCamera().SceneScale, 1.0, 1e-6);
  EXPECT_EQ(host.FRestores, 1);  // nothing open the second time
}

TEST_F(ToolFixture, StateChangesOfAStickyModeAreNotReported) {
  TMouseInteraction& m = zoom.MouseInteraction();
  std::vector<std::pair<TCursorState, TCursorState>> seen;
  m.OnCurrentStateChanged = [&](TCursorState a, TCursorState b) { seen.emplace_back(a, b); };
  m.RotationMode = TRotateNewMode::rmLimited;
  zoom.RotateNew_Activate(true);
  zoom.RotateNew_Stop();  // sticky: leaving the rotation for csNone stays quiet
  zoom.PanNew_Activate(false);
  zoom.PanNew_Stop();
  const std::vector<std::pair<TCursorState, TCursorState>> want = {
      {TCursorState::csNone, TCursorState::csRotateLimited},
      {TCursorState::csNone, TCursorState::csPan},
      {TCursorState::csPan, TCursorState::csNone},
  };
  EXPECT_EQ(seen, want);
}

TEST_F(ToolFixture, BindingsAddAndRemoveTheirCursorsAndActions) {
  TMouseInteraction& m = zoom.MouseInteraction();
  m.EnableRotateLimited({0, 0, 2}, {0, -3, 0}, -10, 10, -20, 20, 0.5, TCADMouseButton::mbMiddle);
  EXPECT_EQ(zoom.RotateNewAxis1(), TPoint3D(0, 0, 1));
  EXPECT_EQ(zoom.RotateNewAxis2(), TPoint3D(0, -1, 0));
  EXPECT_EQ(zoom.RotateNewAngleMod(), 0.5);
  EXPECT_EQ(zoom.RotateNewMode(), TRotateNewMode::rmLimited);
  EXPECT_EQ(m.UpdateCursors, TMouseInteraction::TUpdateCursors{TCursorState::csRotateLimited});
  m.EnablePan(TCADMouseButton::mbLeft);
  m.DisableRotate();
  EXPECT_EQ(m.UpdateCursors, TMouseInteraction::TUpdateCursors{TCursorState::csPan});
  EXPECT_EQ(m.BindActions, TMouseInteraction::TBindActions{TMouseInteraction::TButtonAction::baPan});
  m.DisablePan();
  EXPECT_TRUE(m.UpdateCursors.empty());
  EXPECT_TRUE(m.BindActions.empty());
}

TEST_F(ToolFixture, ClassicPanTakesTwoClicksAndRestoresTheCursor) {
  host.FCursor = TCADCursor::crSizeNS;
  zoom.Pan_Start();
  EXPECT_EQ(host.FCursor, TCADCursor::crHandPoint);
  EXPECT_TRUE(host.FPanDown);
  EXPECT_TRUE(zoom.HandleMouseDown(TCADMouseButton::mbLeft, {}, 200, 150));
  EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsPan_TO);
  EXPECT_TRUE(zoom.HandleMouseDown(TCADMouseButton::mbLeft, {}, 240, 150));
  EXPECT_EQ(zoom.ZoomStatus(), TCADZoom_Status::zsNothing);
  EXPECT_EQ(host.FCursor, TCADCursor::crSizeNS);
  EXPECT_FALSE(host.FPanDown);
  EXPECT_EQ(host.FSaves, 1);
  EXPECT_EQ(host.FRestores, 1);
}

// Construction -102 holds points at (0, 0) and (10, 10).
struct SelectionZoom : ToolFixture {
  SelectionZoom() {
    Entities(-102).Add({0, 0, 0});
    Entities(-102).Add({10, 10, 0});
  }
  TIntegerList List(std::int32_t aID) {
    TIntegerList l;
    l.NewItem(aID);
    return l;
  }
};

TEST_F(SelectionZoom, ZoomsToTheBoxWithTheFocalLengthMargin) {
  zoom.Zoom_Selected(List(-102), false);
  // Box 0..10 scaled by 1.641507 about (5, 5): half side 8.207535, so -3.207535..13.207535.
  // The height (300 px) is the tighter fit: the top edge 8.207535 above the centre maps to y = 0.
  const TCADCamera& camera = host.FView.ClientAreaCamera();
  EXPECT_NEAR(camera.Position.x, 5.0, 1e-5);
  EXPECT_NEAR(camera.Position.y, 5.0, 1e-5);
  const TPoint top = host.FView.CAD_to_Screen({5, 13.207535, 0}, nullptr);
  EXPECT_NEAR(top.Y, 0, 1);
  EXPECT_NEAR(top.X, 200, 1);
}

TEST_F(SelectionZoom, ZoomDetailSwitchAndEmptySelections) {
  const int before = host.FView.ClientAreaCamera().Viewmemory().Count();
  zoom.Zoom_Selected(List(-102), true);  // zoom detail off: nothing at all
  EXPECT_EQ(host.FView.ClientAreaCamera().Viewmemory().Count(), before);
  EXPECT_EQ(host.FView.ClientAreaCamera().Position.x, 0.0);
  // An object without entities at any depth falls back to zooming to everything (a history entry
  // of Zoom_Alles).
  TUniversalCADObject& empty = NewConstruction(-101);
  zoom.Zoom_Selected(List(empty.ID()), false);
  EXPECT_EQ(host.FView.ClientAreaCamera().Viewmemory().Count(), before + 1);
  EXPECT_EQ(host.FView.ClientAreaCamera().Position.x, 0.0);
  // Entities that are all hidden give no box either: zoom to everything, not to an empty box
  // whose corners stand at the integer range.
  Object(-102).SetVisible(false);
  zoom.Zoom_Selected(List(-102), false);
  EXPECT_EQ(host.FView.ClientAreaCamera().Viewmemory().Count(), before + 2);
  EXPECT_EQ(host.FView.ClientAreaCamera().Position.x, 0.0);
  EXPECT_EQ(host.FView.ClientAreaCamera().SceneScale, 1.0);
}

TEST_F(SelectionZoom, PanBringsASmallSelectionToTheCentre) {
  zoom.Pan_ToConstructions(List(-102));
  // Box centre (5, 5) at pixel (220, 130) moves to (200, 150): the camera moves by (5, 5).
  EXPECT_NEAR(host.FView.ClientAreaCamera().Position.x, 5.0, 1e-9);
  EXPECT_NEAR(host.FView.ClientAreaCamera().Position.y, 5.0, 1e-9);
  EXPECT_EQ(host.FView.ProjectionFailures(), 0);
}

TEST_F(SelectionZoom, PanToNothingLeavesTheViewAlone) {
  const int before = host.FView.ClientAreaCamera().Viewmemory().Count();
  zoom.Pan_ToConstructions(List(-4711));
  EXPECT_EQ(host.FView.ClientAreaCamera().Position.x, 0.0);
  EXPECT_EQ(host.FView.ClientAreaCamera().Viewmemory().Count(), before);
  EXPECT_EQ(host.FView.ProjectionFailures(), 0);
}

TEST_F(SelectionZoom, PickingWithZoomDetailZoomsToThePick) {
  zoom.SetZoomDetailAvailable(true);
  fang.SetSearchType(TCADSearch_Type::ftObject);
  ASSERT_TRUE(fang.HandleMouseDown(TCADMouseButton::mbLeft, {}, 240, 110));  // (10, 10)
  EXPECT_NEAR(host.FView.ClientAreaCamera().Position.x, 5.0, 1e-5);
}

}  // namespace
}  // namespace cad::tools_test
