#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "PlotRules.h"

class QAction;
class QCheckBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;

namespace kelvane::gui {

class LabeledEdit;
class NumericKeyFilter;
class RadioGroup;
class SavePictureDialog;
class TAboutBox;
class TForm2;

// The main window: every control of the program, the pop-up menu that repeats the commands,
// the run lock and the stop flag. Small, always on top; closing it ends the program.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The plot window and the About box are made after this window; they are handed in here.
    void AttachWindows(TForm2* plotWindow, TAboutBox* aboutBox);

    // The run lock: enables or disables exactly the commands that may not start during a run.
    void SetRunControlsEnabled(bool enabled);
    // Runs the open dialog; after Cancel the name of its last confirmed use (or empty).
    QString RunOpenDialog();

    QFileDialog* OpenDialog1;
    SavePictureDialog* SavePictureDialog1;
    QMenu* PopupMenu1;
    QAction* N1;
    QAction* N2;
    QAction* N3;
    QMenu* DLA1;
    QAction* N4;
    QAction* N5;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton9;
    QToolButton* SpeedButton10;
    LabeledEdit* LabeledEdit1;
    RadioGroup* RadioGroup1;
    QWidget* TabSheet2;
    QToolButton* SpeedButton7;
    QToolButton* SpeedButton8;
    QToolButton* SpeedButton4;
    QLabel* Label1;
    QLineEdit* Edit1;
    LabeledEdit* LabeledEdit5;
    LabeledEdit* LabeledEdit6;
    QFrame* Panel1;
    QGroupBox* GroupBox2;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    LabeledEdit* LabeledEdit4;
    LabeledEdit* LabeledEdit2;
    LabeledEdit* LabeledEdit3;
    QCheckBox* CheckBox1;
    QMenu* XY1;
    QAction* N6;
    QAction* N7;
    QAction* N8;
    QAction* N9;
    QAction* S1;
    QAction* D1;

    // 0: run on; 1: a Stop, Close or Exit asked the running loop to stop.
    std::int32_t StopRequested = 0;

    void SpeedButton1Click();  // Open
    void SpeedButton3Click();  // Plot
    void SpeedButton2Click();  // image output
    void SpeedButton4Click();  // Demonstrate
    void SpeedButton5Click();  // notes: show or hide the About box
    void SpeedButton6Click();  // Exit
    void SpeedButton7Click();  // Close plot window
    void SpeedButton8Click();  // Stop
    void LabeledEdit1MouseMove();
    void FormCloseQuery();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void CreateControls();
    void CreateTabSheet1();
    void CreateTabSheet2();
    void CreateGroupBox2();
    void CreatePopupMenu();
    void SetFonts();
    void SetTabOrder();
    void ConnectHandlers();
    // Connects a command to its handler through the error display's boundary.
    void OnTriggered(QToolButton* button, void (TForm1::*handler)());
    void OnTriggered(QAction* action, void (TForm1::*handler)());
    void ShowPopupMenu(QWidget* source, const QPoint& position);

    TForm2* Form2 = nullptr;
    TAboutBox* AboutBox = nullptr;
    NumericKeyFilter* LabeledEdit4KeyPress;
    NumericKeyFilter* LabeledEdit5KeyPress;
    // Kept from one run to the next: the delay the speed field gave last, the point colour.
    PlotVariables plotVariables_;
    QString openDialogName_;
};

}  // namespace kelvane::gui
