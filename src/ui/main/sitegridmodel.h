#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QLocale>
#include <vector>

#include "model/griddrawing.h"

namespace tessarin {

// The site grid's table: the rows the last drawing produced. Grid row 0 is the header;
// grid row r (1 or more) is the model's row r - 1. The grid always keeps at least one
// data row, so Rows() is never below 2.
class SiteGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit SiteGridModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The grid's row count, header included.
  int Rows() const { return static_cast<int>(rows_.size()) + 1; }
  // The text of a cell; the header row gives the headers, a row outside the grid "".
  std::string CellText(int row, int col) const;
  bool HasPicture(int row) const;

  // Takes over a new drawing: existing rows are overwritten in place, missing rows are
  // added and surplus rows removed from the end, so views keep their current cell and
  // selection. An empty drawing leaves one blank row.
  void SetRows(std::vector<GridRow> rows);
  // Clears row i (1-based): no picture and every text empty.
  void BlankRow(int i);

 private:
  QIcon IconFor(const std::string& path) const;

  std::vector<GridRow> rows_;
  mutable QHash<QString, QIcon> icons_;
};

// The locale's short date and time in numbers only: month names become numbers, years
// have four digits, days, months and hours two, e.g. "yyyy-MM-dd HH:mm" or "MM/dd/yyyy hh:mm AP".
QString CompactDateFormat(const QLocale& locale);
// A date in the grid: the compact numeric form; a zero date is no text.
QString GridDateText(DateTime stamp);
// A date in full, the grid's tooltip: the locale's long date and the time with seconds.
QString FullDateText(DateTime stamp);

}  // namespace tessarin
