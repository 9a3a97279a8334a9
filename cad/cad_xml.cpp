#include "cad/cad_xml.h"

#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "foundation/cad_utilities.h"

namespace cad {

using foundation::TPoint3D;
using foundation::TTKVertex;
using foundation::TVertexList;

namespace {

constexpr double cSamePointTolerance = 1e-10;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view aText) {
  while (!aText.empty() && IsBlank(aText.front())) aText.remove_prefix(1);
  while (!aText.empty() && IsBlank(aText.back())) aText.remove_suffix(1);
  return aText;
}

// A leading '+' before a digit or a point, which from_chars does not take.
std::string_view WithoutPlus(std::string_view aText) {
  if (aText.size() > 1 && aText.front() == '+' && aText[1] != '-' && aText[1] != '+') aText.remove_prefix(1);
  return aText;
}

bool IsNamed(pugi::xml_node aElement, const char* aName) {
  return aElement && std::strcmp(aElement.name(), aName) == 0;
}

// The "value" attribute of an element of the given type, or nullptr.
const char* TypedValue(pugi::xml_node aElement, const char* aType) {
  if (!IsNamed(aElement, aType)) return nullptr;
  const pugi::xml_attribute value = aElement.attribute("value");
  return value ? value.value() : nullptr;
}

pugi::xml_node AppendValue(pugi::xml_node aParent, const char* aType, const std::string& aName) {
  pugi::xml_node element = aParent.append_child(aType);
  element.append_attribute("name").set_value(aName.c_str());
  return element;
}

double ReadCoordinate(pugi::xml_node aElement, const char* aAxis) {
  double value = 0.0;
  if (const pugi::xml_attribute a = aElement.attribute(aAxis)) XMLStrToFloat(a.value(), value);
  return value;
}

void WriteCoordinate(pugi::xml_node aElement, const char* aAxis, double aValue) {
  if (aValue != 0.0) aElement.append_attribute(aAxis).set_value(XMLFloatToStr(aValue).c_str());
}

// --- the vertex values ------------------------------------------------------------------------------

void WriteVertexInts(const TTKVertex& aVertex, pugi::xml_node aElement) {
  const std::array<std::pair<const char*, std::int32_t>, 5> flags{{{"FFlag70", aVertex.Flag70()},
                                                                   {"FFlag71", aVertex.Flag71()},
                                                                   {"FFlag72", aVertex.Flag72()},
                                                                   {"FFlag73", aVertex.Flag73()},
                                                                   {"FFlag74", aVertex.Flag74()}}};
  for (const auto& [name, value] : flags)
    if (value != 0) XMLWriteInt(value, aElement, name);
}

void WriteVertexFloats(const TTKVertex& aVertex, pugi::xml_node aElement) {
  const std::array<std::pair<const char*, double>, 4> values{{{"FStartwidth", aVertex.Startwidth()},
                                                              {"FEndwidth", aVertex.Endwidth()},
                                                              {"FBulge", aVertex.Bulge()},
                                                              {"FTangente", aVertex.Tangente()}}};
  for (const auto& [name, value] : values)
    if (value != 0.0) XMLWriteFloat(aElement, name, value);
}

void WriteVertexPoint(const TPoint3D& aPoint, pugi::xml_node aElement, const char* aName) {
  if (!foundation::SamePoint3D(aPoint, foundation::Origin3D, cSamePointTolerance))
    XMLWritePoint3D(aPoint, aElement, aName);
}

// Reads one named child into the vertex field of that name; other names change nothing.
void ReadVertexValue(TTKVertex& aVertex, const std::string& aName, pugi::xml_node aChild) {
  using TIntSetter = void (TTKVertex::*)(std::int32_t);
  using TFloatSetter = void (TTKVertex::*)(double);
  static const std::array<std::pair<const char*, TIntSetter>, 5> ints{{{"FFlag70", &TTKVertex::SetFlag70},
                                                                       {"FFlag71", &TTKVertex::SetFlag71},
                                                                       {"FFlag72", &TTKVertex::SetFlag72},
                                                                       {"FFlag73", &TTKVertex::SetFlag73},
                                                                       {"FFlag74", &TTKVertex::SetFlag74}}};
  static const std::array<std::pair<const char*, TFloatSetter>, 4> floats{
      {{"FStartwidth", &TTKVertex::SetStartwidth},
       {"FEndwidth", &TTKVertex::SetEndwidth},
       {"FBulge", &TTKVertex::SetBulge},
       {"FTangente", &TTKVertex::SetTangente}}};
  for (const auto& [name, setter] : ints)
    if (aName == name) return (aVertex.*setter)(XMLReadInt(aChild, 0));
  for (const auto& [name, setter] : floats)
    if (aName == name) return (aVertex.*setter)(XMLReadFloat(aChild, 0.0));
  TPoint3D p;
  if (aName == "FP") {
    XMLReadPoint3D(aChild, p);
    aVertex.SetP(p);
  } else if (aName == "FExtrusion") {
    XMLReadPoint3D(aChild, p);
    aVertex.SetExtrusion(p);
  } else if (aName == "FHandle") {
    std::string handle;
    XMLReadStr(aChild, "", handle);
    aVertex.Sethandle(handle);
  }
}

// The integer text content of a face number element; throws for anything else.
std::int32_t FaceNumber(pugi::xml_node aElement) {
  const std::string text = aElement.text().get();
  std::int32_t value = 0;
  if (!XMLStrToInt(text, value)) throw ECADXMLError("'" + text + "' is not a valid integer value");
  return value;
}

}  // namespace

// --- names and kinds -------------------------------------------------------------------------------

void XMLSetName(pugi::xml_node aElement, const std::string& aName) {
  if (!aElement || aName.empty()) return;
  pugi::xml_attribute name = aElement.attribute("name");
  if (!name) name = aElement.append_attribute("name");
  name.set_value(aName.c_str());
}

bool XMLGetName(pugi::xml_node aElement, std::string& aName) {
  aName.clear();
  const pugi::xml_attribute name = aElement ? aElement.attribute("name") : pugi::xml_attribute();
  if (!name) return false;
  aName = name.value();
  return true;
}

void XMLSetEntityKind(pugi::xml_node aElement, std::uint8_t aKind) {
  if (!IsNamed(aElement, "entity")) return;
  pugi::xml_attribute kind = aElement.attribute("kind");
  if (!kind) kind = aElement.append_attribute("kind");
  kind.set_value(std::to_string(aKind).c_str());
}

bool XMLGetEntityKind(pugi::xml_node aElement, std::uint8_t& aKind) {
  if (!IsNamed(aElement, "entity")) return false;
  const pugi::xml_attribute kind = aElement.attribute("kind");
  if (!kind) return false;
  std::int32_t value = 0;
  if (!XMLStrToInt(kind.value(), value) || value < 0 || value > 255)
    throw ECADXMLError(std::string("'") + kind.value() + "' is not a valid entity kind");
  aKind = static_cast<std::uint8_t>(value);
  return true;
}

// --- text forms of numbers --------------------------------------------------------------------------

std::string XMLFloatToStr(double aValue) {
  // Shortest round-trip form: fixed or exponent, whichever is shorter, always with '.'.
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), aValue);
  return std::string(buffer.data(), result.ptr);
}

bool XMLStrToFloat(const std::string& aText, double& aValue) {
  const std::string_view text = WithoutPlus(Trimmed(aText));
  if (text.empty()) return false;
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  aValue = value;
  return true;
}

bool XMLStrToInt(const std::string& aText, std::int32_t& aValue) {
  const std::string_view text = WithoutPlus(Trimmed(aText));
  if (text.empty()) return false;
  std::int32_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  aValue = value;
  return true;
}

std::string XMLBoolToStr(bool aValue) {
  return aValue ? "1" : "0";
}

bool XMLStrIsTrue(const std::string& aText) {
  return aText == "True" || aText == "Wahr" || aText == "Ja" || aText == "Yes" || aText == "1";
}

// --- value elements ---------------------------------------------------------------------------------

void XMLWriteInt(std::int32_t aValue, pugi::xml_node aParent, const std::string& aName) {
  AppendValue(aParent, "int", aName).append_attribute("value").set_value(std::to_string(aValue).c_str());
}

std::int32_t XMLReadInt(pugi::xml_node aElement, std::int32_t aDefault) {
  const char* text = TypedValue(aElement, "int");
  std::int32_t value = aDefault;
  if (text != nullptr) XMLStrToInt(text, value);
  return value;
}

void XMLWriteFloat(pugi::xml_node aParent, const std::string& aName, double aValue) {
  AppendValue(aParent, "float", aName).append_attribute("value").set_value(XMLFloatToStr(aValue).c_str());
}

double XMLReadFloat(pugi::xml_node aElement, double aDefault) {
  const char* text = TypedValue(aElement, "float");
  double value = aDefault;
  if (text != nullptr) XMLStrToFloat(text, value);
  return value;
}

void XMLWriteBool(bool aValue, pugi::xml_node aParent, const std::string& aName) {
  AppendValue(aParent, "bool", aName).append_attribute("value").set_value(XMLBoolToStr(aValue).c_str());
}

bool XMLReadBool(pugi::xml_node aElement, bool aDefault) {
  const char* text = TypedValue(aElement, "bool");
  return text != nullptr ? XMLStrIsTrue(text) : aDefault;
}

void XMLWriteStr(const std::string& aText, pugi::xml_node aParent, const std::string& aName) {
  AppendValue(aParent, "str", aName).append_attribute("value").set_value(aText.c_str());
}

void XMLReadStr(pugi::xml_node aElement, const std::string& aDefault, std::string& aText) {
  const char* text = TypedValue(aElement, "str");
  aText = text != nullptr ? std::string(text) : aDefault;
}

void XMLWritePoint3D(const TPoint3D& aPoint, pugi::xml_node aParent, const std::string& aName) {
  pugi::xml_node element = AppendValue(aParent, "point3d", aName);
  WriteCoordinate(element, "x", aPoint.x);
  WriteCoordinate(element, "y", aPoint.y);
  WriteCoordinate(element, "z", aPoint.z);
}

void XMLReadPoint3D(pugi::xml_node aElement, TPoint3D& aPoint) {
  aPoint = TPoint3D{};
  if (!IsNamed(aElement, "point3d")) return;
  aPoint =
      TPoint3D{ReadCoordinate(aElement, "x"), ReadCoordinate(aElement, "y"), ReadCoordinate(aElement, "z")};
}

// --- vertices, vertex lists and faces ----------------------------------------------------------------

void XMLWriteVertex(const TTKVertex& aVertex, pugi::xml_node aParent, const std::string& aName) {
  pugi::xml_node element = aParent.append_child("tkvertex");
  XMLSetName(element, aName);
  if (!aVertex.handle().empty()) XMLWriteStr(aVertex.handle(), element, "FHandle");
  WriteVertexInts(aVertex, element);
  WriteVertexFloats(aVertex, element);
  WriteVertexPoint(aVertex.P(), element, "FP");
  WriteVertexPoint(aVertex.Extrusion(), element, "FExtrusion");
}

bool XMLReadVertex(TTKVertex& aVertex, pugi::xml_node aElement) {
  if (!IsNamed(aElement, "tkvertex")) return false;
  std::string name;
  for (pugi::xml_node child : aElement.children())
    if (XMLGetName(child, name)) ReadVertexValue(aVertex, name, child);
  return true;
}

void XMLWriteVertexListHeader(const TVertexList& aList, pugi::xml_node aParent, const std::string& aName,
                              pugi::xml_node& aElement) {
  aElement = aParent.append_child("cadlist");
  XMLSetName(aElement, aName);
  XMLWriteInt(aList.ID(), aElement, "FID");
  XMLWriteInt(aList.ParentID(), aElement, "FParentID");
}

bool XMLReadVertexListHeader(TVertexList& aList, pugi::xml_node aElement) {
  if (!IsNamed(aElement, "cadlist")) return false;
  std::string name;
  for (pugi::xml_node child : aElement.children()) {
    if (!XMLGetName(child, name)) continue;
    if (name == "FID") aList.SetID(XMLReadInt(child, 0));
    if (name == "FParentID") aList.SetParentID(XMLReadInt(child, 0));
  }
  return true;
}

void XMLWriteVertexList(const TVertexList& aList, pugi::xml_node aParent, const std::string& aName) {
  pugi::xml_node element;
  XMLWriteVertexListHeader(aList, aParent, aName, element);
  for (int i = 0; i < aList.Count(); ++i) XMLWriteVertex(aList.Items(i), element, aName);
}

bool XMLReadVertexList(TVertexList& aList, pugi::xml_node aElement) {
  bool result = XMLReadVertexListHeader(aList, aElement);
  aList.Clear();
  if (!IsNamed(aElement, "cadlist") || !aElement.first_child()) return result;
  result = true;
  for (pugi::xml_node child : aElement.children("tkvertex")) {
    auto vertex = std::make_unique<TTKVertex>();
    result = XMLReadVertex(*vertex, child) && result;
    aList.Insert(aList.Count(), std::move(vertex));
  }
  return result;
}

void XMLReadFaceList(pugi::xml_node aElement, foundation::TFaceList& aFaces) {
  foundation::TFaceList faces;
  if (IsNamed(aElement, "facelist")) {
    for (pugi::xml_node child : aElement.children()) {
      if (child.type() != pugi::node_element) continue;
      XMLReadPolyFace(child, faces.emplace_back());
    }
  }
  aFaces.swap(faces);
}

void XMLReadPolyFace(pugi::xml_node aElement, foundation::TPolyFace& aFace) {
  aFace = foundation::TPolyFace{};
  if (!IsNamed(aElement, "polyface") || !aElement.first_child()) return;
  static constexpr std::array<const char*, 4> names{"nf1", "nf2", "nf3", "nf4"};
  for (std::size_t i = 0; i < names.size(); ++i)
    if (const pugi::xml_node number = aElement.child(names[i])) aFace.nf[i] = FaceNumber(number);
}

// --- files ------------------------------------------------------------------------------------------

bool XMLLoadFile(const std::filesystem::path& aFileName, pugi::xml_document& aDocument,
                 pugi::xml_node& aRoot) {
  aRoot = pugi::xml_node();
  std::error_code missing;
  if (!std::filesystem::exists(aFileName, missing)) return false;
  const pugi::xml_parse_result parsed = aDocument.load_file(aFileName.c_str());
  if (!parsed)
    throw ECADXMLError("The XML file " + aFileName.string() + " cannot be read: " + parsed.description() +
                       " at offset " + std::to_string(parsed.offset));
  aRoot = aDocument.document_element();
  return true;
}

}  // namespace cad
