// The common frame of the input pages: a column of captioned groups whose rows (a caption and a control)
// can be shown and hidden, the binder, the wheel and Enter filter, and the captions that LoadResStrings
// sets from the text ids. Each page builds its groups and rows in its constructor.
// Threads: the interface thread only.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gui/pages/anchor_editors.h"
#include "gui/widgets/formel_editor.h"
#include "gui/window/pages.h"

namespace gui {

// The background colour of the input pages (the grey of colour number 11250603).
QColor InputPageColour();

// The formula label that shows a symbol ("{y}_{1}") before a value field.
TFormelEditor* NewFormulaLabel(QWidget* aParent, const QString& aFormula);

class TInputPage : public TfrmCustom {
  Q_OBJECT
 public:
  explicit TInputPage(IInputPageContext& aContext, QWidget* aParent = nullptr);
  // A page whose binder is a class of its own (the material page's comes from the class registry); the
  // binder is given the page's context (null: the general binder).
  TInputPage(IInputPageContext& aContext, std::unique_ptr<TAnchorEditors> aEditors, QWidget* aParent);

  void Init() override;
  void LoadResStrings() override;
  TAnchorEditors& Editors() { return FEditors; }
  // The control bound to aId, or null.
  QWidget* Control(std::int32_t aId) const;

 protected:
  // A new group with the caption of aTextId (0: none) at the end of the column.
  QGroupBox* AddGroup(std::int32_t aTextId);
  // A row of aGroup: the caption of aTextId (0: none) left, aControl right; answers the row to show or
  // hide. aControl's input id is stored now so Control finds it before the first binding.
  QWidget* AddRow(QGroupBox* aGroup, std::int32_t aTextId, QWidget* aControl, std::int32_t aId = 0);
  // A row of plain text (a headline or hint).
  QLabel* AddLabel(QGroupBox* aGroup, std::int32_t aTextId);
  // A check box row; its text is aTextId.
  QCheckBox* AddCheck(QGroupBox* aGroup, std::int32_t aTextId, std::int32_t aId);
  // Remembers a caption to set in LoadResStrings.
  void Caption(std::function<void(const QString&)> aSetter, std::int32_t aTextId);
  QString Text(std::int32_t aId) const;
  // Ends the column with a stretch; the page then installs its event filter.
  void Finish();
  core::TAnchorPosition& Position() const { return FEditors.Position(); }

  IInputPageContext& FContext;

 private:
  std::unique_ptr<TAnchorEditors> FOwnedEditors;

 protected:
  TAnchorEditors& FEditors;

 private:
  QVBoxLayout* FColumn;
  TInputEventFilter* FFilter;
  std::vector<std::pair<std::function<void(const QString&)>, std::int32_t>> FCaptions;
};

}  // namespace gui
