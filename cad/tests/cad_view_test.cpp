#include "cad/cad_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cad/scene_recorder.h"

namespace cad {
namespace {

using B = TCADViewButton;

// The lefts of the visible buttons in table order; -1 for a hidden one.
std::vector<int> Lefts(const TCAD_View& aView) {
  std::vector<int> lefts;
  for (int i = 0; i < cCADViewButtonCount; ++i) {
    const TCADViewButtonState& b = aView.Button(static_cast<B>(i));
    lefts.push_back(b.Visible ? b.Left : -1);
  }
  return lefts;
}

TEST(TCAD_View, AHintSplitsIntoItsShortAndItsLongText) {
  struct TCase {
    const char* Hint;
    const char* Short;
    const char* Long;
  };
  for (const TCase& c :
       {TCase{"Pan|Verschiebung des Anzeigebereiches", "Pan", "Verschiebung des Anzeigebereiches"},
        TCase{"Zoom Original", "Zoom Original", "Zoom Original"}, TCase{"a|b|c", "a", "b|c"},
        TCase{"|long", "", "long"}, TCase{"", "", ""}}) {
    EXPECT_EQ(GetShortHint(c.Hint), c.Short) << c.Hint;
    EXPECT_EQ(GetLongHint(c.Hint), c.Long) << c.Hint;
  }
}

TEST(TCAD_View, LaysOutTheVisibleButtonsAndTheHorizontalBar) {
  // A visible button sits 15 pixels right of the one before; the bar keeps 19 pixels for each
  // visible button and one more: 29 = 1 + 4 + 8 + 16 shows four, bar at (4 + 1) x 19 = 95.
  struct TCase {
    int Value;
    bool Scrolls;
    bool BottomVisible;
    std::vector<int> Lefts;
    int BarLeft;
  };
  const std::vector<TCase> cases = {
      {29, false, true, {0, -1, 15, 30, 45, -1, -1, -1, -1}, 95},
      {0, false, false, {-1, -1, -1, -1, -1, -1, -1, -1, -1}, 19},
      {0, true, true, {-1, -1, -1, -1, -1, -1, -1, -1, -1}, 19},
      {511, false, true, {0, 15, 30, 45, 60, 75, 90, 105, 120}, 190},
      {257, false, true, {0, -1, -1, -1, -1, -1, -1, -1, 15}, 57},
  };
  for (const TCase& c : cases) {
    TCAD_View view;
    view.SetScrollsVisible(c.Scrolls);
    view.SetVisibleZoomButtons(c.Value);
    EXPECT_EQ(view.BottomPanelVisible(), c.BottomVisible) << c.Value;
    EXPECT_EQ(Lefts(view), c.Lefts) << c.Value;
    EXPECT_EQ(view.HorzScrollBarLeft(), c.BarLeft) << c.Value;
    EXPECT_EQ(view.VisibleZoomButtons(), c.Value);
  }
}

TEST(TCAD_View, ResizeGivesTheViewerWhatTheBarsLeave) {
  // 400 x 300 panel, bars 17 pixels: with scroll bars the viewer is 383 x 283; without them and
  // without buttons it takes the whole panel; buttons alone keep the bottom panel (283 high).
  // The horizontal bar is 400 - 17 - its left wide: with 29 buttons 400 - 17 - 95 = 288.
  struct TCase {
    bool Scrolls;
    int Buttons;
    int Width, Height, BarWidth;
  };
  for (const TCase& c :
       std::vector<TCase>{{true, 29, 383, 283, 288}, {false, 0, 400, 300, 364}, {false, 29, 400, 283, 288}}) {
    TCAD_View view;
    view.SetScrollsVisible(c.Scrolls);
    view.SetVisibleZoomButtons(c.Buttons);
    view.Resize(400, 300);
    EXPECT_EQ(view.ViewerWidth(), c.Width);
    EXPECT_EQ(view.ViewerHeight(), c.Height);
    EXPECT_EQ(view.HorzScrollBarWidth(), c.BarWidth);
  }
}

TEST(TCAD_View, ButtonClicksFireTheirEventsAndRememberTheViewWhereTheyChangeIt) {
  struct TCase {
    B Button;
    std::string Event;
    bool History;
    bool Cancel;
    bool Toggles;
  };
  const std::vector<TCase> cases = {
      {B::ZoomAllesSBtn, "Alles", false, false, false},
      {B::ZoomVorherSBtn, "Vorher", false, false, false},
      {B::ZoomFensterSBtn, "Fenster", true, true, true},
      {B::ZoomGroesserSBtn, "Groesser", false, false, false},
      {B::ZoomKleinerSBtn, "Kleiner", false, false, false},
      {B::PanSBtn, "Pan", true, true, true},
      {B::RotateSBtn, "Rotate", true, true, true},
      {B::OriginSBtn, "Origin", true, false, false},
      {B::SpecialSBtn, "Special", false, false, false},
  };
  for (const TCase& c : cases) {
    TCAD_View view;
    std::vector<std::string> fired;
    const auto record = [&fired](const char* aName) {
      return [&fired, aName](void*) { fired.push_back(aName); };
    };
    view.OnZoomAllesBtnClick = [&fired] { fired.push_back("Alles"); };
    view.OnCancelZoom = [&fired] { fired.push_back("Cancel"); };
    view.OnZoomVorherBtnClick = record("Vorher");
    view.OnZoomFensterClick = record("Fenster");
    view.OnZoomGroesserBtnClick = record("Groesser");
    view.OnZoomKleinerBtnClick = record("Kleiner");
    view.OnPanClick = record("Pan");
    view.OnRotateClick = record("Rotate");
    view.OnZoomOriginBtnClick = record("Origin");
    view.OnZoomSpecialBtnClick = record("Special");
    view.ClickButton(c.Button);
    const std::vector<std::string> expected =
        c.Cancel ? std::vector<std::string>{"Cancel", c.Event} : std::vector<std::string>{c.Event};
    EXPECT_EQ(fired, expected) << c.Event;
    EXPECT_EQ(view.ClientAreaCamera().Viewmemory().Count(), c.History ? 1 : 0) << c.Event;
    EXPECT_EQ(view.Button(c.Button).Down, c.Toggles) << c.Event;
    view.ClickButton(c.Button);
    EXPECT_FALSE(view.Button(c.Button).Down) << c.Event;
  }
}

TEST(TCAD_View, NestedUpdatesInvalidateOnceAtTheOutermostEnd) {
  TCAD_View view;
  const int before = view.InvalidateCount();
  view.BeginUpdate();
  view.BeginUpdate();
  view.Paint();
  view.EndUpdate();
  EXPECT_TRUE(view.IsUpdating());
  EXPECT_EQ(view.InvalidateCount(), before);
  view.EndUpdate();
  EXPECT_FALSE(view.IsUpdating());
  EXPECT_EQ(view.InvalidateCount(), before + 1);
  view.Paint();
  EXPECT_EQ(view.InvalidateCount(), before + 2);
}

TEST(TCAD_View, TryLockFailsWhileAnyThreadHoldsTheLockAndLockIsRecursive) {
  TCAD_View view;
  ASSERT_TRUE(view.TryLock());
  EXPECT_FALSE(view.TryLock());  // the holder itself
  view.Lock();                   // recursive
  EXPECT_EQ(view.LockCount(), 2);
  bool otherGot = true;
  std::thread([&] { otherGot = view.TryLock(); }).join();
  EXPECT_FALSE(otherGot);
  view.UnLock();
  view.UnLock();
  EXPECT_EQ(view.LockCount(), 0);
  std::thread([&] {
    otherGot = view.TryLock();
    if (otherGot) view.UnLock();
  }).join();
  EXPECT_TRUE(otherGot);
}

TEST(TCAD_View, TryLockFailsWhileAThreadWaitsForTheLock) {
  TCAD_View view;
  view.Lock();
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    view.Lock();
    view.UnLock();
    done = true;
  });
  while (view.LockCount() < 2) std::this_thread::yield();
  EXPECT_FALSE(done.load());
  view.UnLock();
  waiter.join();
  EXPECT_TRUE(done.load());
  EXPECT_EQ(view.LockCount(), 0);
  ASSERT_TRUE(view.TryLock());
  view.UnLock();
}

TEST(TCAD_View, OnlyTheStopDrawingMessageSetsTheStopDrawingEvent) {
  ResetStopDrawingEvent();
  TCAD_View view;
  EXPECT_FALSE(view.WndProc(TCADEngineMessage::TK_ABORTFANG));
  EXPECT_FALSE(IsStopDrawingEventSet());
  EXPECT_TRUE(view.WndProc(TCADEngineMessage::TK_StopDrawing));
  EXPECT_TRUE(IsStopDrawingEventSet());
  // Manual reset: a second view's messages leave it set.
  TCAD_View other;
  other.WndProc(TCADEngineMessage::TK_DRAW);
  EXPECT_TRUE(IsStopDrawingEventSet());
  ResetStopDrawingEvent();
}

TEST(TCAD_View, RootRenderDrawsOverlaysWithoutDepthTestAndLightingAndRestoresTheMatrix) {
  TCAD_View view;
  TGLRecordingRenderer gl;
  std::vector<std::string> order;
  view.OnBeforeRender = [&](TRenderContextInfo&, bool, bool) { order.push_back("before"); };
  view.OnRender = [&](TRenderContextInfo& rci, bool, bool) {
    order.push_back("render");
    rci.Renderer->Enable(TGLCapability::Lighting);
  };
  view.OnAfterRender = [&](TRenderContextInfo& rci, bool, bool) {
    order.push_back("after");
    rci.Renderer->Begin(TGLPrimitive::Lines);
  };
  TRenderContextInfo rci{&gl, 10, 10};
  view.RootRender(rci, true, true);
  EXPECT_EQ(order, (std::vector<std::string>{"before", "render", "after"}));
  EXPECT_EQ(gl.Calls(),
            (std::vector<std::string>{"PushMatrix", "Enable Lighting", "Disable DepthTest",
                                      "Disable Lighting", "Begin Lines", "Enable DepthTest", "PopMatrix"}));
  // The root object of the view hands its rendering to the hook.
  order.clear();
  view.RootGLObject().Render(rci, {});
  EXPECT_EQ(order, (std::vector<std::string>{"before", "render", "after"}));
}

TEST(TCAD_View, RootRenderPopsTheMatrixWhenTheDocumentThrows) {
  TCAD_View view;
  TGLRecordingRenderer gl;
  view.OnRender = [](TRenderContextInfo&, bool, bool) { throw std::runtime_error("entity failed"); };
  TRenderContextInfo rci{&gl, 10, 10};
  EXPECT_THROW(view.RootRender(rci, true, true), std::runtime_error);
  EXPECT_EQ(gl.Calls(), (std::vector<std::string>{"PushMatrix", "PopMatrix"}));
}

TEST(TCAD_View, MouseMovesReachTheDocumentWithSenderAndKeysUnlessThePanTakesThem) {
  TCAD_View view;
  std::vector<std::string> moves;
  view.OnMouseMove = [&](void* Sender, TCADShiftState Shift, int X, int Y) {
    EXPECT_EQ(Sender, &view);
    moves.push_back(std::to_string(X) + "," + std::to_string(Y) + (Shift.Ctrl ? " ctrl" : ""));
  };
  TCADShiftState ctrl;
  ctrl.Ctrl = true;
  view.Mouse_Move(ctrl, 3, 4);
  view.SetViewStatus(TViewStatus::vsPan);
  view.Mouse_Move({}, 5, 6);
  EXPECT_EQ(moves, (std::vector<std::string>{"3,4 ctrl"}));
  EXPECT_EQ(view.LastMousePos().X, 5);
}

TEST(TCAD_View, MeasuresTheViewerInDevicePixelsAndZoomsInOnResize) {
  // A 400 x 300 panel without bars on a screen of ratio 2: the viewer is 800 x 600 device pixels,
  // already so when OnResize fires. A ratio of 1.5 gives 600 x 450; no ratio (0, NaN) counts as 1.
  struct TCase {
    double Ratio;
    int Width, Height;
  };
  for (const TCase& c : std::vector<TCase>{{2, 800, 600}, {1.5, 600, 450}, {0, 400, 300}, {NAN, 400, 300}}) {
    TCAD_View view;
    view.SetScrollsVisible(false);
    view.SetVisibleZoomButtons(0);
    view.SetDevicePixelRatio(c.Ratio);
    std::vector<int> seen;
    view.OnResize = [&](void* Sender) {
      EXPECT_EQ(Sender, &view);
      seen = {view.ViewerWidth(), view.ViewerHeight()};
    };
    view.Resize(400, 300);
    EXPECT_EQ(seen, (std::vector<int>{c.Width, c.Height})) << c.Ratio;
  }
}

TEST(TCAD_View, MapsWidgetPixelsToDevicePixelsAndBack) {
  // Ratio 2: the widget pixel (10.4, 20.5) is the device pixel (20.8, 41) -> (21, 41); the device
  // pixel (21, 41) is placed at the widget pixel (10.5, 20.5) -> (10, 20) (half to even).
  TCAD_View view;
  view.SetDevicePixelRatio(2);
  const auto xy = [](foundation::TPoint p) { return std::vector<int>{p.X, p.Y}; };
  EXPECT_EQ(xy(view.WidgetToViewer(10.4, 20.5)), (std::vector<int>{21, 41}));
  EXPECT_EQ(xy(view.ViewerToWidget({21, 41})), (std::vector<int>{10, 20}));
  EXPECT_EQ(xy(view.ViewerToWidget({300, 200})), (std::vector<int>{150, 100}));
}

TEST(TCAD_View, HandsTheWheelToItsOwnerAndZoomsByItsStepOnlyWhenTheOwnerLeavesIt) {
  TCAD_View view;
  view.SetViewerSize(100, 100);
  const double start = view.ClientAreaCamera().SceneScale;
  std::vector<std::string> wheels;
  bool handle = true;
  view.OnMouseWheel = [&](void*, TCADShiftState, int aDelta, int aX, int aY, bool& aHandled) {
    wheels.push_back(std::to_string(aDelta) + " at " + std::to_string(aX) + "," + std::to_string(aY));
    aHandled = handle;
  };
  view.Mouse_Wheel({}, 120, 30, 40);
  EXPECT_EQ(view.ClientAreaCamera().SceneScale, start);  // the owner zoomed (or not) itself
  handle = false;
  view.Mouse_Wheel({}, -120, 1, 2);
  // Left to the view: one step of 1.25 out.
  EXPECT_FLOAT_EQ(static_cast<float>(view.ClientAreaCamera().SceneScale), static_cast<float>(start / 1.25));
  EXPECT_EQ(wheels, (std::vector<std::string>{"120 at 30,40", "-120 at 1,2"}));
}

TEST(TCAD_View, CameraFocallengthReachesTheCamera) {
  TCAD_View view;
  EXPECT_EQ(view.CameraFocallength(), 100.0);
  view.SetCameraFocallength(50.0);
  EXPECT_EQ(view.CameraFocallength(), 50.0);
  EXPECT_EQ(view.ClientAreaCamera().FocalLength, 50.0);
}

}  // namespace
}  // namespace cad
