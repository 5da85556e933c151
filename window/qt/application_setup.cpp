/*
 * Adjusts Qt's process-wide state: scaling through an environment variable, which Qt reads at
 * start-up, and the application's name.
 */
#include "application_setup.hpp"

#include <QCoreApplication>
#include <QtGlobal>

#include "window_texts.hpp"

namespace orvatel::window {

void KeepPixelSizes() { qputenv("QT_ENABLE_HIGHDPI_SCALING", "0"); }

void SetApplicationTitle() { QCoreApplication::setApplicationName(QString::fromLatin1(texts::kApplicationTitle)); }

}  // namespace orvatel::window
