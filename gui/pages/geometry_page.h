// The geometry page: the anchor arrangement (from the gallery), the group position, spacings and
// rotation, the free edges with their distances and the member thickness, and the position of the
// attached profile (input ids 2001-2009, 2018-2024, 4001-4002; the arrangement queues 2016).
// Threads: the interface thread only.
#pragma once

#include <map>

#include "gui/logic/input_visibility.h"
#include "gui/pages/arrangement_gallery.h"
#include "gui/pages/input_page.h"

namespace gui {

class TfrmGeometry : public TInputPage {
  Q_OBJECT
 public:
  explicit TfrmGeometry(IInputPageContext& aContext, QWidget* aParent = nullptr);

  void Init() override;
  void NotifyChange(std::int32_t aLastChangedItem) override;
  void LoadResStrings() override;
  void UpdateVisibilities() override;
  void InitEditors();

  TArrangementCombo* Arrangement() const { return FArrangement; }
  // What a click on the gallery item of aValue does.
  void ChooseArrangement(int aValue);
  // The row widget of a named part ("y1", "rotation", "edgeLeft", …), for tests.
  QWidget* Row(const std::string& aName) const { return FRows.at(aName); }

 private:
  void FillGallery();
  void Rebind(std::int32_t aId);
  QWidget* AddEdgeRow(QGroupBox* aGroup, std::int32_t aTextId, std::int32_t aCheckId, std::int32_t aEditId,
                      const std::string& aName);
  QWidget* AddSymbolRow(QGroupBox* aGroup, const QString& aSymbol, std::int32_t aId);

  TArrangementCombo* FArrangement;
  std::map<std::string, QWidget*> FRows;
};

}  // namespace gui
