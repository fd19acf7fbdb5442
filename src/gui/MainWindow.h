#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "FileDialogMemory.h"
#include "draw/PlotRules.h"
#include "ui_MainWindow.h"

class QAction;
class QMenu;
class QToolButton;

namespace kelvane::gui {

class AboutBox;
class NumericKeyFilter;
class PlotWindow;

// The main window: every control of the program (laid out in MainWindow.ui), the pop-up menu
// that repeats the commands, the run lock and the stop flag. Small, always on top; closing it
// ends the program. The controls are public so that the run host and tests reach them.
class MainWindow : public QWidget, public Ui::MainWindowForm {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The plot window and the About box are made after this window; they are handed in here.
    void attachWindows(PlotWindow* plotWindow, AboutBox* aboutBox);

    // The run lock: enables or disables exactly the commands that may not start during a run.
    void setRunControlsEnabled(bool enabled);
    // Runs the open dialog; after Cancel the name of its last confirmed use (or empty).
    QString runOpenDialog();
    // Runs the save dialog of the picture export on the last save's choices; returns the chosen
    // name, empty on Cancel.
    QString askSaveName();
    // Whether the XY plot's origin is the image's centre (else its lower left).
    bool centreOrigin() const { return !lowerLeftOriginButton->isChecked(); }

    // The pop-up menu, on the XY page, the common group and the plot image. A menu that pops
    // up over several widgets has no place in a Designer form, so it is made in code.
    QMenu* popupMenu;
    QMenu* xyMenu;
    QAction* openAction;
    QAction* plotAction;
    QAction* xyStopAction;
    QAction* xyClosePlotAction;
    QAction* xySaveAction;
    QMenu* dlaMenu;
    QAction* growAction;
    QAction* dlaStopAction;
    QAction* dlaClosePlotAction;
    QAction* dlaSaveAction;
    QAction* aboutAction;
    QAction* exitAction;

    // Set by Stop, Close plot window, Exit and every close of the plot window; a running loop
    // tests it after each event pump and ends.
    bool stopRequested = false;
    // The seed of every DLA run of this session when the command line gave one; else the clock.
    std::optional<std::uint32_t> fixedDlaSeed;

    // The commands, each behind a button and a menu item (or two of each).
    void chooseDataFile();
    void plotDataFile();
    void growDlaCluster();
    void savePicture();
    void toggleAboutBox();
    void exitProgram();
    void closePlotWindow();
    void stopRun();
    // The path field's hint shows the whole path, which the field is too narrow for.
    void updatePathHint();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void nameControlsAsOnForm();
    void nameControlsForScreenReaders();
    void setFonts();
    void installKeyFilters();
    void createPopupMenu();
    void connectCommands();
    // Connects a command to its handler through the error display's boundary.
    void onTriggered(QToolButton* button, void (MainWindow::*command)());
    void onTriggered(QAction* action, void (MainWindow::*command)());

    PlotWindow* plotWindow_ = nullptr;
    AboutBox* aboutBox_ = nullptr;
    NumericKeyFilter* signedNumberFilter_;
    NumericKeyFilter* countFilter_;
    FileDialogMemory openDialogMemory_;
    FileDialogMemory saveDialogMemory_;
    // Kept from one run to the next: the delay the speed field gave last, the point colour.
    PlotVariables plotVariables_;
};

}  // namespace kelvane::gui
