// The navigation bar of the input column: every input page docked open at once, one under the other,
// each under a header button that folds it away and opens it again. The bar scrolls when the pages are
// taller than the column.
// Ownership: the bar owns its headers; a page added becomes the bar's child.
// Threads: the interface thread only.
#pragma once

#include <QScrollArea>
#include <QToolButton>
#include <vector>

class QVBoxLayout;

namespace gui {

class TNavigationBar : public QScrollArea {
  Q_OBJECT
 public:
  explicit TNavigationBar(QWidget* aParent = nullptr);
  // Adds aPage, open, under a header with aCaption; answers its index.
  int AddItem(QWidget* aPage, const QString& aCaption);
  int Count() const { return static_cast<int>(FItems.size()); }
  void SetItemText(int aIndex, const QString& aCaption);
  QString ItemText(int aIndex) const;
  QWidget* Page(int aIndex) const;
  QToolButton* Header(int aIndex) const;
  // Opens the page at aIndex (when it was folded) and scrolls it into view.
  void ShowItem(int aIndex);
  // The widest preferred width of the pages, in pixels.
  int WidestPageWidth() const;

 private:
  struct TItem {
    QToolButton* FHeader;
    QWidget* FPage;
  };
  QWidget* FContent;
  QVBoxLayout* FColumn;
  std::vector<TItem> FItems;
};

}  // namespace gui
