#pragma once

#include <QString>

namespace tessarin {

// The mime type of a grid row being dragged; its data is the row's RefName. The grid
// and the properties dialog's child list accept it.
inline const QString kRefMime = QStringLiteral("application/x-tessarin-ref");

}  // namespace tessarin
