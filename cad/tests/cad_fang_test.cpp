/*
 * Drives the snap and pick tool through simulated mouse input and checks the selection, the
 * snapped point, the marker drawing and the highlight colours. The tool talks to a fake host that
 * supplies view, snap mode and cursor and counts draws, beeps and aborts. In the flat view the
 * drawing origin sits at pixel (200, 150) with 4 pixels per unit and y running up, so pixel
 * expectations follow from drawing coordinates. One fixture sets up object picking with two
 * constructions, the other point mode with two neighbouring entities and a timer fired by hand.
 * Free functions for marker strokes and drag rounding are checked with plain tables of cases.
 */
#include "cad/cad_fang.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "cad/scene_recorder.h"
#include "cad/tests/cad_tools_fake.h"

namespace cad::tools_test {
namespace {

TEST(TCAD_Fang, StartsWithTheDocumentedDefaults) {
  TToolHost host;
  TCAD_Fang fang(host);
  EXPECT_EQ(fang.FangRectWidth(), 10);
  EXPECT_EQ(fang.FangStyle(), TCADFang_Style::fsRedAndGrey);
  EXPECT_EQ(fang.SearchType(), TCADSearch_Type::ftNone);
  EXPECT_EQ(fang.Fangstatus(), TCADFang_Status::fsNothing);
  EXPECT_TRUE(fang.DrawAfterSearchForConstruction());
  EXPECT_FALSE(fang.PunktGefangen());
  EXPECT_EQ(fang.SelectionColor, 1);
  EXPECT_EQ(fang.HighlightColor, 11);
  EXPECT_EQ(fang.NotSelectionColor, 9);
  EXPECT_EQ(fang.SelectionColorBlendIntensity, 128);
  // The interval is set from the start, but the timer stays off until a mouse move with object
  // snaps switched on enables it.
  EXPECT_EQ(fang.FangTimer().Interval(), 200);
  EXPECT_FALSE(fang.FangTimer().Enabled());
}

// Entity of construction -102 at drawing (10, 10): pixel (200 + 40, 150 - 40) = (240, 110).
// Entity of a second construction at (-20, 5): pixel (120, 130).
struct PickFixture : ToolFixture {
  // The identifier is read back from the new construction, so expectations refer to this variable
  // instead of a fixed number.
  std::int32_t second = 0;
  int selectedEvents = 0;
  // The event handler is installed last, so selectedEvents counts nothing that happens during the
  // set-up itself.
  PickFixture() {
    Entities(-102).Add({10, 10, 0});
    TUniversalCADObject& c = NewConstruction(-101);
    second = c.ID();
    static_cast<TPointEntityList&>(*c.Entities()).Add({-20, 5, 0});
    fang.SetSearchType(TCADSearch_Type::ftObject);
    fang.OnConstructionsSelected = [this](TCAD_Fang&) { ++selectedEvents; };
  }
  // Sends a left press without a release. The result tells whether the tool used the click; false
  // leaves it to others.
  bool Click(int x, int y, bool aCtrl = false) {
    TCADShiftState shift;
    shift.Ctrl = aCtrl;
    return fang.HandleMouseDown(TCADMouseButton::mbLeft, shift, x, y);
  }
};

// The steps form one sequence: each starts from the selection the step before left behind, so
// reordering or removing a row changes what the later rows must expect. The first click is 3 and 2
// pixels off its entity and still hits.
TEST_F(PickFixture, ClickPicksReplacesTogglesAndClears) {
  struct Step {
    int x, y;
    bool ctrl;
    bool handled;
    std::vector<std::int32_t> selection;  // -1 stands for the second construction
  };
  const Step steps[] = {
      {243, 112, false, true, {-102}},     // within the 10-pixel box of (240, 110)
      {120, 130, false, true, {-1}},       // without Ctrl the click replaces
      {240, 110, true, true, {-102, -1}},  // with Ctrl it adds the old selection back
      {121, 129, true, true, {-102}},      // and removes an already selected one
      {300, 20, false, false, {}},         // empty space: emptied, left to the zoom tool
  };
  // The table is written before the second identifier can be named as a constant, so -1 is
  // replaced by the real identifier in a copy of the row.
  for (const Step& s : steps) {
    std::vector<std::int32_t> want = s.selection;
    for (std::int32_t& id : want)
      if (id == -1) id = second;
    EXPECT_EQ(Click(s.x, s.y, s.ctrl), s.handled) << s.x << "," << s.y;
    // The order counts as well: after the Ctrl click the newly hit -102 comes first and the old
    // selection follows it.
    EXPECT_EQ(Selected(), want) << s.x << "," << s.y;
  }
  // Every click reports its selection; the emptying one also redraws.
  EXPECT_EQ(selectedEvents, 5);
  EXPECT_EQ(host.FDraws, 1);
}

// With the search type at ftNone a click exactly on an entity is neither handled nor selected. The
// right button is tried in the same state.
TEST_F(PickFixture, ClickDoesNothingUnlessPickingObjects) {
  fang.SetSearchType(TCADSearch_Type::ftNone);
  EXPECT_FALSE(Click(240, 110));
  EXPECT_TRUE(fang.SelectedConstr.empty());
  EXPECT_FALSE(fang.HandleMouseDown(TCADMouseButton::mbRight, {}, 240, 110));
}

// The click hits two constructions on pixel (240, 110), -102 and the anchor. The priority list
// holds the identifier of the group, not of the construction, and what remains is the construction
// belonging to that group. With visible moving on, this pick also hands the construction to the
// host and sets a drag origin.
TEST_F(PickFixture, PriorityGroupNarrowsTheSelectionAndStartsADrag) {
  // A second group whose construction lies on the same pixel as -102.
  TUniversalCADObject& group = *Object(-100).ChildList()->NewGroup("Anker");
  // A new group already contains a construction at index 0, so none has to be added here.
  TUniversalCADObject& anchor = *group.ChildList()->Get(0);
  static_cast<TPointEntityList&>(*anchor.Entities()).Add({10, 10, 0});
  fang.SelectionPrioryList.NewItem(group.ID());
  host.FVisibleMoving = true;
  host.FMovingRaster = 1000;  // raster steps of 1000 / 1000 = 1 unit
  // The drag origin is taken from the host's cursor position. It is one pixel right of the click,
  // which gives an x of 10.25 and so something for the raster to round away.
  host.FCursorPos = {241, 110};

  EXPECT_TRUE(Click(240, 110));
  EXPECT_EQ(Selected(), std::vector<std::int32_t>{anchor.ID()});
  EXPECT_EQ(selectedEvents, 1);
  EXPECT_EQ(host.FHidden, &anchor);
  // Cursor (241, 110) is drawing (41 / 4, 40 / 4) = (10.25, 10); on the 1-unit raster (10, 10).
  ASSERT_TRUE(host.FDragOrigin);
  EXPECT_DOUBLE_EQ(host.FDragOrigin->x, 10.0);
  EXPECT_DOUBLE_EQ(host.FDragOrigin->y, 10.0);
}

// An entry of 0 in the priority list does not narrow the pick: -102 stays selected although it
// belongs to no listed group. No drag begins either, even with visible moving on.
TEST_F(PickFixture, PriorityZeroOfTheAnchorPictureKeepsEveryPick) {
  fang.SelectionPrioryList.NewItem(0);
  host.FVisibleMoving = true;
  EXPECT_TRUE(Click(240, 110));
  EXPECT_EQ(Selected(), std::vector<std::int32_t>{-102});
  EXPECT_EQ(selectedEvents, 1);
  EXPECT_FALSE(host.FDragOrigin);
  EXPECT_GE(host.FInvalidations, 1);  // zoom detail is off: only repainted
}

// The point (118, 133) is 2 and 3 pixels from the second entity, inside the pick box. The hit goes
// to the caller's list, while the tool's own selection and the event count stay untouched. A null
// list is accepted when just the yes or no answer is wanted.
TEST_F(PickFixture, HoverTestChangesNothingButTheGivenList) {
  TIntegerList found;
  EXPECT_TRUE(fang.IsConstructionAtPoint(118, 133, &found));
  EXPECT_EQ(std::vector<std::int32_t>(found.begin(), found.end()), std::vector<std::int32_t>{second});
  EXPECT_FALSE(fang.IsConstructionAtPoint(0, 0, nullptr));
  EXPECT_TRUE(fang.SelectedConstr.empty());
  EXPECT_EQ(selectedEvents, 0);
}

// The window from (100, 100) to (260, 140) covers both entities, at (240, 110) and (120, 130). The
// construction picked beforehand is hit again, and with Ctrl held it stays in the result once. A
// single Ctrl click on it would have removed it.
TEST_F(PickFixture, WindowPickWithCtrlListsEachConstructionOnce) {
  ASSERT_TRUE(Click(240, 110));
  TCADShiftState ctrl;
  ctrl.Ctrl = true;
  fang.FangFenster_Start();
  EXPECT_TRUE(fang.HandleMouseDown(TCADMouseButton::mbLeft, ctrl, 100, 100));
  // The first press fixes one corner and the tool waits for the other; the second press searches
  // and ends the window mode.
  EXPECT_EQ(fang.Fangstatus(), TCADFang_Status::fsWindow_TO);
  EXPECT_TRUE(fang.HandleMouseDown(TCADMouseButton::mbLeft, ctrl, 260, 140));
  EXPECT_EQ(fang.Fangstatus(), TCADFang_Status::fsNothing);
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{-102, second}));
}

// Both corners have x = 100, so the window has no width. The mode still ends, but without a search
// and therefore without a selection event.
TEST_F(PickFixture, WindowWithCornersOnOneLineSearchesNothing) {
  fang.FangFenster_Start();
  fang.FangFenster_Point({100, 100, 0}, {});
  fang.FangFenster_Point({100, 140, 0}, {});
  EXPECT_EQ(fang.Fangstatus(), TCADFang_Status::fsNothing);
  EXPECT_EQ(selectedEvents, 0);
}

// The selection is emptied on the change to ftEntities. Setting the same type again is no change,
// so the entry put in by hand in between survives.
TEST_F(PickFixture, SearchTypeEntitiesEmptiesTheSelectionOnce) {
  ASSERT_TRUE(Click(240, 110));
  fang.SetSearchType(TCADSearch_Type::ftEntities);
  EXPECT_TRUE(fang.SelectedConstr.empty());
  fang.SelectedConstr.NewItem(-102);
  fang.SetSearchType(TCADSearch_Type::ftEntities);
  EXPECT_EQ(Selected(), std::vector<std::int32_t>{-102});
}

// The selection is replaced by each successful search, never added to: after both constructions
// were selected, searching for the second leaves that one alone. Floors, groups and constructions
// share one identifier space here.
TEST_F(PickFixture, SelectionByIdentifier) {
  // 0: every construction, and no event while the selection is not empty.
  EXPECT_TRUE(fang.SearchForConstr_FromID(0, true, false, false));
  EXPECT_EQ(Selected(), (std::vector<std::int32_t>{-102, second}));
  EXPECT_EQ(selectedEvents, 0);
  // A construction becomes current with its group and floor.
  EXPECT_TRUE(fang.SearchForConstr_FromID(second, true, false, false));
  EXPECT_EQ(Selected(), std::vector<std::int32_t>{second});
  EXPECT_EQ(document.FCurrentConstruction, &Object(second));
  EXPECT_EQ(document.FCurrentGroup, &Object(-101));
  EXPECT_EQ(document.FCurrentFloor, &Object(-100));
  // A floor makes its first group and construction current.
  EXPECT_TRUE(fang.SearchForConstr_FromID(-100, true, false, false));
  // The call before made the second construction current, so finding -102 here proves that the
  // floor search really moved it.
  EXPECT_EQ(document.FCurrentConstruction, &Object(-102));
  // An unknown identifier leaves an emptied selection and reports it.
  EXPECT_FALSE(fang.SearchForConstr_FromID(-999, true, true, false));
  // The count runs through the whole test: the searches that left something selected raised no
  // event, and the one event belongs to the emptied selection.
  EXPECT_EQ(selectedEvents, 1);
  // An unknown identifier fails silently, unlike a floor that exists but has no groups, which
  // beeps.
  EXPECT_EQ(host.FBeeps, 0);
}

// The floor is found but offers no construction to make current, so the search returns false and
// the host beeps once.
TEST_F(PickFixture, SelectionOfAFloorWithoutGroupsBeepsAndFails) {
  TUniversalCADObject& bare = *floors.NewItem(-500, cTypFloor, "leer");
  EXPECT_FALSE(fang.SearchForConstr_FromID(bare.ID(), true, true, false));
  EXPECT_EQ(host.FBeeps, 1);
}

// Adding an identifier and deleting it both notify the entity list of that construction, since its
// colour changes each time. The counter therefore goes from 0 to 1 to 2. An identifier without an
// object must be passed over.
TEST_F(PickFixture, ListChangesRecolourTheConstructionsEntities) {
  fang.HighlightedConstr.NewItem(second);
  EXPECT_EQ(static_cast<TPointEntityList&>(*Object(second).Entities()).FChangedCount, 1);
  fang.HighlightedConstr.Delete(0);
  EXPECT_EQ(static_cast<TPointEntityList&>(*Object(second).Entities()).FChangedCount, 2);
  fang.HighlightedConstr.NewItem(-4711);  // no such object: nothing to tell
}

// List changes normally look up the construction through the host's floors. Both lists still hold
// an entry when the tool is destroyed, and emptying them then must not reach back to the host.
TEST(TCAD_Fang, DestroyingCallsNothingBackForTheEmptiedLists) {
  TToolTreeDocument document;
  TUniversalCADList floors{nullptr, &document};
  floors.Initialize_Standard(cTypFloor);
  TToolHost host;
  host.FFloors = &floors;
  {
    TCAD_Fang fang(host);
    fang.SelectedConstr.NewItem(-102);
    fang.HighlightedConstr.NewItem(-102);
    // Filling the lists may already have asked for the floors, so the counter is reset as the last
    // step before destruction.
    host.FFloorsAsked = 0;
  }
  EXPECT_EQ(host.FFloorsAsked, 0);
}

// Snapping: entity A at (10, 10) -> pixel (240, 110), entity B at (11, 10) -> pixel (244, 110).
struct SnapFixture : ToolFixture {
  TPointEntity* a = nullptr;
  TPointEntity* b = nullptr;
  std::vector<std::pair<TPoint3D, TOnFangState>> reported;
  SnapFixture() {
    a = &Entities(-102).Add({10, 10, 0});
    b = &Entities(-102).Add({11, 10, 0});
    fang.OnFangPoint = [this](const TPoint3D& P, TOnFangState s) { reported.emplace_back(P, s); };
    host.FOSMode = cOsEndPoint;
    // Puts the tool into point mode, in which mouse moves and clicks report points through
    // OnFangPoint instead of selecting constructions.
    fang.DrawStart();
  }
  // The tests use a timer that runs when told to, so no test waits for the real interval.
  TCADManualTimer& Timer() { return static_cast<TCADManualTimer&>(fang.FangTimer()); }
  // Stands for a mouse that moves and then keeps still: the move records the position, and the
  // timer run does the snap search there.
  void Rest(int x, int y) {
    fang.FangMouseMove(x, y);
    Timer().Fire();
  }
};

// Both entities lie within reach of pixel (243, 111), with squared distances of 2 for B and 10 for
// A, so B wins. Once B is the entity being drawn it drops out and A is taken.
TEST_F(SnapFixture, RestingMouseSnapsToTheNearestVertex) {
  Rest(243, 111);  // 1² + 1² from B, 3² + 1² from A
  EXPECT_TRUE(fang.PunktGefangen());
  EXPECT_DOUBLE_EQ(fang.FangPunkt().x, 11.0);
  EXPECT_EQ(fang.FangTag(), cOsEndPoint);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].second, TOnFangState::ofsMove);
  // The timer switches itself off after its search; a resting mouse is searched for once.
  EXPECT_FALSE(fang.FangTimer().Enabled());

  fang.SetCurrentDrawEntity(b);  // the entity being drawn is never its own snap
  Rest(243, 111);
  EXPECT_DOUBLE_EQ(fang.FangPunkt().x, 10.0);

  Rest(20, 20);  // nothing near: the old snap goes
  EXPECT_FALSE(fang.PunktGefangen());
}

TEST_F(SnapFixture, TimerRunsOnlyWithObjectSnapsOn) {
  // Gives a known starting state, so the enabled flag below can come from the mouse move alone.
  fang.FangTimer().SetEnabled(false);
  host.FOSMode = 0;
  fang.FangMouseMove(243, 111);
  EXPECT_FALSE(fang.FangTimer().Enabled());
  // The position is recorded even when no snap mode is set and the timer stays off.
  EXPECT_EQ(fang.MausX(), 243);
  host.FOSMode = cOsEndPoint;
  fang.FangMouseMove(243, 111);
  EXPECT_TRUE(fang.FangTimer().Enabled());
}

// The four entities lie close together around pixel (242, 110), and their intersection points
// differ, so the snapped point shows which entity supplied it. A is dropped before being asked. B
// is asked and has none, C answers with (3, 3, 0), and D is never reached although it has one too.
TEST_F(SnapFixture, IntersectionSnapSkipsBlockEntitiesAndStopsAtTheFirstHit) {
  host.FOSMode = cOsIntersection;
  // Without vertex snaps the entities are still found, but the result has to come from the
  // intersection step.
  Entities(-102).FVertexSnaps = false;
  TPointEntity& c = Entities(-102).Add({10.5, 10, 0});  // pixel (242, 110)
  TPointEntity& d = Entities(-102).Add({10.2, 10, 0});  // pixel (240.8 -> 241, 110)
  a->FInBlock = true;
  a->FIntersection = TPoint3D{1, 1, 0};
  c.FIntersection = TPoint3D{3, 3, 0};
  d.FIntersection = TPoint3D{4, 4, 0};
  // Sorted by x descending: B (11), C (10.5), D (10.2); A (10) is a block entity and leaves.
  host.FComparer = [](const ICADFangEntity* p, const ICADFangEntity* q) {
    return static_cast<const TPointEntity*>(p)->FAt.x > static_cast<const TPointEntity*>(q)->FAt.x;
  };
  Rest(242, 110);
  EXPECT_EQ(a->FIntersectionCalls, 0);
  EXPECT_EQ(b->FIntersectionCalls, 1);
  EXPECT_EQ(c.FIntersectionCalls, 1);
  EXPECT_EQ(d.FIntersectionCalls, 0);
  EXPECT_TRUE(fang.PunktGefangen());
  EXPECT_DOUBLE_EQ(fang.FangPunkt().x, 3.0);
  EXPECT_EQ(fang.FangTag(), cOsIntersection);
}

// With a snap held, the click reports B at x = 11 and not the mouse's own position, which would be
// (10.75, 9.75). After the reset the timer is not fired, so no snap exists and the mouse point
// itself is reported.
TEST_F(SnapFixture, ClickInPointModeReportsTheSnapOrTheMousePoint) {
  Rest(243, 111);
  ASSERT_TRUE(fang.HandleMouseDown(TCADMouseButton::mbLeft, {}, 243, 111));
  EXPECT_EQ(reported.back().second, TOnFangState::ofsselect);
  EXPECT_DOUBLE_EQ(fang.LastPoint().x, 11.0);

  fang.ResetFang();
  fang.FangMouseMove(260, 70);  // drawing (60 / 4, 80 / 4) = (15, 20)
  ASSERT_TRUE(fang.HandleMouseDown(TCADMouseButton::mbLeft, {}, 260, 70));
  EXPECT_DOUBLE_EQ(fang.LastPoint().x, 15.0);
  EXPECT_DOUBLE_EQ(fang.LastPoint().y, 20.0);

  fang.DrawStop();
  EXPECT_EQ(fang.Fangstatus(), TCADFang_Status::fsNothing);
  EXPECT_FALSE(fang.FangTimer().Enabled());
}

// The report is made before the new position is stored: it carries (15, 20) from the earlier move,
// while pixel (280, 150) would be (20, 0). Afterwards MausX already holds the new value.
TEST_F(SnapFixture, MoveInPointModeReportsThePreviousPosition) {
  fang.FangMouseMove(260, 70);  // (15, 20)
  reported.clear();
  EXPECT_TRUE(fang.HandleMouseMove({}, 280, 150));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_DOUBLE_EQ(reported[0].first.x, 15.0);
  EXPECT_EQ(fang.MausX(), 280);
}

// Cancelling both informs the host once and clears the snap, so a later click cannot use the stale
// point.
TEST_F(SnapFixture, CancelTellsTheMainWindowAndDropsTheSnap) {
  Rest(243, 111);
  fang.FangCancel();
  EXPECT_EQ(host.FAborts, 1);
  EXPECT_FALSE(fang.PunktGefangen());
}

// The expected vertices are in pixels with y running up, so (95, 55) is the top left corner of a
// square reaching 5 pixels each way. A square drawn as a LineStrip needs 5 points to close,
// whereas a LineLoop closes itself and needs 8 for the octagon.
TEST(FangMarkerStrokes, ShapesAboutTheSnappedPixel) {
  struct Case {
    std::int32_t tag;
    std::size_t strokes;
    TGLPrimitive first;
    std::size_t firstPoints;
    double x0, y0;  // first vertex about (100, 50)
  };
  const Case cases[] = {
      {cOsEndPoint, 1, TGLPrimitive::LineStrip, 5, 95, 55},
      {cOsMidPoint, 1, TGLPrimitive::LineStrip, 4, 100, 55},
      {cOsCenter, 1, TGLPrimitive::LineLoop, 8, 105, 50},
      {cOsNode, 2, TGLPrimitive::LineLoop, 8, 105, 50},
      {cOsQuadrant, 1, TGLPrimitive::LineStrip, 5, 95, 50},
      {cOsIntersection, 1, TGLPrimitive::Lines, 4, 95, 55},
      {cOsInsertion, 1, TGLPrimitive::LineStrip, 9, 98, 48},
      {cOsPerpendicular, 2, TGLPrimitive::LineStrip, 3, 95, 55},
      {3, 1, TGLPrimitive::LineStrip, 5, 95, 55},  // unknown: the end-point square
  };
  for (const Case& c : cases) {
    const auto strokes = FangMarkerStrokes(c.tag, 100, 50);
    ASSERT_EQ(strokes.size(), c.strokes) << c.tag;
    EXPECT_EQ(strokes[0].Primitive, c.first) << c.tag;
    // Asserted before Points[0] is read, so a stroke without points fails the test instead of
    // being indexed.
    ASSERT_EQ(strokes[0].Points.size(), c.firstPoints) << c.tag;
    EXPECT_NEAR(strokes[0].Points[0].x, c.x0, 1e-12) << c.tag;
    EXPECT_NEAR(strokes[0].Points[0].y, c.y0, 1e-12) << c.tag;
  }
  // The centre marker is an octagon of radius 5 about the point.
  const auto octagon = FangMarkerStrokes(cOsCenter, 100, 50);
  for (const TPoint3D& p : octagon[0].Points) EXPECT_NEAR(std::hypot(p.x - 100, p.y - 50), 5.0, 1e-12);
}

TEST_F(SnapFixture, MarkerIsDrawnInDeviceCoordinatesWithoutLighting) {
  Rest(240, 110);  // snapped to A at pixel (240, 110): y up 300 - 110 = 190
  TGLRecordingRenderer gl;
  fang.RenderFangPoint(gl, 400, 300);
  const std::vector<std::string>& calls = gl.Calls();
  // Gives the index of the first call with exactly this text. A missing call gives the length of
  // the list, which makes the EXPECT_LT checks below fail.
  const auto at = [&](const std::string& s) {
    return std::find(calls.begin(), calls.end(), s) - calls.begin();
  };
  // First square corner (235, 195) -> (2 * 235 / 400 - 1, 2 * 195 / 300 - 1) = (0.175, 0.3).
  const auto vertex =
      std::find_if(calls.begin(), calls.end(), [](const std::string& s) { return s.starts_with("Vertex"); });
  ASSERT_NE(vertex, calls.end());
  // "Vertex x y z": the numbers after the name.
  double x = 0, y = 0;
  // Skips the 7 characters of "Vertex " to the first number. from_chars does not skip blanks,
  // hence the + 1 before y is read.
  const char* p = vertex->data() + 7;
  const char* end = vertex->data() + vertex->size();
  auto r = std::from_chars(p, end, x);
  ASSERT_EQ(r.ec, std::errc());
  r = std::from_chars(r.ptr + 1, end, y);
  ASSERT_EQ(r.ec, std::errc());
  EXPECT_NEAR(x, 0.175, 1e-9);
  EXPECT_NEAR(y, 0.3, 1e-9);
  EXPECT_LT(at("Color 0.5 0.5 1 1"), vertex - calls.begin());  // opaque, see the GL test
  EXPECT_LT(at("Disable Lighting"), vertex - calls.begin());
  EXPECT_GT(at("Enable Lighting"), vertex - calls.begin());
  // Pushes and pops must balance, so the caller gets its matrices back after the marker.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PushMatrix"), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PopMatrix"), 2);
}

// The step is a thousandth of the raster, and each axis has its own flag: x and y are rounded
// independently. A raster of 0 must be caught before the division and returns the point as it
// came.
TEST(RasterDragOrigin, RoundsToThousandthsOfTheRaster) {
  struct Case {
    TPoint3D p;
    double raster;
    bool rx, ry;
    double x, y;
  };
  const Case cases[] = {
      // 2.3456 / 1 * 1000 = 2345.6 -> 2346 -> 2.346; 7.0004 -> 7000.4 -> 7000 -> 7.
      {{2.3456, 7.0004, 0}, 1.0, true, true, 2.346, 7.0},
      // 2.3456 / 0.5 * 1000 = 4691.2 -> 4691 -> 4691 * 0.5 / 1000 = 2.3455.
      {{2.3456, 7.0004, 0}, 0.5, true, false, 2.3455, 7.0004},
      // Raster 1000: whole units. 10.25 -> 10.25 -> 10; -3.7 -> -4.
      {{10.25, -3.7, 0}, 1000.0, true, true, 10.0, -4.0},
      // No raster: nothing rounded.
      {{10.25, -3.7, 0}, 0.0, true, true, 10.25, -3.7},
  };
  for (const Case& c : cases) {
    const TPoint3D r = RasterDragOrigin(c.p, c.raster, c.rx, c.ry);
    EXPECT_NEAR(r.x, c.x, 1e-12) << c.raster;
    EXPECT_NEAR(r.y, c.y, 1e-12) << c.raster;
  }
}

}  // namespace
}  // namespace cad::tools_test

namespace cad::tools_test {
namespace {

// Each row gives the state and the colour source expected from it. An sdLayer entity in the red
// and grey style depends on whether anything is selected, not on itself: index 3 stays normal with
// an empty selection and turns to colour 9 otherwise. In the last style the texture flag decides
// between the plain selection colour and blending.
TEST_F(ToolFixture, HighlightStylesColourTheEntities) {
  using enum TFangColourSource;
  using enum TSelectDrawStyle;
  using enum TCADFang_Style;
  struct Case {
    TCADFang_Style style;
    TSelectDrawStyle draw;
    bool anySelected;
    std::int32_t colIndex;
    bool inBlock, texture;
    TFangHighlight want;
  };
  // Colours after construction: selection 1, highlight 11, not selected 9, blend intensity 128.
  const Case cases[] = {
      {fsFangBold, sdSelected, true, 3, false, false, {csNormal}},
      {fsRedAndGrey, sdLayer, false, 3, false, false, {csNormal}},
      {fsRedAndGrey, sdLayer, false, 0, false, false, {csIndex, 7}},  // "by block" outside a block
      {fsRedAndGrey, sdLayer, false, 0, true, false, {csNormal}},
      {fsRedAndGrey, sdLayer, true, 3, false, false, {csIndex, 9, true}},  // greyed while others are selected
      {fsRedAndGrey, sdSelected, true, 3, false, false, {csIndex, 1, true}},
      {fsRedAndGrey, sdHighlighted, false, 3, false, false, {csIndex, 11, true}},
      {fsBlinking, sdSelected, true, 256, false, false, {csOwn}},
      {fsRed_and_Bold, sdLayer, true, 3, false, false, {csNormal}},
      {fsRed_and_Bold, sdSelected, true, 3, false, false, {csIndex, 1}},
      {fsBlendedAndBold, sdHighlighted, false, 3, false, false, {csBlend, 11, false, 128}},
      {fsBlendedAndBold_OnlyBlendTextures, sdSelected, true, 3, false, false, {csIndex, 1}},
      {fsBlendedAndBold_OnlyBlendTextures, sdSelected, true, 3, false, true, {csBlend, 1, false, 128}},
  };
  for (const Case& c : cases) {
    // The selection is rebuilt for each row, because Highlight depends on whether it is empty and
    // rows would otherwise influence each other.
    fang.SelectedConstr.Clear();
    if (c.anySelected) fang.SelectedConstr.NewItem(-102);
    fang.SetFangStyle(c.style);
    EXPECT_EQ(fang.Highlight(c.draw, c.colIndex, c.inBlock, c.texture), c.want)
        << static_cast<int>(c.style) << " " << static_cast<int>(c.draw) << " " << c.colIndex;
  }
}

// A selected identifier takes precedence over its own highlight, and any selection suppresses the
// highlight of the others, so -102 falls back to its layer look. Identifiers alone decide this;
// -4711 has no object.
TEST_F(ToolFixture, HighlightedShowsOnlyWhileNothingIsSelected) {
  fang.HighlightedConstr.NewItem(-102);
  fang.HighlightedConstr.NewItem(-4711);
  EXPECT_EQ(fang.DrawStyleFor(-102), TSelectDrawStyle::sdHighlighted);
  fang.SelectedConstr.NewItem(-4711);
  EXPECT_EQ(fang.DrawStyleFor(-4711), TSelectDrawStyle::sdSelected);
  EXPECT_EQ(fang.DrawStyleFor(-102), TSelectDrawStyle::sdLayer);
}

// The same pixel (260, 70) gives (15, 20) in the flat view. In perspective the point comes from
// where the line of sight meets z = 0, so it depends on the camera's distance and focal length.
TEST_F(ToolFixture, PerspectiveClickPointLiesOnTheGroundPlane) {
  TCADCamera& camera = host.FView.ClientAreaCamera();
  camera.CameraStyle = TGLCameraStyle::csPerspective;
  camera.FocalLength = 50;
  TPoint3D got{};
  fang.OnFangPoint = [&](const TPoint3D& P, TOnFangState) { got = P; };
  fang.DrawStart();
  fang.FangMouseMove(260, 70);
  ASSERT_TRUE(fang.HandleMouseDown(TCADMouseButton::mbLeft, {}, 260, 70));
  // 1000 units ahead 400 px show 1000 * 50 / (50 * 1) = 1000 units, 2.5 per pixel. Pixel (260, 70)
  // lies 60 px right of and 80 px above the middle (200, 150): (150, 200) on the plane z = 0.
  EXPECT_NEAR(got.x, 150.0, 1e-3);
  EXPECT_NEAR(got.y, 200.0, 1e-3);
  EXPECT_NEAR(got.z, 0.0, 1e-3);
}

}  // namespace
}  // namespace cad::tools_test
