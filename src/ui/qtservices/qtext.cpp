#include "ui/qtservices/qtext.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace tessarin {

QString ToQ(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQ(const QString& text) { return text.toLocal8Bit().toStdString(); }

int Twips(int twips) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
  return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

}  // namespace tessarin
