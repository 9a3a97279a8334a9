#include "cad/cad_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cad/cad_entity_list.h"
#include "cad/cad_glyph_cache.h"
#include "cad/cad_paperspaces.h"
#include "cad/scene_frame.h"
#include "cad/scene_recorder.h"
#include "cad_document_fake.h"

namespace cad {
namespace {

using foundation::TPoint3D;
using test::EntitiesOf;
using test::UseDrawnEntities;

void ExpectLimits(const TCAD_ViewDimensions& aLimits, double aXMin, double aXMax, double aYMin, double aYMax,
                  double aZMin, double aZMax) {
  EXPECT_NEAR(static_cast<double>(aLimits.X().Min()), aXMin, 1e-9);
  EXPECT_NEAR(static_cast<double>(aLimits.X().Max()), aXMax, 1e-9);
  EXPECT_NEAR(static_cast<double>(aLimits.Y().Min()), aYMin, 1e-9);
  EXPECT_NEAR(static_cast<double>(aLimits.Y().Max()), aYMax, 1e-9);
  EXPECT_NEAR(static_cast<double>(aLimits.Z().Min()), aZMin, 1e-9);
  EXPECT_NEAR(static_cast<double>(aLimits.Z().Max()), aZMax, 1e-9);
}

// A document with a headless view of 400 x 300 pixels and a standard drawing of stand-in entities.
struct TDocumentFixture : ::testing::Test {
  std::vector<std::string> FLog;
  TCAD_Document FDoc;
  TDocumentFixture() {
    UseDrawnEntities(FDoc, &FLog);
    FDoc.Initialize(400, 300);
    FDoc.New(true);
  }
  test::TDrawnEntityList& Standard() { return EntitiesOf(*FDoc.CurrentConstruction()); }
};

TEST(TCAD_Document, TablesStayEmptyUntilANewStandardDrawing) {
  TCAD_Document doc;
  EXPECT_EQ(doc.Layers().Count(), 0);
  EXPECT_EQ(doc.LTypes().Count(), 0);
  EXPECT_EQ(doc.Styles().Count(), 0);
  EXPECT_EQ(doc.DimStyles().Count(), 0);
  EXPECT_EQ(doc.Floors()->Count(), 0);
  EXPECT_EQ(doc.CurrentView(), nullptr);

  doc.New(true);
  EXPECT_EQ(doc.Layers().Count(), 1);
  EXPECT_EQ(doc.CurrentLayer(), doc.Layers().GetLayer(0));
  EXPECT_EQ(doc.CurrentLType(), doc.LTypes().GetItem(0));
  EXPECT_EQ(doc.CurrentStyle(), doc.Styles().Get(0));
  EXPECT_EQ(doc.CurrentDimStyle(), doc.DimStyles().Get(0));
  EXPECT_EQ(doc.CurrentModelSpace(), doc.ModelSpaces().Get(0));
  EXPECT_EQ(doc.CurrentColIndex(), 256);
  // Floor, group and construction "Standard" take -100, -101, -102; the next free one is -103.
  EXPECT_EQ(doc.CurrentFloor()->ID(), -100);
  EXPECT_EQ(doc.CurrentGroup()->ID(), -101);
  EXPECT_EQ(doc.CurrentConstruction()->ID(), -102);
  EXPECT_EQ(doc.FindNextFreeID(), -103);
  EXPECT_EQ(doc.FindNextFreeID(), -104);
}

TEST(TCAD_Document, ANewStandardDrawingHandsOutHandlesFromOneAgain) {
  // The globals' standard dimension style takes the seed "01"; the seed then counts on without
  // leading zeros: the five standard line types take "2" to "6", the table's dimension style
  // "Standard" "7"; layer "0" and text style "Standard" take none.
  TCAD_Document doc;
  for (int round = 0; round < 2; ++round) {
    doc.New(true);
    EXPECT_EQ(doc.Globals().StandardDimStyleHandle(), "01");
    ASSERT_EQ(doc.LTypes().Count(), 5);
    EXPECT_EQ(doc.LTypes().GetItem(0)->Handle(), "2");
    EXPECT_EQ(doc.LTypes().GetItem(4)->Handle(), "6");
    EXPECT_EQ(doc.DimStyles().Get(0)->DimStyle_Handle(), "7");
    EXPECT_EQ(doc.Globals().Handseed(), "8");
  }
}

TEST(TCAD_Document, AnEmptyNewDrawingHasNoCurrentObjects) {
  TCAD_Document doc;
  doc.New(true);
  doc.New(false);
  EXPECT_EQ(doc.CurrentFloor(), nullptr);
  EXPECT_EQ(doc.CurrentGroup(), nullptr);
  EXPECT_EQ(doc.CurrentConstruction(), nullptr);
  EXPECT_EQ(doc.Layers().Count(), 0);
  EXPECT_EQ(doc.CurrentLayer(), nullptr);
  EXPECT_EQ(doc.Floors()->Count(), 0);
  EXPECT_EQ(doc.FindNextFreeID(), -100);
}

TEST(TCAD_Document, FreeIdentifiersSkipTheDocumentsAndTheTablesIdentifiers) {
  // The layer table is -2 and the line-type table -3 (their constructors); the search starts at -100.
  struct TCase {
    std::int32_t DocumentID;
    std::int32_t Expected;
  };
  for (const TCase& c : std::vector<TCase>{{-1, -100}, {-100, -101}}) {
    TCAD_Document doc;
    doc.New(false);
    doc.SetUniObjectID(c.DocumentID);
    EXPECT_EQ(doc.FindNextFreeID(), c.Expected);
  }
}

TEST_F(TDocumentFixture, LimitsOfAnEmptyModelSpaceAreTwoHundredEachWay) {
  TCAD_ViewDimensions limits;
  FDoc.UpdateTLimit(false, limits);
  ExpectLimits(limits, -200, 200, -200, 200, -200, 200);
}

TEST_F(TDocumentFixture, LimitsFollowTheVisibleEntitiesAndTurnWithTheView) {
  Standard().AddLine("a", {0, 0, 0}, {10, 20, 0});
  Standard().AddLine("b", {-5, 2, 3}, {1, 1, 1});
  TCAD_ViewDimensions limits;
  FDoc.UpdateTLimit(false, limits);
  ExpectLimits(limits, -5, 10, 0, 20, 0, 3);
  // A quarter turn about z (counter-clockwise): (x, y) -> (-y, x), so x' = -y in -20..0 and
  // y' = x in -5..10.
  FDoc.CurrentView()->RootGLObject().RotateAbsolute({0, 0, 1}, 90);
  FDoc.UpdateTLimit(true, limits);
  ExpectLimits(limits, -20, 0, -5, 10, 0, 3);
  // An invisible floor hides its entities from the limits.
  FDoc.CurrentFloor()->SetVisible(false);
  FDoc.UpdateTLimit(false, limits);
  ExpectLimits(limits, -200, 200, -200, 200, -200, 200);
}

// A sheet whose one line spans (10, 20, 0) to (30, 40, 0), laid out by layout "1A", with a matrix
// that moves x by 100.
TCAD_PaperSpace& AddSheet(TCAD_Document& aDoc) {
  TCAD_PaperSpace& space = *aDoc.PaperSpaces().NewPaperSpace("Sheet");
  space.SetLayoutObjHandle("1A");
  space.EntityList().AddLine(1, 1.0, 0, {0, 0, 1}, 0.0, {10, 20, 0}, {30, 40, 0});
  foundation::Matrix m = foundation::IdentityMatrix;
  m.At(3, 0) = 100;
  space.SetOCS(m);
  return space;
}

TEST_F(TDocumentFixture, APaperSpaceGivesItsOwnExtentsAndMatrix) {
  TCAD_PaperSpace& space = AddSheet(FDoc);
  FDoc.SetCurrentSpace(&space);
  TCAD_ViewDimensions limits;
  FDoc.UpdateTLimit(false, limits);
  ExpectLimits(limits, 10, 30, 20, 40, 0, 0);
  FDoc.UpdateTLimit(true, limits);
  ExpectLimits(limits, 110, 130, 20, 40, 0, 0);
  EXPECT_EQ(FDoc.PaperSpaceLayoutHandles(), std::vector<std::string>{"1A"});
  // A space without extents leaves the limits as they were.
  space.EntityList().Clear();
  limits.Init(1, 1, 1, 0, 0, 0);
  FDoc.UpdateTLimit(false, limits);
  ExpectLimits(limits, 0, 1, 0, 1, 0, 1);
}

TEST(TCAD_Document, LimitsNeedAViewAndASpace) {
  TCAD_Document doc;
  doc.New(true);
  TCAD_ViewDimensions limits;
  limits.Init(1, 1, 1, 0, 0, 0);
  doc.UpdateTLimit(false, limits);  // no view
  ExpectLimits(limits, 0, 1, 0, 1, 0, 1);
  doc.Initialize(100, 100);
  doc.ClearCurrentSpace();
  doc.UpdateTLimit(false, limits);
  ExpectLimits(limits, 0, 1, 0, 1, 0, 1);
}

TEST_F(TDocumentFixture, RendersEverySolidEntityBeforeTheTransparentOnes) {
  TUniversalCADObject* second = FDoc.CurrentGroup()->ChildList()->NewConstruction("second");
  Standard().AddLine("glass", {0, 0, 0}, {1, 0, 0}).FTransparent = true;
  Standard().AddLine("wall", {0, 0, 0}, {0, 1, 0});
  EntitiesOf(*second).AddLine("floor", {0, 0, 0}, {0, 0, 1});
  TGLRecordingRenderer gl;
  TRenderContextInfo rci{&gl, 400, 300};
  FDoc.CurrentView()->RootGLObject().Render(rci, {});
  EXPECT_EQ(FLog, (std::vector<std::string>{"wall", "floor", "glass"}));
}

TEST_F(TDocumentFixture, SelectionToolThatTakesTheMouseDownKeepsItFromSnapAndZoom) {
  std::vector<std::string> order;
  FDoc.OnMouseDown = [&](void*, TCADMouseButton, TCADShiftState, int, int) {
    order.push_back(FDoc.Choose().ChooseStatus() == TCADChoose_Status::csWindow_FROM ? "document first"
                                                                                     : "late");
  };
  FDoc.DoCADViewZoomFensterClick(nullptr);
  ASSERT_EQ(FDoc.Zoom().ZoomStatus(), TCADZoom_Status::zsWindow_FROM);
  FDoc.Choose().ChooseFenster_Start();
  FDoc.CurrentView()->Mouse_Down(TCADMouseButton::mbLeft, {}, 10, 10);
  EXPECT_EQ(order, std::vector<std::string>{"document first"});
  EXPECT_EQ(FDoc.Choose().ChooseStatus(), TCADChoose_Status::csWindow_TO);
  EXPECT_EQ(FDoc.Zoom().ZoomStatus(), TCADZoom_Status::zsWindow_FROM);
  // Without a selection window the zoom tool gets the click.
  FDoc.Choose().ChooseCancel();
  FDoc.CurrentView()->Mouse_Down(TCADMouseButton::mbLeft, {}, 10, 10);
  EXPECT_EQ(FDoc.Zoom().ZoomStatus(), TCADZoom_Status::zsWindow_TO);
}

TEST_F(TDocumentFixture, SnapOptionsComeBackFromTheStackAndAnEmptyStackKeepsThem) {
  FDoc.SetShowAttribs(true);
  FDoc.Zoom().SetZoomDetailAvailable(true);
  FDoc.Fang().SetSearchType(TCADSearch_Type::ftObject);
  FDoc.Zoom().SetBrennweite(50);
  FDoc.SaveFangOptions();
  FDoc.SetShowAttribs(false);
  FDoc.Zoom().SetZoomDetailAvailable(false);
  FDoc.Fang().SetSearchType(TCADSearch_Type::ftNone);
  FDoc.Zoom().SetBrennweite(100);
  FDoc.RestoreFangOptions();
  EXPECT_TRUE(FDoc.ShowAttribs());
  EXPECT_TRUE(FDoc.Zoom().ZoomDetailAvailable());
  EXPECT_EQ(FDoc.Fang().SearchType(), TCADSearch_Type::ftObject);
  EXPECT_EQ(FDoc.Zoom().Brennweite(), 50);
  FDoc.Zoom().SetBrennweite(70);
  FDoc.RestoreFangOptions();
  EXPECT_TRUE(FDoc.ShowAttribs());
  EXPECT_EQ(FDoc.Fang().SearchType(), TCADSearch_Type::ftObject);
  EXPECT_EQ(FDoc.Zoom().Brennweite(), 70);
}

TEST_F(TDocumentFixture, DragStepsFollowTheRasterAndStayInsideTheLimits) {
  // Round of single-precision values to the nearest integer, the difference times 1000 divided
  // (truncating) by the raster times 1000 gives the number of raster steps.
  struct TCase {
    const char* Name;
    double Raster;
    TPoint3D Old, P;
    TMove_Style Style;
    double HorzDiff, VertDiff;
    TPoint3D NewOld;
  };
  const std::vector<TCase> cases = {
      // 0.4 -> 0, 2.6 -> 3: (3 - 0) x 1000 div 1000 = 3 steps of 1.
      {"three steps", 1.0, {0.4, 0, 0}, {2.6, 0, 0}, TMove_Style::msAll, 3, 0, {3.4, 0, 0}},
      // Both offsets below the raster: no step.
      {"below raster", 1.0, {0, 0, 0}, {0.5, 0.9, 0}, TMove_Style::msAll, 0, 0, {0, 0, 0}},
      // 1 x 1000 div 400 = 2 (2.5 truncated): 0.8; -1 gives -2 steps (toward zero): -0.8.
      {"truncates", 0.4, {0, 0, 0}, {1.0, 0, 0}, TMove_Style::msAll, 0.8, 0, {0.8, 0, 0}},
      {"truncates negative", 0.4, {0, 0, 0}, {-1.0, 0, 0}, TMove_Style::msAll, -0.8, 0, {-0.8, 0, 0}},
      // Start 0 + 250 lies beyond the limit 200: nothing moves.
      {"outside limits", 1.0, {0, 0, 0}, {250, 0, 0}, TMove_Style::msAll, 0, 0, {0, 0, 0}},
      // One axis moves, the drag origin follows both.
      {"horizontal", 1.0, {0, 0, 0}, {3, 5, 0}, TMove_Style::msHorz, 3, 0, {3, 5, 0}},
      {"vertical", 1.0, {0, 0, 0}, {3, 5, 0}, TMove_Style::msVert, 0, 5, {3, 5, 0}},
      // A raster that rounds to 0 thousandths would divide by zero: no step.
      {"raster zero", 0.0, {0, 0, 0}, {3, 5, 0}, TMove_Style::msAll, 0, 0, {0, 0, 0}},
      {"raster below a thousandth", 0.0004, {0, 0, 0}, {3, 5, 0}, TMove_Style::msAll, 0, 0, {0, 0, 0}},
  };
  for (const TCase& c : cases) {
    FDoc.New(true);
    test::TDrawnEntity& line = Standard().AddLine("line", {0, 0, 0}, {1, 0, 0});
    FDoc.Fang().SelectedConstr.NewItem(FDoc.CurrentConstruction()->ID());
    FDoc.SetMovingRaster(c.Raster);
    FDoc.SetMoveStyle(c.Style);
    int moving = 0;
    FDoc.OnMoving = [&moving](void*) { ++moving; };
    FDoc.StartMoving(c.Old, nullptr);
    FDoc.MoveStep(c.P);
    EXPECT_EQ(moving, 1) << c.Name;
    EXPECT_NEAR(FDoc.HorzDiff(), c.HorzDiff, 1e-6) << c.Name;
    EXPECT_NEAR(FDoc.VertDiff(), c.VertDiff, 1e-6) << c.Name;
    EXPECT_NEAR(FDoc.OldPoint().x, c.NewOld.x, 1e-6) << c.Name;
    EXPECT_NEAR(FDoc.OldPoint().y, c.NewOld.y, 1e-6) << c.Name;
    EXPECT_NEAR(line.FP1.x, c.HorzDiff, 1e-6) << c.Name;
    EXPECT_NEAR(line.FP1.y, c.VertDiff, 1e-6) << c.Name;
  }
}

TEST_F(TDocumentFixture, AMouseUpEndsTheDragWhenDraggingIsOn) {
  int stopped = 0;
  FDoc.OnMovingStopped = [&stopped](void*) { ++stopped; };
  FDoc.StartMoving({0, 0, 0}, nullptr);
  FDoc.DoCADViewMouseUp(nullptr, TCADMouseButton::mbLeft, {}, 0, 0);
  EXPECT_EQ(stopped, 0);  // dragging is off: the drag goes on
  EXPECT_EQ(FDoc.MoveStatus(), TMove_Status::msMoving);
  FDoc.SetVisibleMoving(true);
  FDoc.DoCADViewMouseUp(nullptr, TCADMouseButton::mbLeft, {}, 0, 0);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(FDoc.MoveStatus(), TMove_Status::msNone);
}

TEST_F(TDocumentFixture, SetCurPositionFallsBackToTheFirstObjectsWithoutClearingTheSelection) {
  TUniversalCADObject* group = FDoc.CurrentFloor()->ChildList()->NewGroup("second");
  FDoc.Fang().SelectedConstr.NewItem(-102);
  const int invalidations = FDoc.CurrentView()->InvalidateCount();
  FDoc.SetCurPosition(0, 5, 0);
  EXPECT_EQ(FDoc.CurrentGroup()->ID(), -101);
  EXPECT_EQ(FDoc.CurrentConstruction()->ID(), -102);
  EXPECT_EQ(FDoc.Fang().SelectedConstr.Count(), 1);
  EXPECT_EQ(FDoc.CurrentView()->InvalidateCount(), invalidations);
  FDoc.SetCurPosition(0, 1, 0);
  EXPECT_EQ(FDoc.CurrentGroup(), group);
  EXPECT_EQ(FDoc.CurrentConstruction(), group->ChildList()->Get(0));
  EXPECT_EQ(FDoc.Fang().SelectedConstr.Count(), 0);
  EXPECT_GT(FDoc.CurrentView()->InvalidateCount(), invalidations);
}

TEST_F(TDocumentFixture, OnlyTheIndexedFloorStaysVisibleWithAllItsObjects) {
  FDoc.Floors()->NewFloor("second");
  FDoc.CurrentGroup()->SetVisible(false);  // a group of the second floor
  FDoc.OnlyIndexedFloorVisible(1);
  EXPECT_FALSE(FDoc.Floors()->Get(0)->Visible());
  EXPECT_TRUE(FDoc.Floors()->Get(1)->Visible());
  EXPECT_TRUE(FDoc.CurrentGroup()->Visible());
}

TEST_F(TDocumentFixture, AConstructionHasAVisibleLayerWhenAnEntityNamesAKnownLayer) {
  test::TDrawnEntity& line = Standard().AddLine("line", {0, 0, 0}, {1, 0, 0});
  line.FLayerID = 7;
  EXPECT_FALSE(FDoc.IsThereAVisibleLayer(*FDoc.CurrentConstruction()));
  line.FLayerID = 0;  // the standard layer "0"
  EXPECT_TRUE(FDoc.IsThereAVisibleLayer(*FDoc.CurrentConstruction()));
}

TEST_F(TDocumentFixture, TheTablesReachTheRealDocument) {
  // Layer "0" is current: its deletion is refused with a warning through the document's dialogs.
  EXPECT_FALSE(FDoc.Layers().Delete(0));
  ASSERT_EQ(FDoc.RecordingDialogs().Records().size(), 1u);
  // A bad dimension-style index reaches the document as notification 4 with the table's name.
  std::vector<std::int32_t> codes;
  FDoc.OnDimStyleNotification = [&codes](std::int32_t aCode, const Ttkerrorarray*) {
    codes.push_back(aCode);
  };
  EXPECT_EQ(FDoc.DimStyles().Get(9), nullptr);
  EXPECT_EQ(codes, std::vector<std::int32_t>{cDimStyleIndexError});
  // A layout is used when a paper space of the document names its handle.
  AddSheet(FDoc);
  TCAD_Layout* layout = FDoc.Layouts().NewItem("Layout1");
  layout->SetLayoutHandle("1a");
  EXPECT_TRUE(layout->IsLayoutUsed());
  // A floor made through the tree takes the document's next identifier and becomes current.
  TUniversalCADObject* floor = FDoc.Floors()->NewFloor("Erdgeschoss");
  EXPECT_EQ(floor->ID(), -103);
  EXPECT_EQ(FDoc.CurrentFloor(), floor);
}

TEST_F(TDocumentFixture, ARotateClickStopsRotatingOnlyWithTheButtonUp) {
  FDoc.DoCADViewPanClick(nullptr);
  ASSERT_EQ(FDoc.Zoom().ZoomStatus(), TCADZoom_Status::zsPan_From);
  FDoc.SetRotateButtonDown(true);
  FDoc.DoCADViewRotateClick(nullptr);
  EXPECT_EQ(FDoc.Zoom().ZoomStatus(), TCADZoom_Status::zsPan_From);
  FDoc.SetRotateButtonDown(false);
  FDoc.DoCADViewRotateClick(nullptr);
  EXPECT_EQ(FDoc.Zoom().ZoomStatus(), TCADZoom_Status::zsNothing);
}

TEST_F(TDocumentFixture, ASelectionWindowDrawnWithTheMouseChoosesThroughTheDocument) {
  test::TDrawnEntity& inside = Standard().AddLine("inside", {0, 0, 0}, {1, 0, 0});
  inside.FInside = true;
  Standard().AddLine("outside", {0, 0, 0}, {1, 0, 0});
  TCAD_View& view = *FDoc.CurrentView();
  FDoc.Choose().ChooseFenster_Start();
  view.Mouse_Down(TCADMouseButton::mbLeft, {}, 10, 10);
  view.Mouse_Move({}, 60, 50);
  // While the window is open the document draws its rubber band after the drawing.
  TGLRecordingRenderer gl;
  TRenderContextInfo rci{&gl, 400, 300};
  FDoc.DoAfterRender(rci, true, true);
  EXPECT_NE(std::find(gl.Calls().begin(), gl.Calls().end(), "Begin LineLoop"), gl.Calls().end());
  view.Mouse_Down(TCADMouseButton::mbLeft, {}, 100, 100);
  ASSERT_EQ(FDoc.Choose().ChooseSelection().Count(), 1);
  EXPECT_EQ(FDoc.Choose().ChooseSelection().GetItem(0), &inside);
  EXPECT_TRUE(inside.FChoosed);
  // A new drawing forgets the choice.
  FDoc.New(true);
  EXPECT_EQ(FDoc.Choose().ChooseSelection().Count(), 0);
}

TEST(TCAD_Document, EntitiesGiveTheirColoursBackBeforeTheColourTableGoes) {
  std::vector<std::string> teardown;
  {
    TCAD_Document doc;
    UseDrawnEntities(doc);
    doc.New(true);
    test::TDrawnEntity& line = EntitiesOf(*doc.CurrentConstruction()).AddLine("line", {}, {1, 0, 0});
    line.FColour = std::make_unique<TQMVCADColorUse>();
    line.FColour->Take(doc.ColorLibrary(), 1);
    line.FTeardownLog = &teardown;
  }
  EXPECT_EQ(teardown, std::vector<std::string>{"colour returned"});
}

// A text run's stand-in: remembers its entry until told the entry is gone.
struct TFontClient : IFontEntryClient {
  TFontEntry* Entry = nullptr;
  int Told = 0;
  void FontEntryReleased(TFontEntry* aEntry) override {
    ++Told;
    if (aEntry == Entry) Entry = nullptr;
  }
};

TEST(TCAD_Document, AFrameStartsAFreshFontListAndTheDocumentFreesEveryEntryItMade) {
  TGLRecordingRenderer gl;  // outlives the document, whose entries free their lists through it
  TFontClient first, second;
  {
    TCAD_Document doc;
    TRenderContextInfo rci{&gl, 10, 10};
    TFontManager& fonts = *doc.FontManager();
    first.Entry = fonts.GetFontBase("Arial", "a", 0, 0, 0, &first, gl);
    doc.DoBeforeRender(rci, true, true);
    EXPECT_EQ(fonts.Count(), 0);
    second.Entry = fonts.GetFontBase("Arial", "a", 0, 0, 0, &second, gl);
    // The later frame's text has an entry of its own; the earlier one lives on with its text.
    EXPECT_NE(second.Entry, first.Entry);
    EXPECT_EQ(first.Told, 0);
    EXPECT_EQ(fonts.EntryCount(), 2);
  }
  EXPECT_EQ(first.Entry, nullptr);
  EXPECT_EQ(second.Entry, nullptr);
  EXPECT_TRUE(gl.LiveLists().empty());
}

TEST(TCAD_Document, TheAbortMessageReachesTheMainWindowHandler) {
  TCAD_Document doc;
  std::vector<TCADEngineMessage> received;
  doc.SendAbortFang();  // no handler: nothing happens
  doc.Mainhandle = [&received](TCADEngineMessage m, std::intptr_t, std::intptr_t) { received.push_back(m); };
  doc.SendAbortFang();
  EXPECT_EQ(received, std::vector<TCADEngineMessage>{TCADEngineMessage::TK_ABORTFANG});
}

// The lines of one colour in a recorded frame: each "Color" call followed by its two vertices.
int AxisHalves(const std::vector<std::string>& aCalls, const std::string& aColor) {
  int n = 0;
  for (std::size_t i = 0; i + 2 < aCalls.size(); ++i)
    if (aCalls[i] == "Color " + aColor && aCalls[i + 1].starts_with("Vertex") &&
        aCalls[i + 2].starts_with("Vertex"))
      ++n;
  return n;
}

TEST_F(TDocumentFixture, TheCameraAxesAreDrawnOnlyWhileTheViewRotates) {
  TGLRecordingRenderer gl;
  TRenderContextInfo rci;
  rci.Renderer = &gl;
  const auto frame = [&] {
    gl.ClearCalls();
    RenderFrame(*FDoc.CurrentView(), rci);
    return gl.Calls();
  };
  EXPECT_EQ(AxisHalves(frame(), "1 0 0 1"), 0);
  FDoc.Zoom().MouseInteraction().SetCurrentState(TMouseInteraction::TCursorState::csRotateXandY);
  ASSERT_TRUE(FDoc.ShowCameraAxes());
  const std::vector<std::string> calls = frame();
  // The empty drawing's limits are -200..200 each way: the axes go through (0, 0, 0), each half as
  // long as the diagonal 400 * sqrt(3) = 692.8203.
  for (const char* colour : {"1 0 0 1", "0.5 0 0 1", "0 1 0 1", "0 0.5 0 1", "0 0 1 1", "0 0 0.5 1"})
    EXPECT_EQ(AxisHalves(calls, colour), 1) << colour;
  const auto red = std::find(calls.begin(), calls.end(), "Color 1 0 0 1");
  ASSERT_NE(red, calls.end());
  EXPECT_EQ(red[1], "Vertex 0 0 0");
  EXPECT_TRUE(red[2].starts_with("Vertex 692.820")) << red[2];
  FDoc.Zoom().MouseInteraction().SetCurrentState(TMouseInteraction::TCursorState::csNone);
  EXPECT_EQ(AxisHalves(frame(), "1 0 0 1"), 0);
}

}  // namespace
}  // namespace cad
