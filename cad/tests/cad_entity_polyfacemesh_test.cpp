// The polyface mesh: its points and face table from the vertex list, its outlines and filled,
// texture-mapped triangles read back from the recording renderer, the point number rules (quad
// faces, hidden edges, numbers naming no point) and its picks. Normals are worked by hand in the
// comments.
#include "cad/cad_entity_polyfacemesh.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cad/cad_globals.h"
#include "cad/cad_xml.h"
#include "cad/tests/cad_entity_fixture.h"
#include "cad/tests/cad_entity_shape_calls.h"

using namespace cad;
using namespace cad::shapetest;
using foundation::TPoint3D;
using foundation::TPointList;

namespace {

using TFace = std::array<std::int32_t, 4>;

// A square bent along its diagonal: corner 4 is raised to z = 2.
const TPointList cBent{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 2}};
// The flat 10 x 10 square in the x-y plane.
const TPointList cSquare{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

void ExpectPoint(const TPoint3D& aActual, const TPoint3D& aExpected, double aTolerance = 1e-12) {
  EXPECT_NEAR(aActual.x, aExpected.x, aTolerance);
  EXPECT_NEAR(aActual.y, aExpected.y, aTolerance);
  EXPECT_NEAR(aActual.z, aExpected.z, aTolerance);
}

void ExpectPoints(const std::vector<TPoint3D>& aActual, const std::vector<TPoint3D>& aExpected) {
  ASSERT_EQ(aActual.size(), aExpected.size());
  for (std::size_t k = 0; k < aExpected.size(); ++k) ExpectPoint(aActual[k], aExpected[k]);
}

int CountKind(const std::vector<TPrimitive>& aPrims, const std::string& aKind) {
  int count = 0;
  for (const TPrimitive& p : aPrims) count += p.Kind == aKind ? 1 : 0;
  return count;
}

struct PolyfaceMeshes : TEntityListFixture {
  // The points, then one record per face; the counts default to the numbers of points and faces.
  TPolyface_mesh_* Make(const TPointList& aPoints, const std::vector<TFace>& aFaces,
                        std::optional<int> aPointCount = {}, std::optional<int> aFaceCount = {}) {
    foundation::TVertexList vertices;
    for (const TPoint3D& p : aPoints) vertices.NewItem().SetP(p);
    for (const TFace& f : aFaces) {
      foundation::TTKVertex& v = vertices.NewItem();
      v.SetFlag71(f[0]);
      v.SetFlag72(f[1]);
      v.SetFlag73(f[2]);
      v.SetFlag74(f[3]);
    }
    const int points = aPointCount.value_or(static_cast<int>(aPoints.size()));
    const int faces = aFaceCount.value_or(static_cast<int>(aFaces.size()));
    return static_cast<TPolyface_mesh_*>(
        List->AddPolyFace_mesh(1, 1, 0, {0, 0, 1}, vertices, 0, 0, 0, points, faces));
  }
  std::vector<std::string> DrawCalls(TCAD_Entity& aEntity) {
    Rec.ClearCalls();
    aEntity.Render(Rci, {});
    return Rec.Calls();
  }
  std::vector<TPrimitive> Draw(TCAD_Entity& aEntity) { return Primitives(DrawCalls(aEntity)); }
  // Filled display with a private material: the faces draw as textured triangles.
  void Textured(TCAD_Entity& aEntity) {
    Doc.Globals().SetFillmode(1);
    aEntity.SetPrivateBrush("Stone");
  }
  // Identity projection onto whole pixels.
  TFangContextInfo Context() {
    TFangContextInfo c;
    c.map_fn = [](const TPoint3D& p, const foundation::Matrix* m) {
      const TPoint3D q = m != nullptr ? foundation::TransformPoint(p, *m) : p;
      return foundation::TPoint{static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y))};
    };
    return c;
  }
};

}  // namespace

TEST_F(PolyfaceMeshes, TheFactoryMakesItFromPointsFollowedByFaceRecords) {
  TPolyface_mesh_* mesh = Make(cBent, {{1, 2, 3, 0}, {1, 3, 4, 0}});
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->EntityKind(), ek::PolyfaceMesh);
  EXPECT_EQ(mesh->SortOrder(), 64);
  ExpectPoints(mesh->VirtualPoints(), cBent);
  ASSERT_EQ(mesh->FaceList().size(), 2u);
  EXPECT_EQ(mesh->FaceList()[1].nf[0], 1);
  EXPECT_EQ(mesh->FaceList()[1].nf[1], 3);
  EXPECT_EQ(mesh->FaceList()[1].nf[2], 4);
  // The empty mesh of the factory by kind.
  auto* empty = dynamic_cast<TPolyface_mesh_*>(List->NewItem(ek::PolyfaceMesh));
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->VirtualPoints().empty());
  EXPECT_TRUE(Draw(*empty).empty());
}

TEST_F(PolyfaceMeshes, TwoTriangleFacesDrawAsOutlinesWithoutMaterial) {
  TPolyface_mesh_* mesh = Make(cBent, {{1, 2, 3, 0}, {1, 3, 4, 0}});
  for (int fillmode : {0, 1}) {
    Doc.Globals().SetFillmode(static_cast<std::int16_t>(fillmode));
    const std::vector<TPrimitive> prims = Draw(*mesh);
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].Kind, "LineLoop");
    ExpectPoints(prims[0].Vertices, {cBent[0], cBent[1], cBent[2]});
    EXPECT_EQ(prims[1].Kind, "LineLoop");
    ExpectPoints(prims[1].Vertices, {cBent[0], cBent[2], cBent[3]});
  }
  // A material alone does not fill in wireframe display.
  mesh->SetPrivateBrush("Stone");
  Doc.Globals().SetFillmode(0);
  EXPECT_EQ(CountKind(Draw(*mesh), "LineLoop"), 2);
}

TEST_F(PolyfaceMeshes, TexturedTrianglesEachCarryTheirOwnNormalAndTexturePlanes) {
  TPolyface_mesh_* mesh = Make(cBent, {{1, 2, 3, 0}, {1, 3, 4, 0}});
  Textured(*mesh);
  const std::vector<std::string> calls = DrawCalls(*mesh);
  const std::vector<TPrimitive> prims = Primitives(calls);
  ASSERT_EQ(prims.size(), 2u);
  // Face 1: (2,0,0) x (2,2,0) = (0, 0, 4), normalised (0, 0, 1).
  // Face 2: (2,2,0) x (0,2,2) = (2*2 - 0*2, 0*0 - 2*2, 2*2 - 2*0) = (4, -4, 4), normalised (1, -1, 1)/sqrt 3.
  const double r3 = 1 / std::sqrt(3.0);
  EXPECT_EQ(prims[0].Kind, "Triangles");
  ExpectPoints(prims[0].Vertices, {cBent[0], cBent[1], cBent[2]});
  ExpectPoint(prims[0].Normal, {0, 0, 1});
  EXPECT_EQ(prims[1].Kind, "Triangles");
  ExpectPoints(prims[1].Vertices, {cBent[0], cBent[2], cBent[3]});
  ExpectPoint(prims[1].Normal, {r3, -r3, r3});
  // Arbitrary-axis rule: for n = (0,0,1) the x axis is (0,1,0) x n = (1,0,0), y = n x x = (0,1,0).
  // For n = (1,-1,1)/sqrt 3 (|nx| >= 1/64): x = (0,0,1) x n = (1,1,0)/sqrt 3, normalised (1,1,0)/sqrt 2;
  // y = n x x = (-1,1,2)/sqrt 6. Single precision.
  const auto planes = CallsStartingWith(calls, "TexGenEyePlane");
  ASSERT_EQ(planes.size(), 4u);
  const double r2 = 1 / std::sqrt(2.0), r6 = 1 / std::sqrt(6.0);
  const std::vector<std::vector<double>> expected{
      {1, 0, 0, 0}, {0, 1, 0, 0}, {r2, r2, 0, 0}, {-r6, r6, 2 * r6, 0}};
  for (std::size_t k = 0; k < 4; ++k) {
    const std::vector<double> n = Numbers(planes[k]);
    ASSERT_EQ(n.size(), 5u) << planes[k];  // S or T is the first word after the call name
    for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(n[j + 1], expected[k][j], 1e-6) << planes[k];
  }
  EXPECT_EQ(planes[0].substr(0, 16), "TexGenEyePlane S");
  EXPECT_EQ(planes[1].substr(0, 16), "TexGenEyePlane T");
  // Texture generation is switched on once around the faces and off again, T first.
  const auto enables = CallsStartingWith(calls, "Enable TextureGen");
  const auto disables = CallsStartingWith(calls, "Disable TextureGen");
  EXPECT_EQ(enables, (std::vector<std::string>{"Enable TextureGenS", "Enable TextureGenT"}));
  EXPECT_EQ(disables, (std::vector<std::string>{"Disable TextureGenT", "Disable TextureGenS"}));
}

TEST_F(PolyfaceMeshes, AQuadFaceDrawsBothTrianglesAndOneLoopOfFourCorners) {
  TPolyface_mesh_* mesh = Make(cBent, {{1, 2, 3, 4}});
  const std::vector<TPrimitive> outline = Draw(*mesh);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0].Kind, "LineLoop");
  ExpectPoints(outline[0].Vertices, cBent);
  Textured(*mesh);
  const std::vector<TPrimitive> filled = Draw(*mesh);
  ASSERT_EQ(filled.size(), 2u);
  ExpectPoints(filled[0].Vertices, {cBent[0], cBent[1], cBent[2]});
  ExpectPoints(filled[1].Vertices, {cBent[0], cBent[2], cBent[3]});
}

TEST_F(PolyfaceMeshes, BadPointNumbersHideEdgesOrDropCornersInsteadOfFailing) {
  // cSquare: corners 1 (0,0), 2 (10,0), 3 (10,10), 4 (0,10); point 5 does not exist.
  const TPoint3D p1 = cSquare[0], p2 = cSquare[1], p3 = cSquare[2], p4 = cSquare[3];
  struct TCase {
    const char* Name;
    TFace Face;
    std::string Kind;  // "" when nothing is drawn
    std::vector<TPoint3D> Vertices;
    int Triangles;  // filled
  };
  const std::vector<TCase> cases{
      {"fourth 0 makes a triangle", {1, 2, 3, 0}, "LineLoop", {p1, p2, p3}, 1},
      {"negative hides the edge it starts", {1, -2, 3, 4}, "Lines", {p1, p2, p3, p4, p4, p1}, 2},
      {"past the points drops the corner", {1, 2, 5, 4}, "LineLoop", {p1, p2, p4}, 1},
      {"zero drops the corner", {0, 2, 3, 4}, "LineLoop", {p2, p3, p4}, 1},
      {"the lowest number names nothing", {INT32_MIN, 1, 2, 3}, "LineLoop", {p1, p2, p3}, 1},
      {"two corners make one edge", {1, 2, 0, 0}, "Lines", {p1, p2}, 0},
      {"all hidden draws no outline", {-1, -2, -3, 0}, "", {}, 1},
      {"no corners", {0, -5, 7, INT32_MAX}, "", {}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The face record itself is a fifth vertex: its position must never stand in for point 5.
    TPolyface_mesh_* mesh = Make(cSquare, {c.Face});
    Doc.Globals().SetFillmode(0);
    const std::vector<TPrimitive> prims = Draw(*mesh);
    if (c.Kind.empty()) {
      EXPECT_TRUE(prims.empty());
    } else {
      ASSERT_EQ(prims.size(), 1u);
      EXPECT_EQ(prims[0].Kind, c.Kind);
      ExpectPoints(prims[0].Vertices, c.Vertices);
    }
    Textured(*mesh);
    EXPECT_EQ(CountKind(Draw(*mesh), "Triangles"), c.Triangles);
    // The picks walk the same corners.
    TFangContextInfo fc = Context();
    foundation::TPoint centre{5, 5}, far1{50, 50}, far2{60, 60};
    mesh->Is_Point_Inside_Object3D(centre, fc);
    EXPECT_FALSE(mesh->IsTouchRect3D(fc, far1, far2));
  }
}

TEST_F(PolyfaceMeshes, AVertexListShorterThanTheCountsGivesWhatItHolds) {
  // 4 points and 3 faces announced, but only one face record stored.
  TPolyface_mesh_* mesh = Make(cSquare, {{1, 2, 3, 4}}, 4, 3);
  EXPECT_EQ(mesh->PointCount(), 4);
  EXPECT_EQ(mesh->FaceCount(), 3);
  EXPECT_EQ(mesh->VirtualPoints().size(), 4u);
  EXPECT_EQ(mesh->FaceList().size(), 1u);
  EXPECT_EQ(CountKind(Draw(*mesh), "LineLoop"), 1);
  // More points announced than stored: the points there are, no faces.
  TPolyface_mesh_* few = Make(cSquare, {}, 9, 2);
  EXPECT_EQ(few->VirtualPoints().size(), 4u);
  EXPECT_TRUE(few->FaceList().empty());
  // Negative counts count as none.
  TPolyface_mesh_* negative = Make(cSquare, {{1, 2, 3, 4}}, -3, -1);
  EXPECT_TRUE(negative->VirtualPoints().empty());
  EXPECT_TRUE(negative->FaceList().empty());
  EXPECT_TRUE(Draw(*negative).empty());
}

TEST_F(PolyfaceMeshes, OneMeshPointInTheRectangleIsEnoughToBeInside) {
  TPolyface_mesh_* mesh = Make(cSquare, {{1, 2, 3, 4}});
  TFangContextInfo c = Context();
  struct TCase {
    foundation::TPoint A, B;
    bool Inside;
  };
  const TCase cases[] = {
      {{9, 9}, {12, 12}, true},    // only corner 3 (10, 10)
      {{12, -1}, {8, 1}, true},    // only corner 2, corners given in the other order
      {{2, 2}, {8, 8}, false},     // inside the face but around no corner
      {{-5, -5}, {15, 15}, true},  // all four
  };
  for (const TCase& k : cases) {
    foundation::TPoint a = k.A, b = k.B;
    EXPECT_EQ(mesh->IsInsideRect3D(c, a, b), k.Inside) << k.A.X << "," << k.A.Y;
  }
  TPolyface_mesh_* empty = Make({}, {});
  foundation::TPoint a{-100, -100}, b{100, 100};
  EXPECT_FALSE(empty->IsInsideRect3D(c, a, b));
}

TEST_F(PolyfaceMeshes, IsTouchedOnlyByItsDrawnEdges) {
  // The quad's edges run along x = 0, x = 10, y = 0 and y = 10; the edge from corner 2 is hidden.
  TPolyface_mesh_* mesh = Make(cSquare, {{1, -2, 3, 4}});
  TFangContextInfo c = Context();
  struct TCase {
    const char* Name;
    foundation::TPoint A, B;
    bool Touched;
  };
  const TCase cases[] = {
      {"bottom edge 1-2", {4, -1}, {6, 1}, true},
      {"left edge 4-1", {-1, 4}, {1, 6}, true},
      {"top edge 3-4", {4, 9}, {6, 11}, true},
      {"hidden right edge 2-3", {9, 4}, {11, 6}, false},
      {"inside, no edge", {3, 3}, {7, 7}, false},
      // The diagonal 1-3 between the quad's two triangles is no edge of the face.
      {"on the diagonal", {4, 4}, {6, 6}, false},
  };
  for (const TCase& k : cases) {
    foundation::TPoint a = k.A, b = k.B;
    EXPECT_EQ(mesh->IsTouchRect3D(c, a, b), k.Touched) << k.Name;
  }
}

TEST_F(PolyfaceMeshes, APointInEitherTriangleOfAQuadHitsTheMesh) {
  TPolyface_mesh_* mesh = Make(cBent, {{1, 2, 3, 4}});
  TFangContextInfo c = Context();
  // On screen (x, y) the corners are (0,0), (2,0), (2,2), (0,2): the triangle 1-2-3 is below the
  // diagonal y = x, the triangle 1-3-4 above it.
  struct TCase {
    foundation::TPoint P;
    bool Hit;
  };
  const TCase cases[] = {{{2, 1}, true}, {{0, 1}, true}, {{1, 1}, true}, {{3, 1}, false}, {{-1, 1}, false}};
  for (const TCase& k : cases)
    EXPECT_EQ(mesh->Is_Point_Inside_Object3D(k.P, c), k.Hit) << k.P.X << "," << k.P.Y;
  TPolyface_mesh_* noFaces = Make(cBent, {});
  foundation::TPoint p{1, 1};
  EXPECT_FALSE(noFaces->Is_Point_Inside_Object3D(p, c));
}

TEST_F(PolyfaceMeshes, MoveShiftsTheMeshPointsAndKeepsTheFaces) {
  TPolyface_mesh_* mesh = Make(cSquare, {{1, 2, 3, 0}, {1, 3, 4, 0}});
  TPoint3D d{1, 2, 3};
  mesh->Move_(d);
  ExpectPoints(mesh->VirtualPoints(), {{1, 2, 3}, {11, 2, 3}, {11, 12, 3}, {1, 12, 3}});
  ASSERT_EQ(mesh->FaceList().size(), 2u);
  EXPECT_EQ(mesh->FaceList()[1].nf[2], 4);
  const std::vector<TPrimitive> prims = Draw(*mesh);
  ASSERT_EQ(prims.size(), 2u);
  ExpectPoints(prims[1].Vertices, {{1, 2, 3}, {11, 12, 3}, {1, 12, 3}});
  // Extents follow: x 1..11, y 2..12, z 3.
  mesh->RebuildExtents();
  ExpectPoint(mesh->MinExtent(), {1, 2, 3});
  ExpectPoint(mesh->MaxExtent(), {11, 12, 3});
}

TEST_F(PolyfaceMeshes, AssignCopiesCountsPointsAndFacesDeeply) {
  TPolyface_mesh_* source = Make(cBent, {{1, 2, 3, 4}, {1, 3, 4, 0}});
  TPolyface_mesh_* target = Make(cSquare, {{1, 2, 3, 0}}, 4, 1);
  target->Assign(*source);
  EXPECT_EQ(target->PointCount(), 4);
  EXPECT_EQ(target->FaceCount(), 2);
  ExpectPoints(target->VirtualPoints(), cBent);
  ASSERT_EQ(target->FaceList().size(), 2u);
  EXPECT_EQ(target->FaceList()[0].nf[3], 4);
  TPoint3D d{5, 0, 0};
  source->Move_(d);
  ExpectPoint(target->VirtualPoints()[1], cBent[1]);
  target->Assign(*target);
  EXPECT_EQ(target->FaceList().size(), 2u);
  // A plain polyline source keeps the target's counts and rebuilds over the copied vertices.
  foundation::TVertexList three;
  for (const TPoint3D& p : {TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0}, TPoint3D{1, 1, 0}}) three.NewItem().SetP(p);
  auto* polyline = List->AddPolyLine(1, 1, 0, {0, 0, 1}, {0, 0, 0}, 0, three, 0, 0, 8);
  target->Assign(*polyline);
  EXPECT_EQ(target->VirtualPoints().size(), 3u);
  EXPECT_TRUE(target->FaceList().empty());
}

TEST_F(PolyfaceMeshes, AnEmptyMeshKeepsItsExtentsDirty) {
  TPolyface_mesh_* empty = Make({}, {});
  empty->RebuildExtents();
  EXPECT_NE(empty->EntityOptions() & eoExtentsDirty, 0);
  TPolyface_mesh_* mesh = Make(cBent, {{1, 2, 3, 4}});
  mesh->RebuildExtents();
  EXPECT_EQ(mesh->EntityOptions() & eoExtentsDirty, 0);
  ExpectPoint(mesh->MaxExtent(), {2, 2, 2});
}

TEST_F(PolyfaceMeshes, SavesItsCountsAndReadsBackTheSameMesh) {
  TPolyface_mesh_* source = Make(cBent, {{1, 2, 3, 4}, {1, -3, 4, 0}});
  pugi::xml_document doc;
  ASSERT_TRUE(source->SaveToXML(doc.append_child("entitylist"), ""));
  const pugi::xml_node e = doc.first_child().first_child();
  auto* loaded = dynamic_cast<TPolyface_mesh_*>(List->NewItem(ek::PolyfaceMesh));
  ASSERT_NE(loaded, nullptr);
  ASSERT_TRUE(loaded->LoadFromXML(e));
  EXPECT_EQ(loaded->PointCount(), 4);
  EXPECT_EQ(loaded->FaceCount(), 2);
  ExpectPoints(loaded->VirtualPoints(), cBent);
  ASSERT_EQ(loaded->FaceList().size(), 2u);
  EXPECT_EQ(std::vector<int>(loaded->FaceList()[1].nf, loaded->FaceList()[1].nf + 4),
            (std::vector<int>{1, -3, 4, 0}));
  // Not an entity element: nothing read.
  EXPECT_FALSE(loaded->LoadFromXML(doc.first_child()));
}

TEST_F(PolyfaceMeshes, FacesReadFromAFaceListBecomeFaceRecordsThatLastThroughAMove) {
  // Four points saved without faces, then a face list (1, 2, 3) and (1, 3, 4) added by hand.
  TPolyface_mesh_* source = Make(cSquare, {});
  pugi::xml_document doc;
  ASSERT_TRUE(source->SaveToXML(doc.append_child("entitylist"), ""));
  pugi::xml_node e = doc.first_child().first_child();
  pugi::xml_node list = e.append_child("facelist");
  XMLSetName(list, "FFaceList");
  for (const TFace& f : {TFace{1, 2, 3, 0}, TFace{1, 3, 4, 0}}) {
    pugi::xml_node face = list.append_child("polyface");
    for (int k = 0; k < 4; ++k)
      face.append_child(("nf" + std::to_string(k + 1)).c_str()).text().set(std::to_string(f[k]).c_str());
  }
  auto* loaded = dynamic_cast<TPolyface_mesh_*>(List->NewItem(ek::PolyfaceMesh));
  ASSERT_TRUE(loaded->LoadFromXML(e));
  EXPECT_EQ(loaded->FaceCount(), 2);
  ASSERT_EQ(loaded->FaceList().size(), 2u);
  TPoint3D d{1, 0, 0};
  loaded->Move_(d);
  ASSERT_EQ(loaded->FaceList().size(), 2u);
  EXPECT_EQ(loaded->FaceList()[1].nf[2], 4);
  EXPECT_EQ(CountKind(Draw(*loaded), "LineLoop"), 2);
  // A face number that is not an integer is damaged input, reported as such.
  list.first_child().child("nf2").text().set("two");
  auto* damaged = dynamic_cast<TPolyface_mesh_*>(List->NewItem(ek::PolyfaceMesh));
  EXPECT_THROW(damaged->LoadFromXML(e), ECADXMLError);
}

TEST_F(PolyfaceMeshes, SnapsToItsPointsAndTheMiddlesOfItsDrawnEdges) {
  // The triangle (1, 2, 3) of the square 10..20 x 10..20: its edges are the bottom, the right side
  // and the diagonal from (20, 20) back to (10, 10), whose middle is (15, 15). The face record (at the
  // origin) and the chain of points (whose middles are (15, 10), (20, 15), (15, 20)) are no geometry.
  TPolyface_mesh_* mesh = Make({{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}}, {{1, 2, 3, 0}});
  Doc.Globals().SetOSMode(static_cast<std::int16_t>(osmEndpoint | osmMidpoint));
  TFangContextInfo c = Context();
  c.Fangrectwidth = 8;
  struct TCase {
    foundation::TPoint At;
    std::int32_t Bit;
    TPoint3D Snap;
  };
  const TCase cases[] = {
      {{16, 15}, osmMidpoint, {15, 15, 0}},  // the diagonal's middle, 1 pixel away
      {{11, 11}, osmEndpoint, {10, 10, 0}},  // point 1
      {{19, 14}, osmMidpoint, {20, 15, 0}},  // the right side's middle
  };
  for (const TCase& k : cases) {
    TFangResult r;
    mesh->ClosestVertex(k.At, c, r);
    EXPECT_EQ(r.Entity, static_cast<ICADTreeEntity*>(mesh)) << k.At.X << "," << k.At.Y;
    EXPECT_EQ(r.OsModeFlag, k.Bit) << k.At.X << "," << k.At.Y;
    ExpectPoint(r.closest_vertex, k.Snap);
  }
  // About (1, 1), by the face record at the origin, the mesh is not even touched.
  TFangResult none;
  mesh->ClosestVertex({1, 1}, c, none);
  EXPECT_EQ(none.Entity, nullptr);
  EXPECT_TRUE(none.EntityList.empty());
}
