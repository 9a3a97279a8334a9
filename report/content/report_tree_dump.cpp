/*
 * Writes a report tree as plain text by walking it depth first: an object's line comes first, then
 * its short values, then its child list one level deeper. The stream overload loads the bytes into
 * a local tree and passes that to the tree overload, so both share one output format. The
 * recursion appends to a single string handed down by reference.
 */
#include "report/content/report_tree_dump.h"

#include "foundation/number_format.h"
#include "report/content/print_library_abi.h"
#include "uniobject/picture_stream_kinds.h"
#include "uniobject/property_list.h"
#include "uniobject/scalar_kinds.h"

namespace report {
namespace {

using namespace uniobject;

// A formula is shown in full because its bytes are its source text; a PNG or image file is shown
// by size alone, so two different ones of equal size dump alike.
std::string PictureText(const TPr_Image_Short& aImage) {
  const auto& picture = aImage.Value_Image();
  if (!picture || picture->FData.empty()) return "picture (empty)";
  if (picture->FGraphicKind == rpkFormulaSource)
    return "formula \"" + std::string(picture->FData.begin(), picture->FData.end()) + "\"";
  if (picture->FGraphicKind == rpkPng) return "png " + std::to_string(picture->FData.size()) + " bytes";
  if (picture->FGraphicKind == rpkImageFile)
    return "image file " + std::to_string(picture->FData.size()) + " bytes";
  return "picture of kind " + std::to_string(picture->FGraphicKind);
}

// The reported kind alone selects the static_cast, so it must match the object's real class;
// nothing checks this at run time.
std::string ValueText(const TPropertyObject_Short& aValue) {
  switch (aValue.PropertyKind()) {
    case TPropertyKind::pkText:
      return "text \"" + static_cast<const TPr_Text_Short&>(aValue).Value_Text() + "\"";
    case TPropertyKind::pkLongInt:
      return "longint " + std::to_string(static_cast<const TPr_LongInt_Short&>(aValue).GetValue());
    case TPropertyKind::pkDouble:
      return "double " + foundation::FloatToStr(static_cast<const TPr_Double_Short&>(aValue).GetValue(),
                                                foundation::TFormatSettings::Invariant());
    case TPropertyKind::pkBoolean:
      return static_cast<const TPr_Boolean_Short&>(aValue).Value_Boolean() ? "boolean true" : "boolean false";
    case TPropertyKind::pkImage:
      return PictureText(static_cast<const TPr_Image_Short&>(aValue));
    default:
      return "value of kind " + std::to_string(static_cast<int>(aValue.PropertyKind()));
  }
}

void DumpList(const TUniversalList& aList, int aLevel, std::string& aText) {
  // Two blanks per level: an object at level 2 is indented by four, its values by six.
  const std::string indent(static_cast<std::size_t>(aLevel) * 2, ' ');
  for (int i = 0; i < aList.Count(); ++i) {
    const TUniversalObject& object = *aList.Get(i);
    aText += indent + object.Name() + " #" + std::to_string(object.ID()) + "\n";
    if (const TPropertyList_Short* values = object.ShortProps())
      for (int v = 0; v < values->Count(); ++v)
        aText +=
            indent + "  " + std::to_string(values->Get(v)->ID()) + ": " + ValueText(*values->Get(v)) + "\n";
    if (object.ChildList() != nullptr) DumpList(*object.ChildList(), aLevel + 1, aText);
  }
}

}  // namespace

std::string DumpReportTree(const TUniversalList& aTree) {
  std::string text;
  DumpList(aTree, 0, text);
  return text;
}

std::string DumpReportTree(std::span<const std::uint8_t> aStream) {
  TUniversalList tree;
  // A failed load returns at once, so a partly filled tree is not dumped.
  if (!tree.LoadFrom_ExternMemoryStream(aStream, "")) return "damaged stream\n";
  return DumpReportTree(tree);
}

}  // namespace report
