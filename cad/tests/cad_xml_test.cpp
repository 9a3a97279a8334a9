// The XML form: value elements, vertex and face lists, files, and the entity and entity-list forms.
#include "cad/cad_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "cad/cad_entity_list.h"
#include "cad/cad_entity_lwpolyline.h"
#include "cad/cad_entity_polyline.h"
#include "cad/tests/cad_entity_fixture.h"
#include "test_support/temp_dir.h"

namespace cad {
namespace {

using foundation::TPoint3D;
using foundation::TTKVertex;
using foundation::TVertexList;

// Every attribute of an element as "name=value" pairs, in document order.
std::vector<std::string> Attributes(pugi::xml_node aElement) {
  std::vector<std::string> result;
  for (pugi::xml_attribute a : aElement.attributes())
    result.push_back(std::string(a.name()) + "=" + a.value());
  return result;
}

pugi::xml_node Parse(pugi::xml_document& aDocument, const char* aText) {
  EXPECT_TRUE(aDocument.load_string(aText)) << aText;
  return aDocument.document_element();
}

std::uint64_t Bits(double aValue) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &aValue, sizeof bits);
  return bits;
}

// --- floats ---------------------------------------------------------------------------------------

TEST(XMLFloat, WritesTheShortestTextThatReadsBackToTheSameDouble) {
  struct TCase {
    double Value;
    const char* Text;
  };
  // Expected texts are the shortest decimal forms of these doubles: 0.1 + 0.2 is the double just
  // above 0.3 (0.3000000000000000444...), which 15 significant digits would write as "0.3", a
  // different double; 1/3 needs 16 digits; 2^-1074 is the smallest subnormal.
  const TCase cases[] = {
      {2.5, "2.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},
      {-1250.0, "-1250"},
      {1e21, "1e+21"},
      {4.9406564584124654e-324, "5e-324"},
      {DBL_MAX, "1.7976931348623157e+308"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(XMLFloatToStr(c.Value), c.Text);
    double back = 0.0;
    ASSERT_TRUE(XMLStrToFloat(XMLFloatToStr(c.Value), back)) << c.Text;
    EXPECT_EQ(Bits(back), Bits(c.Value)) << c.Text;
  }
}

TEST(XMLFloat, KeepsNaNAndInfinities) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(XMLFloatToStr(inf), "inf");
  EXPECT_EQ(XMLFloatToStr(-inf), "-inf");
  double value = 0.0;
  ASSERT_TRUE(XMLStrToFloat(XMLFloatToStr(std::nan("")), value));
  EXPECT_TRUE(std::isnan(value));
  ASSERT_TRUE(XMLStrToFloat("-inf", value));
  EXPECT_EQ(value, -inf);
  ASSERT_TRUE(XMLStrToFloat("INF", value));
  EXPECT_EQ(value, inf);
}

TEST(XMLFloat, ReadsAnyDecimalTextWithPointAndExponent) {
  struct TCase {
    const char* Text;
    double Value;
  };
  const TCase cases[] = {{"2.5", 2.5},     {" 2.5 ", 2.5},        {"+2.5", 2.5}, {"2.5E3", 2500.0},
                         {"2.5e+3", 2500}, {"-0.25e-2", -0.0025}, {".5", 0.5},   {"7", 7.0},
                         {"1E-5", 1e-5},   {"-1250.000", -1250.0}};
  for (const TCase& c : cases) {
    double value = -99.0;
    EXPECT_TRUE(XMLStrToFloat(c.Text, value)) << c.Text;
    EXPECT_EQ(value, c.Value) << c.Text;
  }
}

TEST(XMLFloat, RefusesCommasSeparatorsAndGarbage) {
  for (const char* text :
       {"2,5", "1,000.5", "1.2.3", "", " ", "abc", "1e", "0x10", "2.5x", "+-1", "--1", "1e400"}) {
    double value = -99.0;
    EXPECT_FALSE(XMLStrToFloat(text, value)) << text;
    EXPECT_EQ(value, -99.0) << text;
  }
}

// A user locale with a decimal comma and a thousands point must not reach the file.
struct TCommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(XMLFloat, WritesAPointAndReadsBackUnderACommaLocale) {
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new TCommaPunct));
  pugi::xml_document doc;
  XMLWriteFloat(doc, "FLineTypScale", 1234.5);
  const double back = XMLReadFloat(doc.first_child(), 0.0);
  std::locale::global(previous);
  EXPECT_STREQ(doc.first_child().attribute("value").value(), "1234.5");
  EXPECT_EQ(back, 1234.5);
}

// --- value elements -------------------------------------------------------------------------------

TEST(XMLValues, WriteTypeNameAndValue) {
  pugi::xml_document doc;
  XMLWriteInt(-42, doc, "FColIndex");
  XMLWriteFloat(doc, "FLineTypScale", 2.5);
  XMLWriteBool(true, doc, "FVisibility");
  XMLWriteBool(false, doc, "Off");
  XMLWriteStr("A1 <&>", doc, "FEntityHandle");
  std::vector<std::string> written;
  for (pugi::xml_node e : doc.children()) {
    written.push_back(e.name());
    for (const std::string& a : Attributes(e)) written.push_back(a);
  }
  const std::vector<std::string> expected{
      "int",  "name=FColIndex",     "value=-42",   "float", "name=FLineTypScale", "value=2.5",
      "bool", "name=FVisibility",   "value=1",     "bool",  "name=Off",           "value=0",
      "str",  "name=FEntityHandle", "value=A1 <&>"};
  EXPECT_EQ(written, expected);
}

TEST(XMLValues, ReadTheDefaultForAnotherTypeAMissingValueOrMalformedText) {
  pugi::xml_document doc;
  Parse(doc,
        "<r><int name='a' value='12'/><int name='b' value='1.5'/><float name='c' value='12'/>"
        "<int name='d'/><int name='e' value='2147483648'/><int name='f' value=' -2147483648 '/>"
        "<str name='g' value='x'/><str name='h'/></r>");
  const pugi::xml_node r = doc.first_child();
  EXPECT_EQ(XMLReadInt(r.child("int"), 7), 12);
  EXPECT_EQ(XMLReadInt(r.find_child_by_attribute("name", "b"), 7), 7);
  EXPECT_EQ(XMLReadInt(r.find_child_by_attribute("name", "c"), 7), 7);
  EXPECT_EQ(XMLReadFloat(r.find_child_by_attribute("name", "c"), 0.5), 12.0);
  EXPECT_EQ(XMLReadFloat(r.child("int"), 0.5), 0.5);
  EXPECT_EQ(XMLReadInt(r.find_child_by_attribute("name", "d"), 7), 7);
  EXPECT_EQ(XMLReadInt(r.find_child_by_attribute("name", "e"), 7), 7);
  EXPECT_EQ(XMLReadInt(r.find_child_by_attribute("name", "f"), 7), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(XMLReadInt(pugi::xml_node(), 7), 7);
  std::string text;
  XMLReadStr(r.find_child_by_attribute("name", "g"), "def", text);
  EXPECT_EQ(text, "x");
  XMLReadStr(r.find_child_by_attribute("name", "h"), "def", text);
  EXPECT_EQ(text, "def");
  XMLReadStr(r.child("int"), "def", text);
  EXPECT_EQ(text, "def");
}

TEST(XMLValues, ReadBoolTrueOnlyForTheFiveTextsInTheirLetterCase) {
  struct TCase {
    const char* Text;
    bool Value;
  };
  const TCase cases[] = {{"True", true}, {"Wahr", true},  {"Ja", true},   {"Yes", true},
                         {"1", true},    {"true", false}, {"yes", false}, {"JA", false},
                         {"0", false},   {"", false},     {"2", false},   {" 1", false}};
  for (const TCase& c : cases) {
    pugi::xml_document doc;
    pugi::xml_node b = doc.append_child("bool");
    b.append_attribute("value").set_value(c.Text);
    EXPECT_EQ(XMLReadBool(b, !c.Value), c.Value) << '"' << c.Text << '"';
  }
  pugi::xml_document doc;
  Parse(doc, "<r><bool name='x'/><int name='y' value='1'/></r>");
  EXPECT_TRUE(XMLReadBool(doc.first_child().child("bool"), true));
  EXPECT_FALSE(XMLReadBool(doc.first_child().child("int"), false));
}

TEST(XMLValues, NameAndKindAttributes) {
  pugi::xml_document doc;
  pugi::xml_node entity = doc.append_child("entity");
  pugi::xml_node other = doc.append_child("int");
  XMLSetName(entity, "");
  EXPECT_FALSE(entity.attribute("name"));
  XMLSetName(entity, "E");
  XMLSetName(entity, "F");
  std::string name = "stale";
  EXPECT_TRUE(XMLGetName(entity, name));
  EXPECT_EQ(name, "F");
  EXPECT_FALSE(XMLGetName(other, name));
  EXPECT_EQ(name, "");
  EXPECT_FALSE(XMLGetName(pugi::xml_node(), name));

  std::uint8_t kind = 99;
  EXPECT_FALSE(XMLGetEntityKind(entity, kind));
  XMLSetEntityKind(other, 21);
  EXPECT_FALSE(other.attribute("kind"));
  XMLSetEntityKind(entity, 21);
  EXPECT_STREQ(entity.attribute("kind").value(), "21");
  EXPECT_TRUE(XMLGetEntityKind(entity, kind));
  EXPECT_EQ(kind, 21);
  EXPECT_FALSE(XMLGetEntityKind(other, kind));
  EXPECT_EQ(kind, 21);
}

TEST(XMLValues, AKindThatIsNoByteIsAnError) {
  for (const char* text : {"abc", "256", "-1", "1.5", ""}) {
    pugi::xml_document doc;
    pugi::xml_node entity = doc.append_child("entity");
    entity.append_attribute("kind").set_value(text);
    std::uint8_t kind = 3;
    EXPECT_THROW(XMLGetEntityKind(entity, kind), ECADXMLError) << text;
    EXPECT_EQ(kind, 3);
  }
}

TEST(XMLPoint3D, LeavesOutZeroCoordinatesAndReadsThemAsZero) {
  pugi::xml_document doc;
  XMLWritePoint3D(TPoint3D{0, 0, 0}, doc, "FMaxExtent");
  XMLWritePoint3D(TPoint3D{1.5, 0, -2}, doc, "FP");
  const pugi::xml_node zero = doc.first_child();
  const pugi::xml_node p = zero.next_sibling();
  EXPECT_EQ(Attributes(zero), std::vector<std::string>{"name=FMaxExtent"});
  EXPECT_EQ(Attributes(p), (std::vector<std::string>{"name=FP", "x=1.5", "z=-2"}));
  TPoint3D back{9, 9, 9};
  XMLReadPoint3D(zero, back);
  EXPECT_EQ(back, (TPoint3D{0, 0, 0}));
  XMLReadPoint3D(p, back);
  EXPECT_EQ(back, (TPoint3D{1.5, 0, -2}));
}

TEST(XMLPoint3D, ReadsMalformedCoordinatesAsZeroAndOtherElementsAsTheOrigin) {
  pugi::xml_document doc;
  Parse(doc, "<r><point3d x='1,5' y='2' z='q'/><float x='1' y='2' z='3'/></r>");
  TPoint3D p{9, 9, 9};
  XMLReadPoint3D(doc.first_child().first_child(), p);
  EXPECT_EQ(p, (TPoint3D{0, 2, 0}));
  p = TPoint3D{9, 9, 9};
  XMLReadPoint3D(doc.first_child().child("float"), p);
  EXPECT_EQ(p, (TPoint3D{0, 0, 0}));
}

// --- vertices -------------------------------------------------------------------------------------

TTKVertex FullVertex() {
  TTKVertex v;
  v.SetP(TPoint3D{1.25, -3, 0.1 + 0.2});
  v.Sethandle("2F");
  v.SetStartwidth(0.5);
  v.SetEndwidth(0.75);
  v.SetBulge(-0.41421356237309503);
  v.SetTangente(1e-7);
  v.SetExtrusion(TPoint3D{0, 0, 1});
  v.SetFlag70(16);
  v.SetFlag71(1);
  v.SetFlag72(-2);
  v.SetFlag73(3);
  v.SetFlag74(2147483647);
  return v;
}

void ExpectSameVertex(const TTKVertex& a, const TTKVertex& b) {
  EXPECT_EQ(a.P(), b.P());
  EXPECT_EQ(a.handle(), b.handle());
  EXPECT_EQ(a.Startwidth(), b.Startwidth());
  EXPECT_EQ(a.Endwidth(), b.Endwidth());
  EXPECT_EQ(a.Bulge(), b.Bulge());
  EXPECT_EQ(a.Tangente(), b.Tangente());
  EXPECT_EQ(a.Extrusion(), b.Extrusion());
  EXPECT_EQ(a.Flag70(), b.Flag70());
  EXPECT_EQ(a.Flag71(), b.Flag71());
  EXPECT_EQ(a.Flag72(), b.Flag72());
  EXPECT_EQ(a.Flag73(), b.Flag73());
  EXPECT_EQ(a.Flag74(), b.Flag74());
}

TEST(XMLVertex, WritesOnlyItsNameAndTheValuesNotAtTheirDefault) {
  pugi::xml_document doc;
  TTKVertex plain;
  plain.SetP(TPoint3D{2, 0, 0});
  plain.SetFlag72(5);
  XMLWriteVertex(TTKVertex{}, doc, "VertexList");
  XMLWriteVertex(plain, doc, "VertexList");
  const pugi::xml_node empty = doc.first_child();
  EXPECT_STREQ(empty.name(), "tkvertex");
  EXPECT_EQ(Attributes(empty), std::vector<std::string>{"name=VertexList"});
  EXPECT_FALSE(empty.first_child());
  std::vector<std::string> children;
  for (pugi::xml_node c : empty.next_sibling().children())
    children.push_back(std::string(c.name()) + ":" + c.attribute("name").value());
  EXPECT_EQ(children, (std::vector<std::string>{"int:FFlag72", "point3d:FP"}));
  TTKVertex back;
  EXPECT_TRUE(XMLReadVertex(back, empty.next_sibling()));
  ExpectSameVertex(back, plain);
}

TEST(XMLVertex, ReadsBackEveryField) {
  pugi::xml_document doc;
  const TTKVertex full = FullVertex();
  XMLWriteVertex(full, doc, "V");
  TTKVertex back;
  EXPECT_TRUE(XMLReadVertex(back, doc.first_child()));
  ExpectSameVertex(back, full);
}

TEST(XMLVertex, RefusesAnotherElementAndIgnoresUnknownNames) {
  pugi::xml_document doc;
  Parse(doc,
        "<r><cadlist/><tkvertex><float name='FBulge' value='0.5'/><int name='FOther' value='3'/>"
        "<float value='9'/></tkvertex></r>");
  TTKVertex v;
  EXPECT_FALSE(XMLReadVertex(v, doc.first_child().child("cadlist")));
  EXPECT_FALSE(XMLReadVertex(v, pugi::xml_node()));
  EXPECT_TRUE(XMLReadVertex(v, doc.first_child().child("tkvertex")));
  EXPECT_EQ(v.Bulge(), 0.5);
  EXPECT_EQ(v.Flag70(), 0);
}

TEST(XMLVertexList, RoundTripsHeaderAndVertices) {
  TVertexList list;
  list.SetID(7);
  list.SetParentID(-3);
  list.Insert(0, std::make_unique<TTKVertex>(FullVertex()));
  list.NewItem().SetP(TPoint3D{4, 5, 6});
  pugi::xml_document doc;
  XMLWriteVertexList(list, doc, "VertexList");
  const pugi::xml_node cadlist = doc.first_child();
  EXPECT_STREQ(cadlist.name(), "cadlist");
  EXPECT_STREQ(cadlist.attribute("name").value(), "VertexList");
  EXPECT_STREQ(cadlist.child("tkvertex").attribute("name").value(), "VertexList");

  TVertexList back;
  back.NewItem();
  back.NewItem();
  back.NewItem();
  EXPECT_TRUE(XMLReadVertexList(back, cadlist));
  EXPECT_EQ(back.ID(), 7);
  EXPECT_EQ(back.ParentID(), -3);
  ASSERT_EQ(back.Count(), 2);
  ExpectSameVertex(back.Items(0), list.Items(0));
  ExpectSameVertex(back.Items(1), list.Items(1));
}

TEST(XMLVertexList, EmptiesTheListForAWrongElementAndSkipsForeignChildren) {
  pugi::xml_document doc;
  Parse(doc,
        "<r><tkvertex/><cadlist><int name='FID' value='4'/><polyface/><tkvertex/></cadlist><cadlist/></r>");
  TVertexList list;
  list.NewItem();
  EXPECT_FALSE(XMLReadVertexList(list, doc.first_child().child("tkvertex")));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(XMLReadVertexList(list, doc.first_child().child("cadlist")));
  EXPECT_EQ(list.ID(), 4);
  ASSERT_EQ(list.Count(), 1);
  // A read vertex starts plain: even its extrusion is zero.
  EXPECT_EQ(list.Items(0).Extrusion(), (TPoint3D{0, 0, 0}));
  list.NewItem();
  EXPECT_TRUE(XMLReadVertexList(list, doc.first_child().last_child()));
  EXPECT_EQ(list.Count(), 0);
}

// --- faces ----------------------------------------------------------------------------------------

TEST(XMLFaceList, ReadsTheFourPointNumbersOfEveryFace) {
  pugi::xml_document doc;
  Parse(doc,
        "<facelist><polyface><nf1>1</nf1><nf2>-2</nf2><nf3> 3 </nf3><nf4>0</nf4></polyface>"
        "<polyface><nf2>5</nf2></polyface><polyface/><other><nf1>4</nf1></other></facelist>");
  foundation::TFaceList faces;
  XMLReadFaceList(doc.first_child(), faces);
  ASSERT_EQ(faces.size(), 4u);
  EXPECT_EQ(std::vector<int>(faces[0].nf, faces[0].nf + 4), (std::vector<int>{1, -2, 3, 0}));
  EXPECT_EQ(std::vector<int>(faces[1].nf, faces[1].nf + 4), (std::vector<int>{0, 5, 0, 0}));
  EXPECT_EQ(std::vector<int>(faces[2].nf, faces[2].nf + 4), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(std::vector<int>(faces[3].nf, faces[3].nf + 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST(XMLFaceList, IsEmptyForAMissingChildlessOrForeignElement) {
  pugi::xml_document doc;
  Parse(doc, "<r><facelist/><polyface><nf1>1</nf1></polyface></r>");
  foundation::TFaceList faces(3);
  XMLReadFaceList(pugi::xml_node(), faces);
  EXPECT_TRUE(faces.empty());
  faces.resize(2);
  XMLReadFaceList(doc.first_child().child("facelist"), faces);
  EXPECT_TRUE(faces.empty());
  faces.resize(2);
  XMLReadFaceList(doc.first_child().child("polyface"), faces);
  EXPECT_TRUE(faces.empty());
}

TEST(XMLFaceList, AFaceNumberThatIsNoIntegerIsAnErrorAndChangesNothing) {
  for (const char* number : {"1.5", "x", "", "4294967296"}) {
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("facelist");
    list.append_child("polyface").append_child("nf1").text().set("2");
    list.append_child("polyface").append_child("nf3").text().set(number);
    foundation::TFaceList faces(1);
    faces[0].nf[0] = 9;
    EXPECT_THROW(XMLReadFaceList(list, faces), ECADXMLError) << number;
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].nf[0], 9);
  }
}

// --- files ----------------------------------------------------------------------------------------

TEST(XMLLoadFile, GivesFalseForAMissingFileTheRootForAGoodOneAndAnErrorForABrokenOne) {
  test_support::TempDir dir;
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("stale");
  EXPECT_FALSE(XMLLoadFile(dir.Path() / "missing.xml", doc, root));
  EXPECT_FALSE(root);

  test_support::WriteFile(dir.File("blocks.xml"),
                          "<?xml version=\"1.0\"?>\n<blocklist><int name='n' value='1'/></blocklist>");
  ASSERT_TRUE(XMLLoadFile(dir.Path() / "blocks.xml", doc, root));
  EXPECT_STREQ(root.name(), "blocklist");
  EXPECT_EQ(XMLReadInt(root.first_child(), 0), 1);

  test_support::WriteFile(dir.File("broken.xml"), "<blocklist><int></blocklist>");
  EXPECT_THROW(XMLLoadFile(dir.Path() / "broken.xml", doc, root), ECADXMLError);
}

}  // namespace
}  // namespace cad

// --- entities and entity lists --------------------------------------------------------------------

namespace cad {
namespace {

using foundation::TPoint3D;
using shapetest::TEntityListFixture;

struct XMLEntities : TEntityListFixture {
  pugi::xml_document Xml;

  // Distinct base values through the setters, then the derived state both sides compute alike.
  static void SetBaseValues(TCAD_Entity& e, int aSeed) {
    e.SetColIndex(static_cast<std::int16_t>(1 + aSeed % 250));
    e.SetLayerID(1000 + aSeed);
    e.SetLineTypeID(-aSeed);
    e.SetLineTypeScale(0.1 + 0.2);
    e.SetVisibility(aSeed % 2 == 0);
    e.SetLineWidth(static_cast<std::uint8_t>(2 + aSeed % 7));
    e.SetEntityhandle("H" + std::to_string(aSeed));
    e.SetTKFlag(0x200 | aSeed);
    e.Tag = -7 * aSeed;
    e.SetThickness(1.0 / 3.0);
    e.SetPrivateBrush("Stahl");
    e.SetExtrusion(TPoint3D{0.0, 0.6, 0.8});
  }

  static void Settle(TCAD_Entity& e) {
    e.GetOCS_WCS();
    e.ResetExtents();
    e.RebuildExtents();
  }

  static void ExpectSameBase(const TCAD_Entity& a, const TCAD_Entity& b) {
    const std::string kind = "kind " + std::to_string(a.EntityKind());
    EXPECT_EQ(a.EntityKind(), b.EntityKind()) << kind;
    EXPECT_EQ(a.ColIndex(), b.ColIndex()) << kind;
    EXPECT_EQ(a.LayerID(), b.LayerID()) << kind;
    EXPECT_EQ(a.LineTypeID(), b.LineTypeID()) << kind;
    EXPECT_EQ(Bits(a.LineTypeScale()), Bits(b.LineTypeScale())) << kind;
    EXPECT_EQ(a.Visibility(), b.Visibility()) << kind;
    EXPECT_EQ(a.LineWidth(), b.LineWidth()) << kind;
    EXPECT_EQ(a.Entityhandle(), b.Entityhandle()) << kind;
    EXPECT_EQ(a.TKFlag(), b.TKFlag()) << kind;
    EXPECT_EQ(a.Tag, b.Tag) << kind;
    EXPECT_EQ(Bits(a.Thickness()), Bits(b.Thickness())) << kind;
    EXPECT_EQ(a.PrivateBrush(), b.PrivateBrush()) << kind;
    EXPECT_EQ(a.Extrusion(), b.Extrusion()) << kind;
    EXPECT_EQ(a.MaxExtent(), b.MaxExtent()) << kind;
    EXPECT_EQ(a.MinExtent(), b.MinExtent()) << kind;
  }

  static void ExpectSameVertices(const foundation::TVertexList& a, const foundation::TVertexList& b) {
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) ExpectSameVertex(a.Items(i), b.Items(i));
  }

  // The (element, "name") pairs of an element's children, in order.
  static std::vector<std::string> Children(pugi::xml_node aElement) {
    std::vector<std::string> result;
    for (pugi::xml_node c : aElement.children())
      result.push_back(std::string(c.name()) + ":" + c.attribute("name").value());
    return result;
  }

  // A 3D polyline and a lightweight polyline whose own values all differ from their defaults.
  TPolyline_& AddPolyline() {
    foundation::TVertexList vertices;
    vertices.Insert(0, std::make_unique<TTKVertex>(FullVertex()));
    vertices.NewItem().SetP(TPoint3D{10, 5, 2});
    auto* p = dynamic_cast<TPolyline_*>(
        List->AddPolyLine(1, 1.0, 0, TPoint3D{0, 0, 1}, TPoint3D{1, 2, 3}, 0.0, vertices, 0.25, 1e-3, 9));
    EXPECT_NE(p, nullptr);
    return *p;
  }
  TLWPolyline_& AddLWPolyline() {
    auto* p = dynamic_cast<TLWPolyline_*>(List->AddLWPolyLine(1, 1.0, 0, TPoint3D{0, 0, 1}, 0.0,
                                                              {TPoint3D{0, 0, 0}, TPoint3D{2, 0, 0}},
                                                              {1.0, 0.0}, 1, 0.1 + 0.2, 0.75));
    EXPECT_NE(p, nullptr);
    p->SetSegments(8);
    return *p;
  }
};

TEST_F(XMLEntities, WriteTheEntityElementWithKindNameAndTheBaseValuesInOrder) {
  TCAD_Entity* line = List->AddLine(1, 2.5, 0, TPoint3D{0, 0, 1}, 0.0, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->SaveToXML(Xml, "L1"));
  EXPECT_TRUE(line->SaveToXML(Xml, ""));
  const pugi::xml_node named = Xml.first_child();
  EXPECT_EQ(Attributes(named), (std::vector<std::string>{"name=L1", "kind=2"}));
  EXPECT_EQ(Attributes(named.next_sibling()), std::vector<std::string>{"kind=2"});
  const std::vector<std::string> expected{"int:FColIndex",       "int:FLayerID",      "int:FLineTypID",
                                          "float:FLineTypScale", "bool:FVisibility",  "int:FLineWidth",
                                          "str:FEntityHandle",   "int:FTKFlag",       "int:FTag",
                                          "float:FThickness",    "str:FPrivateBrush", "point3d:FExtrusion",
                                          "point3d:FMaxExtent",  "point3d:FMinExtent"};
  EXPECT_EQ(Children(named), expected);
  EXPECT_STREQ(named.find_child_by_attribute("name", "FLineTypScale").attribute("value").value(), "2.5");
  EXPECT_FALSE(line->SaveToXML(pugi::xml_node(), "x"));
}

TEST_F(XMLEntities, WriteTheListValuesThenEveryEntityWithoutName) {
  List->ListFlag = 12;
  List->SetBlockColInx(3);
  List->AddLine(1, 1.0, 0, TPoint3D{0, 0, 1}, 0.0, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  List->AddCircle(1, 1.0, 0, TPoint3D{0, 0, 1}, 0.0, 0.0, TPoint3D{0, 0, 0}, 1.0);
  EXPECT_TRUE(List->SaveToXML(Xml, "Model"));
  const pugi::xml_node list = Xml.first_child();
  EXPECT_STREQ(list.name(), "entitylist");
  EXPECT_EQ(Attributes(list), std::vector<std::string>{"name=Model"});
  EXPECT_EQ(Children(list),
            (std::vector<std::string>{"int:accessflag", "int:FBlockcolinx", "int:FListFlag", "int:FDrawStyle",
                                      "int:FListType", "entity:", "entity:"}));
  EXPECT_EQ(XMLReadInt(list.find_child_by_attribute("name", "FListFlag"), 0), 12);
  EXPECT_STREQ(list.last_child().attribute("kind").value(), "3");
}

// One entity of every kind the program makes, written and read back: the base values of all, the
// polylines' own values and vertices too. Kinds the factory's NewItem does not make are written
// like any other but refused on reading (next test).
TEST_F(XMLEntities, ReadBackEveryKindNewItemMakesEqual) {
  std::vector<std::uint8_t> kinds;
  for (int k = 1; k <= 255; ++k) {
    const auto kind = static_cast<std::uint8_t>(k);
    if (EntityKindMaker(kind) == nullptr || !IsNewItemKind(kind)) continue;
    TCAD_Entity* e = List->NewItem(kind);
    ASSERT_NE(e, nullptr) << k;
    SetBaseValues(*e, k);
    kinds.push_back(kind);
  }
  // The families of this drawing's first slices are there whatever lands later.
  for (std::uint8_t k : {ek::Point, ek::Line, ek::Circle, ek::Arc, ek::Text, ek::LWPolyline, ek::Polyline})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << int(k);
  TPolyline_& poly = AddPolyline();
  SetBaseValues(poly, 300);
  TLWPolyline_& lw = AddLWPolyline();
  SetBaseValues(lw, 301);
  for (int i = 0; i < List->Count(); ++i) Settle(*List->GetItem(i));
  Doc.MaterialLibrary().Materials.push_back(TGLLibMaterial{"Stahl", {}, {}, false});

  ASSERT_TRUE(List->SaveToXML(Xml, ""));
  TCAD_EntityList back(&Doc);
  ASSERT_TRUE(back.LoadFromXML(Xml.first_child()));
  ASSERT_EQ(back.Count(), List->Count());
  for (int i = 0; i < List->Count(); ++i) ExpectSameBase(*List->GetItem(i), *back.GetItem(i));

  const auto& poly2 = dynamic_cast<const TPolyline_&>(*back.GetItem(List->Count() - 2));
  EXPECT_EQ(poly2.Flag70(), 9);
  EXPECT_EQ(poly2.StartWidth(), 0.25);
  EXPECT_EQ(poly2.EndWidth(), 1e-3);
  EXPECT_EQ(poly2.P1(), (TPoint3D{1, 2, 3}));
  ExpectSameVertices(poly2.VertexList(), poly.VertexList());
  EXPECT_EQ(poly2.VirtualPoints(), poly.VirtualPoints());
  const auto& lw2 = dynamic_cast<const TLWPolyline_&>(*back.GetItem(List->Count() - 1));
  EXPECT_EQ(lw2.Flag70(), 1);
  EXPECT_EQ(Bits(lw2.Flag38()), Bits(0.1 + 0.2));
  EXPECT_EQ(lw2.Flag43(), 0.75);
  EXPECT_EQ(lw2.SegmentCount(), 8);
  ExpectSameVertices(lw2.VertexList(), lw.VertexList());
  // Bulge 1 is a half turn: round(1/2 × 8) = 4 arc points from (0,0) to (2,0), after the first
  // vertex, then the closing straight segment back to (0,0): 6 outline points.
  EXPECT_EQ(lw2.Outline().size(), 6u);
  EXPECT_EQ(lw2.Outline(), lw.Outline());
  // The shared colour and the material follow the loaded values.
  EXPECT_EQ(back.GetItem(0)->EntityGLColor(), List->GetItem(0)->EntityGLColor());
  EXPECT_NE(back.GetItem(0)->EntityGLColor(), nullptr);
  EXPECT_EQ(back.GetItem(0)->MaterialInfo.LibMaterial, Doc.MaterialLibrary().LibMaterialByName("Stahl"));
}

TEST_F(XMLEntities, RefuseKindsNewItemDoesNotMakeAndKeepTheListAsItWas) {
  std::vector<int> refused{0, 10, 22, 200, 255};
  for (int k = 1; k <= 255; ++k)
    if (EntityKindMaker(static_cast<std::uint8_t>(k)) != nullptr &&
        !IsNewItemKind(static_cast<std::uint8_t>(k)))
      refused.push_back(k);
  EXPECT_NE(std::find(refused.begin(), refused.end(), int(ek::Light)), refused.end());
  TCAD_Entity* kept = List->AddLine(1, 1.0, 0, TPoint3D{0, 0, 1}, 0.0, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  List->ListFlag = 4;
  for (int k : refused) {
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("entitylist");
    XMLWriteInt(99, list, "FListFlag");
    pugi::xml_node circle = list.append_child("entity");
    circle.append_attribute("kind").set_value(3);
    list.append_child("entity").append_attribute("kind").set_value(k);
    try {
      List->LoadFromXML(list);
      ADD_FAILURE() << "kind " << k << " was read";
    } catch (const ECADXMLError& e) {
      EXPECT_NE(std::string(e.what()).find("kind " + std::to_string(k)), std::string::npos) << e.what();
    }
    ASSERT_EQ(List->Count(), 1) << k;
    EXPECT_EQ(List->GetItem(0), kept);
    EXPECT_EQ(List->ListFlag, 4);
  }
}

TEST_F(XMLEntities, RefuseAKindThatIsNoNumberAndKeepTheList) {
  List->AddLine(1, 1.0, 0, TPoint3D{0, 0, 1}, 0.0, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  pugi::xml_node list = Parse(Xml, "<entitylist><entity kind='3'/><entity kind='two'/></entitylist>");
  EXPECT_THROW(List->LoadFromXML(list), ECADXMLError);
  ASSERT_EQ(List->Count(), 1);
  EXPECT_EQ(List->GetItem(0)->EntityKind(), ek::Line);
}

// Another root than "entitylist" is no list: nothing is read, and nothing that was there is lost.
TEST_F(XMLEntities, KeepTheEntitiesWhenTheElementIsNoEntityList) {
  List->AddLine(1, 1.0, 0, TPoint3D{0, 0, 1}, 0.0, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  pugi::xml_node other = Parse(Xml, "<entity kind='3'/>");
  EXPECT_FALSE(List->LoadFromXML(other));
  EXPECT_FALSE(List->LoadFromXML(pugi::xml_node()));
  EXPECT_EQ(List->Count(), 1);
}

TEST_F(XMLEntities, SkipNamedEntitiesAndTakeTheListValuesButNeverTheWriteDepth) {
  List->AddLine(1, 1.0, 0, TPoint3D{0, 0, 1}, 0.0, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  pugi::xml_node list =
      Parse(Xml,
            "<entitylist><int name='accessflag' value='5'/><int name='FBlockcolinx' value='7'/>"
            "<int name='FListFlag' value='-3'/><int name='FDrawStyle' value='2'/>"
            "<int name='FListType' value='1'/><entity name='x' kind='2'/><entity kind='3'/>"
            "<entity/><foo kind='2'/></entitylist>");
  ASSERT_TRUE(List->LoadFromXML(list));
  ASSERT_EQ(List->Count(), 1);
  EXPECT_EQ(List->GetItem(0)->EntityKind(), ek::Circle);
  EXPECT_EQ(List->AccessFlag(), 0);
  EXPECT_EQ(List->BlockColInx(), 7);
  EXPECT_EQ(List->ListFlag, -3);
  EXPECT_EQ(List->DrawStyle(), TSelectDrawStyle::sdHighlighted);
  EXPECT_EQ(List->ListType(), TEntityListType::eltBlock);
}

TEST_F(XMLEntities, GiveEnumerationsOutsideTheirRangeTheirFirstValue) {
  List->SetDrawStyle(TSelectDrawStyle::sdSelected);
  List->SetListType(TEntityListType::eltHatchlist);
  pugi::xml_node list = Parse(
      Xml, "<entitylist><int name='FDrawStyle' value='3'/><int name='FListType' value='-1'/></entitylist>");
  ASSERT_TRUE(List->LoadFromXML(list));
  EXPECT_EQ(List->DrawStyle(), TSelectDrawStyle::sdLayer);
  EXPECT_EQ(List->ListType(), TEntityListType::eltStandard);
}

TEST_F(XMLEntities, GiveAnEntityWithoutHandleANewOneAndRebuildExtentsFromItsOwnPoints) {
  pugi::xml_node list =
      Parse(Xml,
            "<entitylist><entity kind='12'><point3d name='FMaxExtent' x='1e9' y='1e9'/>"
            "<cadlist name='VertexList'><tkvertex><point3d name='FP'/></tkvertex>"
            "<tkvertex><point3d name='FP' x='10' y='5'/></tkvertex></cadlist></entity>"
            "<entity kind='2'><str name='FEntityHandle' value='1F'/></entity></entitylist>");
  const std::string seed = Doc.Globals().Handseed();
  ASSERT_TRUE(List->LoadFromXML(list));
  ASSERT_EQ(List->Count(), 2);
  EXPECT_EQ(List->GetItem(0)->Entityhandle(), seed);
  EXPECT_EQ(List->GetItem(1)->Entityhandle(), "1F");
  // The two vertices (0,0,0) and (10,5,0) bound the open polyline.
  EXPECT_EQ(List->GetItem(0)->MaxExtent(), (TPoint3D{10, 5, 0}));
  EXPECT_EQ(List->GetItem(0)->MinExtent(), (TPoint3D{0, 0, 0}));
}

TEST_F(XMLEntities, ReadBaseValuesWithoutNotifyingAndDefaultWhatDoesNotFit) {
  TCAD_Entity* line = List->AddLine(4, 1.0, 0, TPoint3D{0, 0, 1}, 0.0, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  line->Tag = 5;
  int changes = 0;
  line->OnDataChange = [&changes](TCAD_Entity*) { ++changes; };
  List->OnChange = [&changes](void*) { ++changes; };
  pugi::xml_node e =
      Parse(Xml,
            "<entity kind='2'><int name='FColIndex' value='70000'/><int name='FLineWidth' value='256'/>"
            "<int name='FLayerID' value='3'/><float name='FThickness' value='1,5'/>"
            "<bool name='FVisibility' value='Ja'/><int name='Unknown' value='1'/></entity>");
  EXPECT_TRUE(line->LoadFromXML(e));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(line->ColIndex(), 0);
  EXPECT_EQ(line->LineWidth(), 0);
  EXPECT_EQ(line->LayerID(), 3);
  EXPECT_EQ(line->Thickness(), 0.0);
  EXPECT_TRUE(line->Visibility());
  EXPECT_EQ(line->Tag, 5);
  EXPECT_NE(line->EntityOptions() & eoOCSWCSDirty, 0);
}

TEST_F(XMLEntities, RefuseAnotherElementOrAnotherKind) {
  TCAD_Entity* line = List->AddLine(1, 1.0, 0, TPoint3D{0, 0, 1}, 0.0, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  pugi::xml_node r = Parse(Xml,
                           "<r><entity kind='3'><int name='FLayerID' value='3'/></entity>"
                           "<entitylist><int name='FLayerID' value='4'/></entitylist></r>");
  EXPECT_FALSE(line->LoadFromXML(r.child("entity")));
  EXPECT_FALSE(line->LoadFromXML(r.child("entitylist")));
  EXPECT_FALSE(line->LoadFromXML(pugi::xml_node()));
  EXPECT_EQ(line->LayerID(), 0);
  EXPECT_EQ(line->EntityKind(), ek::Line);
}

TEST_F(XMLEntities, KeepThePolylineVerticesWithoutAVertexListAndReplaceThemWithOne) {
  TPolyline_& poly = AddPolyline();
  pugi::xml_node r = Parse(Xml,
                           "<r><entity kind='21'><float name='FStartWidth' value='q'/></entity>"
                           "<entity kind='21'><cadlist name='VertexList'><tkvertex><point3d name='FP' x='7'/>"
                           "</tkvertex></cadlist></entity></r>");
  ASSERT_TRUE(poly.LoadFromXML(r.first_child()));
  EXPECT_EQ(poly.VertexList().Count(), 2);
  EXPECT_EQ(poly.StartWidth(), 0.0);
  EXPECT_EQ(poly.EndWidth(), 1e-3);
  ASSERT_TRUE(poly.LoadFromXML(r.last_child()));
  ASSERT_EQ(poly.VertexList().Count(), 1);
  EXPECT_EQ(poly.VirtualPoints(), (foundation::TPointList{TPoint3D{7, 0, 0}}));
}

}  // namespace
}  // namespace cad
