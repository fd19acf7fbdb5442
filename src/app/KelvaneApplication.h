#pragma once

#include <QApplication>

namespace kelvane::gui {

// The application object: its names and version, and a last guard at the place where Qt hands
// every event to its receiver, so that no exception ever unwinds Qt's event loop. Handlers
// catch their own errors; this only catches what slips past them.
class KelvaneApplication : public QApplication {
    Q_OBJECT

  public:
    KelvaneApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kelvane::gui
