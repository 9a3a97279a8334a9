// The binder of the material page. It differs from the general binder only in the list of installation
// conditions, which a maker's edition may replace: the page asks the class registry for a
// TMaterialEditors, and the program registers the maker's TFenwaMaterialEditors for it at start.
// Ownership: as TAnchorEditors; a binder built by the registry gets its context from the page.
// Threads: the interface thread only.
#pragma once

#include <QComboBox>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/pages/anchor_editors.h"

namespace gui {

class TMaterialEditors : public TAnchorEditors {
  Q_OBJECT
 public:
  TMaterialEditors() = default;
  explicit TMaterialEditors(IInputPageContext& aContext) : TAnchorEditors(aContext) {}

  // Binds the installation-condition box (input id 1006) and fills it with the conditions this binder
  // offers for the position's design method; the stored condition is selected silently, and one that
  // is not offered shows no selection and stays stored.
  virtual void InitInstallationCondition(QComboBox* aBox, std::int32_t aId);
};

// The maker's edition: dry, water-saturated and water-filled hole (0, 1, 2) for ACI 318 and TR029
// alike; the submerged condition is not offered.
class TFenwaMaterialEditors : public TMaterialEditors {
  Q_OBJECT
 public:
  TFenwaMaterialEditors() = default;
  explicit TFenwaMaterialEditors(IInputPageContext& aContext) : TMaterialEditors(aContext) {}

  void InitInstallationCondition(QComboBox* aBox, std::int32_t aId) override;
};

// The installation conditions TFenwaMaterialEditors offers for aPosition.
std::vector<TChoiceItem> FenwaInstallationConditions(const core::TAnchorPosition& aPosition,
                                                     const TTextOf& aText);

// What the program registers in the class registry at start: TFenwaMaterialEditors for TMaterialEditors.
void RegisterMaterialEditors();

// The material binder the class registry builds (the general one when nothing is registered), with
// aContext as its context.
std::unique_ptr<TMaterialEditors> ConstructMaterialEditors(IInputPageContext& aContext);

}  // namespace gui
