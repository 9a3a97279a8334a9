/*
 * Draws a small picture of each anchor arrangement and offers the pictures in a pop-up opened by a
 * button. The pictures come from a temporary anchor group set to the arrangement, so they follow
 * the layouts the model itself uses. The button announces that it is opening, the page can then
 * fill captions and the check mark, and a click in the gallery is passed on as ItemClicked with
 * the arrangement's value.
 */
#include "gui/pages/arrangement_gallery.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "core/app/model/anchor_group.h"
#include "gui/widgets/popup_position.h"

namespace gui {

namespace {

// First arrangement of each group, with the total as end mark: group g runs from entry g up to,
// not including, entry g + 1. Value 5 lies between 4 and 7 and so belongs to group 2. The last
// entry must equal cArrangementCount.
constexpr int cGroupFirst[] = {0, 1, 4, 7, 10, 14, 15};

struct TAnchorMark {
  double Y;
  double Z;
  core::TLangloch Slot;
};

std::vector<TAnchorMark> Layout(int aValue) {
  core::TAnchorGroup group;
  group.Init();
  // The cast checks nothing; ArrangementPicture has rejected values outside the range before
  // calling.
  group.SetArrangement(static_cast<core::TAnchorArrangement>(aValue));
  std::vector<TAnchorMark> marks;
  for (std::size_t i = 0; i < group.Positions().Count(); ++i) {
    const core::TAnchorPositionItem& anchor = *group.Positions()[i];
    marks.push_back({anchor.Y(), anchor.Z(), anchor.Langloch()});
  }
  return marks;
}

}  // namespace

int ArrangementGroup(int aValue) {
  for (int g = 0; g < 6; ++g)
    if (aValue >= cGroupFirst[g] && aValue < cGroupFirst[g + 1]) return g;
  return -1;
}

QPixmap ArrangementPicture(int aValue, int aSize) {
  if (aValue < 0 || aValue >= cArrangementCount) return {};
  QPixmap picture(aSize, aSize);
  picture.fill(Qt::transparent);
  const std::vector<TAnchorMark> marks = Layout(aValue);
  // The largest distance on either axis gives one scale for both, which keeps the proportions. A
  // lone anchor at the origin leaves it 0, and the scale is then set to 0 instead of dividing by
  // it.
  double extent = 0;
  for (const TAnchorMark& m : marks) extent = std::max({extent, std::abs(m.Y), std::abs(m.Z)});
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const double margin = aSize * 0.08;
  const QRectF plate(margin, margin, aSize - 2 * margin, aSize - 2 * margin);
  painter.setPen(QPen(QColor(70, 70, 70), std::max(1.0, aSize / 32.0)));
  painter.setBrush(QColor(205, 210, 218));
  painter.drawRect(plate);
  // The anchors fill the inner 60 % of the plate; z points upwards.
  const double scale = extent > 0 ? plate.width() * 0.3 / extent : 0;
  // At 40 pixels the plate is 33.6 wide, the farthest coordinate lies 10.08 from the centre and an
  // anchor's radius is 2.8.
  const double r = aSize * 0.07;
  for (const TAnchorMark& m : marks) {
    const QPointF c(plate.center().x() + m.Y * scale, plate.center().y() - m.Z * scale);
    if (m.Slot != core::TLangloch::llNone) {
      const bool vertical = m.Slot == core::TLangloch::llVertical;
      // The slot is 5.2 r long and 2.6 r wide; the corner radius of 1.3 r is half the width, so
      // its ends are full semicircles.
      const QRectF slot = vertical ? QRectF(c.x() - r * 1.3, c.y() - r * 2.6, r * 2.6, r * 5.2)
                                   : QRectF(c.x() - r * 2.6, c.y() - r * 1.3, r * 5.2, r * 2.6);
      painter.setBrush(Qt::white);
      painter.drawRoundedRect(slot, r * 1.3, r * 1.3);
    }
    // Set for each anchor because a slot leaves the brush white; the anchor is drawn after its
    // slot to lie on top of it.
    painter.setBrush(QColor(180, 30, 30));
    painter.drawEllipse(c, r, r);
  }
  return picture;
}

TArrangementGallery::TArrangementGallery(QWidget* aParent) : QFrame(aParent, Qt::Popup) {
  setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(this);
  grid->setSpacing(2);
  for (int g = 0; g < 6; ++g) {
    auto* caption = new QLabel(this);
    caption->setStyleSheet(QStringLiteral("font-weight: bold"));
    grid->addWidget(caption, 2 * g, 0, 1, 4);
    FGroups.push_back(caption);
    for (int value = cGroupFirst[g]; value < cGroupFirst[g + 1]; ++value) {
      auto* item = new QToolButton(this);
      item->setCheckable(true);
      item->setAutoRaise(true);
      item->setIconSize(QSize(40, 40));
      item->setIcon(QIcon(ArrangementPicture(value, 40)));
      item->setProperty("Arrangement", value);
      // Captions take the even rows and buttons the odd ones: value 12 of group 4 sits in row 9,
      // column 2.
      grid->addWidget(item, 2 * g + 1, value - cGroupFirst[g]);
      connect(item, &QToolButton::clicked, this, [this, value] { emit ItemClicked(value); });
      // Added in ascending order, so an item's index is its arrangement value; Item, Fill and
      // Checked depend on this.
      FItems.push_back(item);
    }
  }
}

void TArrangementGallery::Fill(const std::vector<QString>& aGroupCaptions,
                               const std::vector<QString>& aItemCaptions, int aChecked) {
  for (std::size_t g = 0; g < FGroups.size() && g < aGroupCaptions.size(); ++g)
    FGroups[g]->setText(aGroupCaptions[g]);
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    const QSignalBlocker blocker(FItems[i]);
    // A list shorter than the items leaves the remaining tooltips as they were.
    if (i < aItemCaptions.size()) FItems[i]->setToolTip(aItemCaptions[i]);
    // The buttons are not exclusive and a click toggles only the one clicked; setting each of them
    // here brings the marks back to at most one.
    FItems[i]->setChecked(static_cast<int>(i) == aChecked);
  }
}

int TArrangementGallery::Checked() const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

TArrangementCombo::TArrangementCombo(QWidget* aParent)
    : QToolButton(aParent), FGallery(new TArrangementGallery(this)) {
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setIconSize(QSize(32, 32));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setArrowType(Qt::NoArrow);
  connect(this, &QToolButton::clicked, this, &TArrangementCombo::OpenDropDown);
}

void TArrangementCombo::ShowItem(int aValue, const QString& aCaption) {
  // An empty picture marks a value outside the arrangements and clears the caption along with the
  // icon.
  const QPixmap picture = ArrangementPicture(aValue, 32);
  setIcon(picture.isNull() ? QIcon() : QIcon(picture));
  setText(picture.isNull() ? QString() : aCaption);
  update();
}

void TArrangementCombo::OpenDropDown() {
  // Must precede the sizing, since captions filled by a directly connected slot change the size
  // hint, and the position is computed from the final size.
  emit DropDownOpening();
  FGallery->adjustSize();
  FGallery->resize(FGallery->sizeHint() + QSize(4, 4));
  FGallery->move(PopUpPosition(*this, FGallery->size()));
  FGallery->show();
}

void TArrangementCombo::CloseDropDown() {
  FGallery->hide();
}

}  // namespace gui
