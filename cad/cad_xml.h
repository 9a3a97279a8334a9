// The XML form of the CAD engine: the typed value elements every entity, entity list, block and
// vertex list is written with ("int", "float", "bool", "str", "point3d"), the vertex-list, vertex
// and face-list forms of polylines and meshes, and the file loader of the block list.
//
// Numbers never pass through a locale: integers are decimal, floats the shortest general decimal
// text with '.' that reads back to the very same double (std::to_chars), NaN and infinities
// included ("nan", "inf", "-inf"); a reader takes any decimal text with '.' and an optional
// exponent. A value reader never fails: a missing element, another element type, a missing
// attribute or malformed text gives the caller's default. The exceptions are the face numbers of a
// "polyface" (XMLReadPolyFace throws ECADXMLError for a text that is not an integer) and
// XMLLoadFile (throws ECADXMLError when the parser rejects the file).
//
// What the XML form carries of each entity kind: the fourteen base values of every entity
// (TCAD_Entity::SaveToXML); the 3D polyline and the polygon mesh add Flag70, the widths, P1 and
// the vertices; the lightweight polyline adds Flag70, Flag38, Flag43, Segments and the vertices;
// the polyface mesh reads its faces from "FFaceList"; a dimension adds its type, points, text angle,
// text and style handle (the type decides whether kind 27 comes back linear or angular; its block is
// rebuilt at the first drawing). Every other kind (point, line, ray, construction line, circle, arc,
// ellipse, texts, attributes, multi-line text, insert, 3D face, solid, spline, hatch, arrows, light,
// viewport, leader, lens flare, planes, spheres, lightweight circles and discs) carries nothing
// beyond the base values: its own geometry, text, flags and settings come back at their
// construction defaults. The entity list reads only the kinds
// its factory makes by kind (NewItem); the light (26), lens flare (33), sphere (36), construction
// line (37), lightweight circle (38) and disc (39) are written but refused on reading.
//
// pugixml nodes are handles into their document, which owns them; a node must not outlive it.
// Interface thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "foundation/dovetta_error.h"
#include "foundation/point.h"
#include "foundation/vertex_list.h"

namespace cad {

// Damaged XML input: a file the parser rejects, an entity of a kind that cannot be read, a "kind"
// attribute that is no entity kind, a face number that is not an integer.
class ECADXMLError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

// --- names and kinds -------------------------------------------------------------------------------

// Sets attribute "name" when the element exists and aName is not empty.
void XMLSetName(pugi::xml_node aElement, const std::string& aName);
// The "name" attribute; false (and aName empty) when the element is missing or has none.
bool XMLGetName(pugi::xml_node aElement, std::string& aName);
// Sets attribute "kind" when the element exists and is named "entity".
void XMLSetEntityKind(pugi::xml_node aElement, std::uint8_t aKind);
// True and the "kind" of an "entity" element that has one; aKind unchanged otherwise. Throws
// ECADXMLError when the attribute is present but is not a decimal integer from 0 to 255.
bool XMLGetEntityKind(pugi::xml_node aElement, std::uint8_t& aKind);

// --- text forms of numbers --------------------------------------------------------------------------

// The shortest general decimal text with '.' that reads back to exactly aValue.
std::string XMLFloatToStr(double aValue);
// True and the value for a decimal text with '.' and optional exponent (surrounding blanks and a
// leading '+' allowed, "nan" and "inf" too); false and aValue unchanged otherwise.
bool XMLStrToFloat(const std::string& aText, double& aValue);
// True and the value for an optionally signed decimal integer in the 32-bit range (surrounding
// blanks allowed); false and aValue unchanged otherwise.
bool XMLStrToInt(const std::string& aText, std::int32_t& aValue);
// "1" or "0".
std::string XMLBoolToStr(bool aValue);
// True exactly for "True", "Wahr", "Ja", "Yes" and "1" (letter case as written).
bool XMLStrIsTrue(const std::string& aText);

// --- value elements ---------------------------------------------------------------------------------

void XMLWriteInt(std::int32_t aValue, pugi::xml_node aParent, const std::string& aName);
std::int32_t XMLReadInt(pugi::xml_node aElement, std::int32_t aDefault);
void XMLWriteFloat(pugi::xml_node aParent, const std::string& aName, double aValue);
double XMLReadFloat(pugi::xml_node aElement, double aDefault);
void XMLWriteBool(bool aValue, pugi::xml_node aParent, const std::string& aName);
bool XMLReadBool(pugi::xml_node aElement, bool aDefault);
void XMLWriteStr(const std::string& aText, pugi::xml_node aParent, const std::string& aName);
void XMLReadStr(pugi::xml_node aElement, const std::string& aDefault, std::string& aText);
// Coordinates that are exactly 0 are left out.
void XMLWritePoint3D(const foundation::TPoint3D& aPoint, pugi::xml_node aParent, const std::string& aName);
// Each of "x", "y", "z" of a "point3d" element, 0 when absent or malformed; the origin for any
// other element.
void XMLReadPoint3D(pugi::xml_node aElement, foundation::TPoint3D& aPoint);

// --- vertices, vertex lists and faces ----------------------------------------------------------------

// Appends "tkvertex" named aName with the values that are not at a new vertex's default.
void XMLWriteVertex(const foundation::TTKVertex& aVertex, pugi::xml_node aParent, const std::string& aName);
// False for a missing element or one not named "tkvertex"; otherwise reads every named child that
// is a vertex value (others are ignored) and returns true.
bool XMLReadVertex(foundation::TTKVertex& aVertex, pugi::xml_node aElement);
// Appends "cadlist" named aName with "FID" and "FParentID"; the new element in aElement.
void XMLWriteVertexListHeader(const foundation::TVertexList& aList, pugi::xml_node aParent,
                              const std::string& aName, pugi::xml_node& aElement);
// False for a missing element or one not named "cadlist"; otherwise "FID" and "FParentID" and true.
bool XMLReadVertexListHeader(foundation::TVertexList& aList, pugi::xml_node aElement);
// The header, then one "tkvertex" named aName per vertex.
void XMLWriteVertexList(const foundation::TVertexList& aList, pugi::xml_node aParent,
                        const std::string& aName);
// Replaces every vertex of aList by the "tkvertex" children of a "cadlist" (each a plain vertex:
// everything zero, the extrusion included, before its values are read); other children are
// skipped. The header's result, made true by a "cadlist" with children; a wrong element leaves the
// list empty and gives false.
bool XMLReadVertexList(foundation::TVertexList& aList, pugi::xml_node aElement);
// One face per child of a "facelist" (XMLReadPolyFace); empty for a missing element, one without
// children or one of another name. Throws what XMLReadPolyFace throws (aFaces then unchanged).
void XMLReadFaceList(pugi::xml_node aElement, foundation::TFaceList& aFaces);
// A zero face; for a "polyface" with children, each present "nf1" to "nf4" gives its point number
// from its text content. Throws ECADXMLError for a text that is not a 32-bit decimal integer.
void XMLReadPolyFace(pugi::xml_node aElement, foundation::TPolyFace& aFace);

// --- files ------------------------------------------------------------------------------------------

// False and a null aRoot when the file does not exist; otherwise aDocument holds the parsed file,
// aRoot is its document element, and the result is true. Throws ECADXMLError with the parser's
// reason and offset when the file cannot be read or parsed.
bool XMLLoadFile(const std::filesystem::path& aFileName, pugi::xml_document& aDocument,
                 pugi::xml_node& aRoot);

}  // namespace cad
