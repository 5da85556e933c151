/*
 * Collects Qt's messages in a list shared by the guard and the handler it installs, then replays
 * them in order through the previous handler. The state is global because a Qt message handler is
 * a plain function, so only one guard may live at a time.
 */
#include "platform_start_guard.hpp"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace orvatel::window {
namespace {

struct HeldMessage {
  QtMsgType type;
  // Copied, since the context's pointer may not outlive the handler call.
  QByteArray category;
  QString text;
};

std::mutex held_mutex;
std::vector<HeldMessage> held;
QtMessageHandler previous_handler = nullptr;
NoWindowReport no_window_report = nullptr;

QByteArray FirstLine(const QString& text) { return text.section(u'\n', 0, 0).trimmed().toLocal8Bit(); }

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  std::lock_guard lock(held_mutex);
  if (type != QtFatalMsg) {
    held.push_back({type, QByteArray(context.category), text});
    return;
  }
  // Qt's first complaint names the cause ("could not connect to display :9");
  // the fatal message after it only says that no platform could start.
  const QString& cause = held.empty() ? text : held.front().text;
  no_window_report(FirstLine(cause).constData());
  // Skips destructors, so the held messages are never replayed.
  std::_Exit(1);
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(NoWindowReport report) {
  no_window_report = report;
  previous_handler = qInstallMessageHandler(HoldOrEnd);
}

PlatformStartGuard::~PlatformStartGuard() {
  // Restored first, so new messages go straight out rather than into a list already emptied.
  qInstallMessageHandler(previous_handler);
  std::vector<HeldMessage> messages;
  {
    std::lock_guard lock(held_mutex);
    messages.swap(held);
  }
  for (const HeldMessage& message : messages) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    previous_handler(message.type, context, message.text);
  }
}

}  // namespace orvatel::window
