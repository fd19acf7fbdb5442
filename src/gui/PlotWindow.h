#pragma once

#include <QWidget>

namespace kelvane::gui {

class MainWindow;
class PlotImage;

// The plot window: the one drawing surface. Made hidden at start-up, shown by every run,
// only hidden when closed, so the last picture stays until the next run clears it.
class PlotWindow : public QWidget {
    Q_OBJECT

  public:
    // The main window must exist already: making this window enables its export button.
    explicit PlotWindow(MainWindow& mainWindow);

    PlotImage* image;

    // Shows the window modeless and brings it to the front; the first time centred on the
    // screen, afterwards where the user left it.
    void showPlot();
    // Closes the window: the close handling, then hidden. The handling runs also when the
    // window is hidden already, where Qt would send no close event.
    void closePlot();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // What every close does: the export button is disabled and a running loop asked to stop.
    void handleClose();

    MainWindow& mainWindow_;
    bool placed_ = false;
};

}  // namespace kelvane::gui
