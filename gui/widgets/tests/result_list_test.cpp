#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "gui/logic/result_order.h"
#include "gui/widgets/plausibility_list.h"
#include "gui/widgets/progress_window.h"
#include "gui/widgets/result_list_view.h"
#include "gui/widgets/tests/widget_test_app.h"

namespace gui {
namespace {

std::string Texts(std::int32_t aId) {
  switch (aId) {
    case cTextAnchorVerified:
      return "Anchor verified";
    case cTextAnchorOverloaded:
      return "Anchor overloaded";
    case cTextAnchorNotApplicable:
      return "Anchor not applicable";
    default:
      return "text " + std::to_string(aId);
  }
}

TResultRow Row(std::string aName, std::string aSteel, double aUtilisation, int aId) {
  const auto verdict = ResultVerdict(aUtilisation == cUtilisationNotApplicable, aUtilisation);
  // A row that is not applicable carries why, as the result's error says it.
  return {std::move(aName),
          std::move(aSteel),
          "M12",
          verdict.FShowsHef ? "4 in" : "-",
          verdict.FUtilisation,
          verdict.FVerdictTextId,
          aId,
          verdict.FShowsHef ? "" : "c = 3 in < c,min = 3.75 in"};
}

class ResultList : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::App();
    // The sort-order example: 95, 60, 130, 101, -1 and -2 sort as 95, 60, 101, 130, -1, -2.
    FModel.SetRows({Row("A95", "5.8", 95, 1), Row("B60", "8.8", 60, 2), Row("C130", "5.8", 130, 3),
                    Row("D101", "A4", 101, 4), Row("E-1", "5.8", -1, 5), Row("F-2", "8.8", -2, 6)});
    FView.resize(700, 300);
  }
  std::vector<int> ShownIds() const {
    std::vector<int> ids;
    for (int row = 0; row < FView.Proxy()->rowCount(); ++row) {
      ids.push_back(FView.Proxy()->index(row, 0).data(TResultListModel::cAnchorIdRole).toInt());
    }
    return ids;
  }

  QApplication& FApp = testing_support::App();  // before the first widget
  TResultListModel FModel{Texts};
  TResultListView FView{&FModel};
};

// The verdict of an anchor that is not applicable says why where the pointer rests on it; the other
// verdicts and cells show their own text only.
TEST_F(ResultList, TheVerdictNotApplicableTellsWhyInItsHint) {
  const auto hint = [this](std::int32_t aAnchorId, int aColumn) {
    for (int row = 0; row < FModel.rowCount(); ++row)
      if (FModel.index(row, 0).data(TResultListModel::cAnchorIdRole).toInt() == aAnchorId)
        return FModel.index(row, aColumn).data(Qt::ToolTipRole).toString().toStdString();
    return std::string("<no row>");
  };
  EXPECT_EQ(hint(6, TResultListModel::rcResults), "Anchor not applicable\nc = 3 in < c,min = 3.75 in");
  EXPECT_EQ(hint(6, TResultListModel::rcName), "F-2");
  EXPECT_EQ(hint(1, TResultListModel::rcResults), FModel.CellText(0, TResultListModel::rcResults));
  ASSERT_NE(FModel.RowOfAnchor(6), nullptr);
  EXPECT_EQ(FModel.RowOfAnchor(6)->FReason, "c = 3 in < c,min = 3.75 in");
  EXPECT_EQ(FModel.RowOfAnchor(7), nullptr);
}

TEST_F(ResultList, ListsTheAnchorsInUtilisationOrderWithTheirVerdicts) {
  EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 4, 3, 5, 6}));
  const auto verdict = [this](int aRow) {
    return FView.Proxy()->index(aRow, TResultListModel::rcResults).data().toString().toStdString();
  };
  EXPECT_EQ(verdict(0), "Anchor verified");
  EXPECT_EQ(verdict(2), "Anchor overloaded");
  EXPECT_EQ(verdict(4), "Anchor overloaded");
  EXPECT_EQ(verdict(5), "Anchor not applicable");
  EXPECT_EQ(FView.Proxy()->index(5, TResultListModel::rcHef).data().toString(), "-");
  EXPECT_EQ(FModel.headerData(TResultListModel::rcUtilisation, Qt::Horizontal, Qt::DisplayRole).toString(),
            "text 20000006");
  // A click on the name header sorts by name; the list can always go back to utilisation order.
  FView.sortByColumn(TResultListModel::rcName, Qt::DescendingOrder);
  EXPECT_EQ(ShownIds(), (std::vector<int>{6, 5, 4, 3, 2, 1}));
  FView.SortByUtilisation();
  EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 4, 3, 5, 6}));
}

// A verified anchor whose verdict holds only under a condition shows that verdict, in the list and its
// hint, in place of the plain "Anchor verified"; its colour stays the one of its utilisation.
TEST_F(ResultList, AConditionalVerdictStandsInPlaceOfThePlainOne) {
  TResultRow conditional = Row("G40", "5.8", 40, 7);
  conditional.FVerdictText = "Anchor verified only if the attachment yields";
  FModel.SetRows({Row("A95", "5.8", 95, 1), conditional});
  const TResultRow* row = FModel.RowOfAnchor(7);
  ASSERT_NE(row, nullptr);
  const int index = static_cast<int>(row - FModel.Rows().data());
  const QModelIndex verdict = FModel.index(index, TResultListModel::rcResults);
  EXPECT_EQ(verdict.data().toString().toStdString(), "Anchor verified only if the attachment yields");
  EXPECT_EQ(verdict.data(Qt::ToolTipRole).toString().toStdString(),
            "Anchor verified only if the attachment yields");
  EXPECT_EQ(FModel.index(1 - index, TResultListModel::rcResults).data().toString(), "Anchor verified");
}

// A 318-08 verdict that holds at 0.4 times the design strengths (D.3.3.6) shows that utilisation in the
// utilisation cell beside the design's own, in the list and not only in the verdict's hint; a plain row
// shows its own alone, and a proof without a design strength leaves the reduced design unbounded.
TEST_F(ResultList, TheUtilisationCellOfA318_08ConditionalVerdictShowsTheReducedStrengthsUtilisation) {
  TResultRow conditional = Row("G40", "5.8", 40, 7);
  conditional.FHasConditionUtilisation = true;
  conditional.FConditionUtilisation = 137.69;
  TResultRow unbounded = Row("H30", "5.8", 30, 8);
  unbounded.FHasConditionUtilisation = true;
  unbounded.FConditionUtilisation = std::nan("");
  FModel.SetRows({Row("A95", "5.8", 95, 1), conditional, unbounded});
  TUtilisationDelegate delegate;
  EXPECT_EQ(delegate.CellText(FModel.index(1, TResultListModel::rcUtilisation)).toStdString(),
            "40.00 % | D.3.3.6: 137.69 %");
  EXPECT_EQ(delegate.CellText(FModel.index(2, TResultListModel::rcUtilisation)).toStdString(),
            "30.00 % | D.3.3.6: \u221E");
  EXPECT_EQ(delegate.CellText(FModel.index(0, TResultListModel::rcUtilisation)).toStdString(), "95.00 %");
}

TEST_F(ResultList, TheHeaderButtonFiltersAColumnByItsValues) {
  FView.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&FView));
  auto* header = FView.FilterHeader();
  QSignalSpy requested(header, &TFilterHeaderView::FilterRequested);
  const QPoint button = header->FilterButtonRect(TResultListModel::rcSteel).center();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, button);
  ASSERT_EQ(requested.count(), 1);
  EXPECT_EQ(requested.at(0).at(0).toInt(), TResultListModel::rcSteel);
  EXPECT_EQ(ShownIds().size(), 6u) << "opening the menu filters nothing yet";
  // The utilisation column has no filter button: a click there sorts.
  EXPECT_FALSE(header->IsFilterable(TResultListModel::rcUtilisation));

  QMenu* menu = header->BuildFilterMenu(TResultListModel::rcSteel, &FView);
  const auto actions = menu->actions();
  // "(All)", a separator, then 5.8, 8.8, A4 in natural order.
  ASSERT_EQ(actions.size(), 5);
  EXPECT_EQ(actions[2]->text(), "5.8");
  EXPECT_EQ(actions[4]->text(), "A4");
  actions[2]->trigger();
  EXPECT_EQ(ShownIds(), (std::vector<int>{1, 3, 5})) << "still in utilisation order";
  actions[4]->trigger();
  EXPECT_EQ(ShownIds(), (std::vector<int>{1, 4, 3, 5}));
  actions[0]->trigger();
  EXPECT_EQ(ShownIds().size(), 6u);
  menu->deleteLater();
}

TEST_F(ResultList, FocusesARowByAnchorAndReportsTheFocusedAnchor) {
  QSignalSpy focused(&FView, &TResultListView::FocusedAnchorChanged);
  EXPECT_TRUE(FView.FocusAnchor(3));
  EXPECT_EQ(FView.FocusedAnchorId(), 3);
  ASSERT_GE(focused.count(), 1);
  EXPECT_EQ(focused.last().at(0).toInt(), 3);
  EXPECT_FALSE(FView.FocusAnchor(99));
}

// Paints one utilisation cell 100 pixels wide and returns the colour near its left and right ends.
std::pair<QColor, QColor> PaintCell(double aValue) {
  TResultListModel model(Texts);
  model.SetRows({Row("X", "5.8", aValue, 1)});
  TUtilisationDelegate delegate;
  QImage image(100, 20, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 100, 20);
  delegate.paint(&painter, option, model.index(0, TResultListModel::rcUtilisation));
  painter.end();
  return {image.pixelColor(2, 10), image.pixelColor(97, 10)};
}

TEST_F(ResultList, TheBarOfAFailedAnchorIsRedAndFull) {
  const auto white = QColor(Qt::white);
  struct TCase {
    double FValue;
    QColor FLeft;
    QColor FRight;
  };
  const TCase cases[] = {
      {-1, TUtilisationDelegate::RedBar(), TUtilisationDelegate::RedBar()},
      {-2, white, white},
      {50, TUtilisationDelegate::GreenBar(), white},
      {100, TUtilisationDelegate::GreenBar(), TUtilisationDelegate::GreenBar()},
      {130, TUtilisationDelegate::RedBar(), TUtilisationDelegate::RedBar()},
  };
  for (const auto& c : cases) {
    const auto [left, right] = PaintCell(c.FValue);
    EXPECT_EQ(left, c.FLeft) << c.FValue;
    EXPECT_EQ(right, c.FRight) << c.FValue;
  }
}

TEST(PlausibilityList, ListsTheProjectEntriesBeforeThoseOfTheSelectedAnchorInRed) {
  testing_support::App();
  TPlausibilityListModel model;
  model.SetEntries({"Load out of range."}, {"Edge distance too small.", "Member too thin."});
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.index(0).data().toString(), "Load out of range.");
  EXPECT_EQ(model.index(2).data().toString(), "Member too thin.");
  EXPECT_EQ(model.index(1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);

  // A long message wraps: two lines in one row are taller than one.
  TPlausibilityListView view;
  view.setModel(&model);
  view.resize(200, 200);
  model.SetEntries({"short", "a message long enough to need more than one line in a list this narrow"}, {});
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_GT(view.visualRect(model.index(1)).height(), view.visualRect(model.index(0)).height());
}

TEST(ProgressWindow, ShowsTheRunWithoutBlockingTheWindow) {
  testing_support::App();
  QWidget main;
  TfrmProgress progress(&main);
  EXPECT_FALSE(progress.isModal());
  progress.SetLabelCaption("Calculating anchor…");
  progress.SetProgressMin(0);
  progress.SetProgressMax(40);
  progress.SetProgressCurrent(10);
  EXPECT_EQ(progress.ProgressMax(), 40);
  EXPECT_EQ(progress.ProgressCurrent(), 10);
  progress.SetProgressMarquee(true);
  EXPECT_EQ(progress.Bar()->maximum(), 0) << "a busy bar";
  progress.SetProgressMarquee(false);
  EXPECT_EQ(progress.ProgressMax(), 40);
  progress.SetProgressCurrent(std::nan(""));
  EXPECT_EQ(progress.ProgressCurrent(), 0);
}

}  // namespace
}  // namespace gui
