/*
 * Turns axis specifications into entities of a concrete entity list, and later moves the texts of
 * such a list to a new placement. Both operations first cast the interface list to
 * cad::TCAD_EntityList and do nothing when that fails. The class keeps no state of its own: the
 * colour travels through the list's document, and a text's new placement comes from the caller's
 * function.
 */
#include "picture/axis_entities.h"

#include "cad/cad_document.h"
#include "cad/cad_entity_circle.h"
#include "cad/cad_entity_list.h"
#include "cad/cad_entity_mtext.h"

namespace picture {

using cad::TAxisEntityKind;

void TAxisEntities::AddEntity(cad::ICADTreeEntityList& aList, const cad::TAxisEntitySpec& aSpec) {
  auto* list = dynamic_cast<cad::TCAD_EntityList*>(&aList);
  cad::TCAD_Document* doc = list != nullptr ? list->Document() : nullptr;
  if (doc == nullptr) return;
  // The Add calls below take no colour, so the document's current index has to be set before them.
  // It stays changed afterwards.
  doc->SetCurrentColIndex(static_cast<std::int16_t>(aSpec.Color));
  cad::TCAD_Entity* entity = nullptr;
  switch (aSpec.Kind) {
    case TAxisEntityKind::Arrow:
      entity = list->AddArrow(1, 1, 0, aSpec.Extrusion, cad::cAxisArrowSegments, cad::cAxisShaftRadius,
                              cad::cAxisHeadRadius, cad::cAxisHeadLength, cad::cAxisShaftLength, aSpec.Point);
      break;
    case TAxisEntityKind::FootCap:
      entity = list->AddCircle(1, 1, 0, aSpec.Extrusion, cad::cAxisCapThickness, 0, aSpec.Point,
                               cad::cAxisCapRadius);
      if (auto* cap = dynamic_cast<cad::TCircle_*>(entity)) {
        cap->SetTopRadius(0);
        cap->SetTKFlag(1);
      }
      break;
    case TAxisEntityKind::Letter:
      entity = list->AddMText(1, 1, 0, aSpec.Extrusion, 0, cad::cAxisLetterRotation, aSpec.Point, aSpec.Point,
                              aSpec.Text, "", cad::cAxisLetterHeight, 1, 1, 1, 1, 0,
                              cad::cAxisLetterAttachment, 0, 0);
      break;
  }
  if (entity != nullptr) entity->EnableLightning(aSpec.Lighting);
}

void TAxisEntities::TurnTexts(
    cad::ICADTreeEntityList& aList,
    const std::function<cad::TAxisTextPlacement(const foundation::TPoint3D&, const foundation::TPoint3D&)>&
        aTurn) {
  auto* list = dynamic_cast<cad::TCAD_EntityList*>(&aList);
  for (int i = 0; list != nullptr && i < list->Count(); ++i) {
    auto* text = dynamic_cast<cad::TMText_*>(list->GetItem(i));
    if (text == nullptr) continue;
    // Both inputs are read before the setters run, because the position belongs to the old
    // extrusion direction.
    const cad::TAxisTextPlacement placement = aTurn(text->P1(), text->Extrusion());
    text->SetP1(placement.P1);
    text->SetAngle(placement.AngleDeg);
    text->SetExtrusion(placement.Extrusion);
    text->ForceRebuildExtents();
  }
}

}  // namespace picture
