// The choice of the anchor arrangement: a button that shows the current arrangement's picture and
// caption and opens a gallery of the 15 arrangements in six groups (1, 2, 3, 4, 6 and 8 anchors). The
// pictures are drawn here from the group's own layouts: the plate outline, the anchors and their
// slotted holes.
// Threads: the interface thread only (the layouts read the display length unit).
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <functional>
#include <vector>

#include "core/app/model/anchor_types.h"

namespace gui {

inline constexpr int cArrangementCount = 15;

// The picture of arrangement aValue (0 .. 14) at aSize pixels square; an empty pixmap for any other.
QPixmap ArrangementPicture(int aValue, int aSize);
// The group (0 .. 5) an arrangement belongs to: 1, 2, 3, 4, 6 or 8 anchors.
int ArrangementGroup(int aValue);

// The pop-up gallery.
class TArrangementGallery : public QFrame {
  Q_OBJECT
 public:
  explicit TArrangementGallery(QWidget* aParent = nullptr);
  // Group captions and item captions (tooltips) by arrangement, and the checked arrangement (none for a
  // value outside 0 .. 14); emits nothing.
  void Fill(const std::vector<QString>& aGroupCaptions, const std::vector<QString>& aItemCaptions,
            int aChecked);
  QToolButton* Item(int aValue) const { return FItems[static_cast<std::size_t>(aValue)]; }
  int Checked() const;

 signals:
  void ItemClicked(int aValue);

 private:
  std::vector<QLabel*> FGroups;
  std::vector<QToolButton*> FItems;
};

// The drop-down button with its gallery.
class TArrangementCombo : public QToolButton {
  Q_OBJECT
 public:
  explicit TArrangementCombo(QWidget* aParent = nullptr);
  TArrangementGallery* Gallery() const { return FGallery; }
  // Shows aValue's picture and caption (empty for a value outside the arrangements).
  void ShowItem(int aValue, const QString& aCaption);
  void OpenDropDown();
  void CloseDropDown();

 signals:
  // Before the gallery shows, so that the page can fill it in the current language.
  void DropDownOpening();

 private:
  TArrangementGallery* FGallery;
};

}  // namespace gui
