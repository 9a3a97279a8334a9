// Feeds arbitrary bytes to the XML reader of entity lists. The list already holds one entity: a
// refused input (false or ECADXMLError) must leave exactly that entity. An accepted input is written
// again, read into a fresh list and written once more: both writes must agree. Face lists and
// vertex lists anywhere in the input go through their readers too. Any crash, sanitizer report,
// leak or broken round trip is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "cad/cad_document.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_xml.h"
#include "foundation/dovetta_error.h"

using namespace cad;

namespace {

TCAD_Document& Document() {
  static TCAD_Document* doc = [] {
    auto* d = new TCAD_Document();
    d->New(true);
    return d;
  }();
  return *doc;
}

std::string Text(const pugi::xml_document& aDocument) {
  std::ostringstream out;
  aDocument.save(out, "", pugi::format_raw);
  return out.str();
}

// Reads every "facelist" and "cadlist" below aNode; a face number that is no integer may throw.
void ReadNestedLists(pugi::xml_node aNode) {
  for (pugi::xml_node n : aNode.children()) {
    if (std::string(n.name()) == "facelist") {
      foundation::TFaceList faces;
      try {
        XMLReadFaceList(n, faces);
      } catch (const ECADXMLError&) {
      }
    } else if (std::string(n.name()) == "cadlist") {
      foundation::TVertexList vertices;
      XMLReadVertexList(vertices, n);
    }
    ReadNestedLists(n);
  }
}

// Whatever loaded is written, read and written again; both texts must agree.
void RoundTrip(TCAD_EntityList& aList) {
  pugi::xml_document first;
  aList.SaveToXML(first, "");
  TCAD_EntityList again(&Document());
  if (!again.LoadFromXML(first.first_child()) || again.Count() != aList.Count()) std::abort();
  pugi::xml_document second;
  again.SaveToXML(second, "");
  if (Text(first) != Text(second)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pugi::xml_document xml;
  if (!xml.load_buffer(data, size)) return 0;
  ReadNestedLists(xml);
  TCAD_EntityList list(&Document());
  TCAD_Entity* kept = list.AddLine(1, 1.0, 0, foundation::TPoint3D{0, 0, 1}, 0.0,
                                   foundation::TPoint3D{0, 0, 0}, foundation::TPoint3D{1, 0, 0});
  bool loaded = false;
  try {
    loaded = list.LoadFromXML(xml.document_element());
  } catch (const ECADXMLError&) {
  }
  if (!loaded) {
    if (list.Count() != 1 || list.GetItem(0) != kept) std::abort();  // a refused input changes nothing
    return 0;
  }
  RoundTrip(list);
  return 0;
}
