#include "gui/pages/material_editors.h"

#include "core/app/session/class_registry.h"

namespace gui {

void TMaterialEditors::InitInstallationCondition(QComboBox* aBox, std::int32_t aId) {
  BindCombo(aBox, aId);
}

std::vector<TChoiceItem> FenwaInstallationConditions(const core::TAnchorPosition& aPosition,
                                                     const TTextOf& aText) {
  const catalogue::TVerfahrenSelect method = aPosition.DesignMethod();
  if (method != catalogue::TVerfahrenSelect::veACI318 && method != catalogue::TVerfahrenSelect::veTR029)
    return {};
  using catalogue::TACI_ConcreteCondition;
  return {{static_cast<int>(TACI_ConcreteCondition::ccDry), aText(20000150)},
          {static_cast<int>(TACI_ConcreteCondition::ccWaterSaturated), aText(20000151)},
          {static_cast<int>(TACI_ConcreteCondition::ccWaterFilledHoles), aText(20000152)}};
}

void TFenwaMaterialEditors::InitInstallationCondition(QComboBox* aBox, std::int32_t aId) {
  BindComboItems(aBox, aId, FenwaInstallationConditions(Position(), [this](std::int32_t aText) {
                   return Context().Text(aText);
                 }));
}

void RegisterMaterialEditors() {
  core::TClassRegistry::Register<TMaterialEditors, TFenwaMaterialEditors>();
}

std::unique_ptr<TMaterialEditors> ConstructMaterialEditors(IInputPageContext& aContext) {
  std::unique_ptr<TMaterialEditors> editors = core::TClassRegistry::Construct<TMaterialEditors>();
  // A factory may answer nothing; the page still needs a binder.
  if (!editors) editors = std::make_unique<TMaterialEditors>();
  editors->SetContext(aContext);
  return editors;
}

}  // namespace gui
