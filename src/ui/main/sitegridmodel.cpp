/*
 * Turns the drawn rows into what a Qt table view shows: texts, type pictures, bold due dates and
 * tooltips. CellText, HasPicture and BlankRow count grid rows from 1, with the header as row 0,
 * while data takes Qt's model rows, which count from 0. SetRows swaps in a new drawing and tells
 * the views which rows came, went or changed.
 */
#include "ui/main/sitegridmodel.h"

#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QRegularExpression>

#include "ui/qtservices/qtext.h"
#include "ui/qtservices/typepicture.h"

namespace tessarin {
namespace {

const char* const kHeaders[kGridColumns] = {"",    "Type",    "Description", "File",
                                            "REF", "Updated", "Generated",   "Uploaded"};

QDateTime Moment(DateTime stamp) {
  const DateParts p = SplitDateTime(stamp);
  return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

}  // namespace

QString CompactDateFormat(const QLocale& locale) {
  QString date = locale.dateFormat(QLocale::ShortFormat);
  if (date.contains("MMM")) {
    // A month name is not numeric and not compact.
    date = "yyyy-MM-dd";
  } else {
    // Four-digit years and two-digit days and months keep every date the same width.
    date.replace(QRegularExpression("y+"), "yyyy");
    // The lookarounds match only a lone d, so "dd" stays as it is; together with the lines around
    // it, "d/M/yy" turns into "dd/MM/yyyy".
    date.replace(QRegularExpression("(?<!d)d(?!d)"), "dd");
    date.replace(QRegularExpression("(?<!M)M(?!M)"), "MM");
  }
  QString time = locale.timeFormat(QLocale::ShortFormat);
  // Drops the seconds with the separator before them, so "H:mm:ss" becomes "H:mm"; the next line
  // then doubles a lone hour letter, giving "HH:mm".
  time.remove(QRegularExpression("[:.]s+"));
  time.replace(QRegularExpression("(?<![hH])([hH])(?![hH])"), "\\1\\1");
  return date + " " + time;
}

QString GridDateText(DateTime stamp) {
  if (stamp == 0) return {};
  const QLocale locale;
  return locale.toString(Moment(stamp), CompactDateFormat(locale));
}

QString FullDateText(DateTime stamp) {
  if (stamp == 0) return {};
  const QDateTime moment = Moment(stamp);
  const QLocale locale;
  return locale.toString(moment.date(), QLocale::LongFormat) + " " +
         locale.toString(moment.time(), "HH:mm:ss");
}

SiteGridModel::SiteGridModel(QObject* parent) : QAbstractTableModel(parent), rows_(1) {}

int SiteGridModel::rowCount(const QModelIndex& parent) const {
  // A valid parent means a cell, and the cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SiteGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kGridColumns;
}

std::string SiteGridModel::CellText(int row, int col) const {
  if (row == 0) return col >= 0 && col < kGridColumns ? kHeaders[col] : "";
  if (row < 1 || row >= Rows()) return {};
  const GridRow& r = rows_[static_cast<std::size_t>(row - 1)];
  switch (col) {
    case kColPrefix:
      return r.Prefix;
    case kColName:
      return r.Name;
    case kColFile:
      return r.Filename;
    case kColRef:
      return r.RefName;
    case kColUpdated:
      return FromQ(GridDateText(r.Updated));
    case kColGenerated:
      return FromQ(GridDateText(r.Generated));
    case kColUploaded:
      return FromQ(GridDateText(r.Uploaded));
    // The type column ends here, as its cell shows a picture and has no text; so does a column out
    // of range.
    default:
      return {};
  }
}

bool SiteGridModel::HasPicture(int row) const {
  return row >= 1 && row < Rows() && !IconFor(rows_[static_cast<std::size_t>(row - 1)].Icon).isNull();
}

QVariant SiteGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const int col = index.column();
  if (role == Qt::DecorationRole && col == kColType) {
    const QIcon icon = IconFor(rows_[static_cast<std::size_t>(index.row())].Icon);
    return icon.isNull() ? QVariant() : QVariant(icon);
  }
  if (role == Qt::DisplayRole && col != kColType) return ToQ(CellText(index.row() + 1, col));
  const GridRow& r = rows_[static_cast<std::size_t>(index.row())];
  // A due object's Generated date is bold, and its tooltip says why it is due.
  if (role == Qt::FontRole && col == kColGenerated && !r.Due.empty()) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (role == Qt::ToolTipRole && col >= kColUpdated) {
    // Indexing by col - kColUpdated relies on the three date columns standing last, in this order.
    const DateTime stamps[] = {r.Updated, r.Generated, r.Uploaded};
    QString tip = FullDateText(stamps[col - kColUpdated]);
    if (col == kColGenerated && !r.Due.empty())
      tip = ToQ("Due: " + r.Due) + (tip.isEmpty() ? "" : "\n" + tip);
    return tip.isEmpty() ? QVariant() : QVariant(tip);
  }
  return {};
}

QVariant SiteGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return section >= 0 && section < kGridColumns ? kHeaders[section] : "";
  return section + 1;
}

void SiteGridModel::SetRows(std::vector<GridRow> rows) {
  if (rows.empty()) rows.emplace_back();
  const int had = static_cast<int>(rows_.size());
  const int has = static_cast<int>(rows.size());
  if (has > had) {
    beginInsertRows({}, had, has - 1);
    rows_ = std::move(rows);
    endInsertRows();
  } else {
    if (has < had) {
      // Qt needs the rows to go between the begin and end calls. When 5 rows become 3, model rows
      // 3 and 4 are removed here and the other three are overwritten below.
      beginRemoveRows({}, has, had - 1);
      rows_.resize(static_cast<std::size_t>(has));
      endRemoveRows();
    }
    rows_ = std::move(rows);
  }
  const int changed = std::min(had, has);
  // Inserted rows are already announced, so only the rows present before and after are reported: 2
  // rows growing to 5 give dataChanged for model rows 0 and 1.
  if (changed > 0) emit dataChanged(index(0, 0), index(changed - 1, kGridColumns - 1));
}

void SiteGridModel::BlankRow(int i) {
  if (i < 1 || i >= Rows()) return;
  rows_[static_cast<std::size_t>(i - 1)] = GridRow{};
  emit dataChanged(index(i - 1, 0), index(i - 1, kGridColumns - 1));
}

QIcon SiteGridModel::IconFor(const std::string& path) const {
  if (path.empty()) return {};
  const QString key = ToQ(path);
  auto it = icons_.find(key);
  // A path is loaded once and its result kept, even a null icon, so a picture file changed later
  // under the same path is not read again by this model.
  if (it == icons_.end()) it = icons_.insert(key, TypeIcon(path));
  return *it;
}

}  // namespace tessarin
