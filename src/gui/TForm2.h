#pragma once

#include <QWidget>

namespace kelvane::gui {

class PlotImage;
class TForm1;

// The plot window: the one drawing surface. Made hidden at start-up, shown by every run,
// only hidden when closed, so the last picture stays until the next run clears it.
class TForm2 : public QWidget {
    Q_OBJECT

  public:
    // The main window must exist already: making this window enables its export button.
    explicit TForm2(TForm1& form1);

    PlotImage* Image1;

    // Shows the window modeless and brings it to the front; the first time centred on the
    // screen, afterwards where the user left it.
    void ShowPlot();
    // Closes the window: the close handling, then hidden. The handling runs also when the
    // window is hidden already, where Qt would send no close event.
    void Close();
    // The close handling: the export button is disabled and a running loop asked to stop.
    void FormClose();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();

    TForm1& form1_;
    bool placed_ = false;
};

}  // namespace kelvane::gui
