#pragma once

#include <QString>
#include <string>

namespace tessarin {

// Turns a filter list of description and pattern pairs joined by "|"
// ("Site Files (*.site)|*.site|All Files (*.*)|*.*") into Qt's filter syntax
// ("Site Files (*.site);;All Files (*)"). The pattern of each pair is what filters;
// several patterns may be joined by ";". "*.*" means every file, also one without a dot.
QString ToQtFilter(const std::string& filter);

// The first entry of a Qt filter, the one the dialog starts with.
QString FirstQtFilter(const QString& qtFilter);

}  // namespace tessarin
