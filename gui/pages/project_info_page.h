// The project information page: name, number, deadline and notes of the project, and name, contact,
// address, telephone, fax and e-mail of the contractor, the sub-contractor and the engineer (input ids
// 5000-5003, 5021-5026, 5031-5036, 5041-5046). An edit is stored on leaving its field and marks the
// project modified.
// Threads: the interface thread only.
#pragma once

#include <QHBoxLayout>
#include <array>

#include "gui/pages/input_page.h"

namespace gui {

class TfrmProjectInfo : public TfrmCustom {
  Q_OBJECT
 public:
  explicit TfrmProjectInfo(IInputPageContext& aContext, QWidget* aParent = nullptr);

  void Init() override;
  void NotifyChange(std::int32_t aLastChangedItem) override;
  void LoadResStrings() override;
  void InitEditors();
  // The control of aId, or null.
  QWidget* Control(std::int32_t aId) const;
  // The four top groups (project, contractor, sub-contractor, engineer).
  const std::array<QGroupBox*, 4>& TopGroups() const { return FTop; }

 private:
  QGroupBox* AddParty(std::int32_t aCaption, std::int32_t aFirstId);
  QLabel* Caption(QGridLayout* aGrid, int aRow, std::int32_t aTextId, QWidget* aControl);

  IInputPageContext& FContext;
  TAnchorEditors FEditors;
  std::array<QGroupBox*, 4> FTop{};
  std::vector<std::pair<QWidget*, std::int32_t>> FCaptions;
  QGroupBox* FComments = nullptr;
};

}  // namespace gui
