// The candidate anchor list of the result page: one row per candidate anchor of the catalogue (name,
// steel, diameter, hef) as our own table model, and the proxy that sorts it (the diameter column by
// the numeric diameter, the others naturally) and applies the header's column value filters.
// Threads: the interface thread only.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <vector>

#include "gui/logic/candidate_list.h"
#include "gui/widgets/result_list_model.h"

namespace gui {

class TCandidateListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int cAnchorIdRole = Qt::UserRole + 1;

  explicit TCandidateListModel(TGetText aGetText, QObject* aParent = nullptr);

  void SetRows(std::vector<TCandidateAnchor> aRows);
  const std::vector<TCandidateAnchor>& Rows() const { return FRows; }
  // Headers in the current language.
  void RefreshTexts();

  int rowCount(const QModelIndex& aParent = {}) const override;
  int columnCount(const QModelIndex& aParent = {}) const override;
  QVariant data(const QModelIndex& aIndex, int aRole) const override;
  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;

 private:
  TGetText FGetText;
  std::vector<TCandidateAnchor> FRows;
};

class TCandidateSortFilterProxy : public TResultSortFilterProxy {
  Q_OBJECT
 public:
  using TResultSortFilterProxy::TResultSortFilterProxy;
  // The candidates the filters pass, in the order shown.
  std::vector<TCandidateAnchor> VisibleRows() const;

 protected:
  bool lessThan(const QModelIndex& aLeft, const QModelIndex& aRight) const override;
  std::string SourceCellText(int aSourceRow, int aColumn) const override;
  int SourceColumnCount() const override { return ccCount; }

 private:
  const TCandidateListModel* Candidates() const;
};

}  // namespace gui
