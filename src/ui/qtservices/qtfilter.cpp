/*
 * Rewrites filter lists of the core in Qt's syntax. ToQtFilter walks the parts two at a time, and
 * its helpers clean the description and the patterns of each pair.
 */
#include "ui/qtservices/qtfilter.h"

#include <QStringList>

#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

// The description without a trailing "(...)" part, which Qt would read as patterns.
QString BareDescription(QString description) {
  description = description.trimmed();
  if (description.endsWith(')')) {
    const qsizetype open = description.lastIndexOf('(');
    if (open >= 0) description = description.left(open).trimmed();
  }
  return description;
}

QString QtPatterns(const QString& patterns) {
  QStringList out;
  for (const QString& p : patterns.split(';', Qt::SkipEmptyParts)) {
    const QString pattern = p.trimmed();
    // "*.bmp; *.gif" splits into two patterns, is trimmed and comes out as "*.bmp *.gif".
    out << (pattern == "*.*" ? QStringLiteral("*") : pattern);
  }
  return out.join(' ');
}

}  // namespace

QString ToQtFilter(const std::string& filter) {
  const QStringList parts = ToQ(filter).split('|');
  QStringList entries;
  // The i + 1 test drops a last description that has no pattern after it.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QtPatterns(parts[i + 1]);
    if (patterns.isEmpty()) continue;
    QString description = BareDescription(parts[i]);
    // An entry without a description shows its patterns instead, as in "*.bmp (*.bmp)".
    if (description.isEmpty()) description = patterns;
    entries << description + " (" + patterns + ")";
  }
  return entries.join(";;");
}

QString FirstQtFilter(const QString& qtFilter) { return qtFilter.section(";;", 0, 0); }

}  // namespace tessarin
