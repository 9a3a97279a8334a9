/*
 * Stacks pages in a scrolling column, each below a checkable header button whose toggled signal
 * shows or hides the page. AddItem records each pair in FItems, and its position there is the
 * index that the other methods take. Header and Page answer null for an index out of range, which
 * turns the caption methods and ShowItem into harmless calls.
 */
#include "gui/widgets/navigation_bar.h"

#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace gui {

TNavigationBar::TNavigationBar(QWidget* aParent) : QScrollArea(aParent), FContent(new QWidget) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FColumn = new QVBoxLayout(FContent);
  FColumn->setContentsMargins(0, 0, 0, 0);
  FColumn->setSpacing(2);
  // Takes up the spare height, so that folded or short pages stay together at the top.
  FColumn->addStretch(1);
  setWidget(FContent);
}

int TNavigationBar::AddItem(QWidget* aPage, const QString& aCaption) {
  auto* header = new QToolButton(FContent);
  header->setText(aCaption);
  header->setCheckable(true);
  // Checked before the signal is connected, so the handler does not run for it; the down arrow is
  // therefore set by hand.
  header->setChecked(true);
  header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header->setArrowType(Qt::DownArrow);
  header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  aPage->setParent(FContent);
  connect(header, &QToolButton::toggled, aPage, [header, aPage](bool aOpen) {
    header->setArrowType(aOpen ? Qt::DownArrow : Qt::RightArrow);
    aPage->setVisible(aOpen);
  });
  // The stretch stays last.
  FColumn->insertWidget(FColumn->count() - 1, header);
  // The count has grown by the header, so the page lands right below it: the first pair takes
  // positions 0 and 1 and the stretch moves to 2.
  FColumn->insertWidget(FColumn->count() - 1, aPage);
  FItems.push_back({header, aPage});
  return Count() - 1;
}

void TNavigationBar::SetItemText(int aIndex, const QString& aCaption) {
  if (QToolButton* header = Header(aIndex)) header->setText(aCaption);
}

QString TNavigationBar::ItemText(int aIndex) const {
  const QToolButton* header = Header(aIndex);
  return header ? header->text() : QString();
}

QWidget* TNavigationBar::Page(int aIndex) const {
  return aIndex >= 0 && aIndex < Count() ? FItems[static_cast<std::size_t>(aIndex)].FPage : nullptr;
}

QToolButton* TNavigationBar::Header(int aIndex) const {
  return aIndex >= 0 && aIndex < Count() ? FItems[static_cast<std::size_t>(aIndex)].FHeader : nullptr;
}

void TNavigationBar::ShowItem(int aIndex) {
  QToolButton* header = Header(aIndex);
  if (header == nullptr) return;
  header->setChecked(true);
  // Opening the page changes the content's height, so the content is resized before the header's y
  // is used as the scroll value.
  FContent->adjustSize();
  verticalScrollBar()->setValue(header->y());
}

int TNavigationBar::WidestPageWidth() const {
  int widest = 0;
  // Folded pages count too, so folding does not change the result; with no pages it is 0.
  for (const TItem& item : FItems) widest = std::max(widest, item.FPage->sizeHint().width());
  return widest;
}

}  // namespace gui
