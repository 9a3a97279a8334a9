// The plausibility strip at the bottom of the window: every entry that stands in the way of or
// qualifies a design, the project-wide entries first, then those of the selected anchor result, each
// as its text in red, long texts wrapped over several lines. No header, severity or icon.
// Threads: the interface thread only.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <string>
#include <vector>

namespace gui {

class TPlausibilityListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit TPlausibilityListModel(QObject* aParent = nullptr);

  // aGlobal in the order the project-wide check sorted it, then aAnchor (empty without a current
  // anchor result).
  void SetEntries(const std::vector<std::string>& aGlobal, const std::vector<std::string>& aAnchor);
  void Clear() { SetEntries({}, {}); }

  int rowCount(const QModelIndex& aParent = {}) const override;
  QVariant data(const QModelIndex& aIndex, int aRole) const override;

 private:
  std::vector<QString> FTexts;
};

class TPlausibilityListView : public QListView {
  Q_OBJECT
 public:
  explicit TPlausibilityListView(QWidget* aParent = nullptr);
};

}  // namespace gui
