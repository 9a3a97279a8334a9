// What the result page's two anchor tables share: a read-only table over a sorting proxy whose rows
// carry their anchor's id (role cAnchorIdRole), whole-row single selection, no horizontal scrolling,
// elided cells, a hint text while no row is shown, and the focused row reported as an anchor id.
// Ownership: the view owns the proxy it is given (as its child); the model stays the caller's.
// Threads: the interface thread only.
#pragma once

#include <QSortFilterProxyModel>
#include <QTableView>

namespace gui {

class TAnchorListView : public QTableView {
  Q_OBJECT
 public:
  // The role under which both lists' models give a row's anchor id.
  static constexpr int cAnchorIdRole = Qt::UserRole + 1;

  void SetEmptyText(const QString& aText);
  const QString& EmptyText() const { return FEmptyText; }
  // The anchor id of the focused row, 0 without one.
  int FocusedAnchorId() const;
  // Focuses (and scrolls to) the row of aAnchorId; false when the list shows none.
  bool FocusAnchor(int aAnchorId);

 signals:
  void FocusedAnchorChanged(int aAnchorId);

 protected:
  // Sets the shared behaviour up over aProxy (the view takes it as its child), which must already hold
  // its source model: ProxyOver makes one.
  TAnchorListView(QSortFilterProxyModel* aProxy, QWidget* aParent);
  template <class Proxy, class Model>
  static Proxy* ProxyOver(Model* aModel) {
    auto* proxy = new Proxy(nullptr);
    proxy->setSourceModel(aModel);
    return proxy;
  }
  void paintEvent(QPaintEvent* aEvent) override;

 private:
  QSortFilterProxyModel* FAnchorProxy;
  QString FEmptyText;
};

}  // namespace gui
