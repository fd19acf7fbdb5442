#include "MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>

#include "ErrorDisplay.h"
#include "FieldRules.h"
#include "FormFonts.h"
#include "NumericKeyFilter.h"
#include "PlotWindow.h"

namespace kelvane::gui {

namespace {

QAction* addMenuItem(QMenu* menu, const char* objectName, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(objectName);
    return item;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    // The window's font is set before its controls are made, so that each is laid out once, in
    // the font it shows.
    setFont(withPixelSize(font(), 11));
    setupUi(this);
    // Above every other window; minimise but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // A form places only the size of its top window; the place on screen is fixed.
    move(299, 139);
    nameControlsAsOnForm();
    nameControlsForScreenReaders();
    setFonts();
    installKeyFilters();
    createPopupMenu();
    // The path hint follows the pointer, not only a press.
    dataPathEdit->installEventFilter(this);
    connectCommands();
}

MainWindow::~MainWindow() = default;

void MainWindow::attachWindows(PlotWindow* plotWindow, AboutBox* aboutBox) {
    plotWindow_ = plotWindow;
    aboutBox_ = aboutBox;
}

void MainWindow::nameControlsAsOnForm() {
    // Tests and automation find each control by the name it has on the form it was first laid
    // out on; those names live here and nowhere else.
    const std::pair<QObject*, const char*> names[] = {
        {this, "Form1"},
        {tabs, "PageControl1"},
        {xyPage, "TabSheet1"},
        {dataPathEdit, "LabeledEdit1"},
        {openButton, "SpeedButton1"},
        {originChoice, "RadioGroup1"},
        {centreOriginButton, "RadioGroup1Item0"},
        {lowerLeftOriginButton, "RadioGroup1Item1"},
        {plotButton, "SpeedButton3"},
        {xyStopButton, "SpeedButton10"},
        {xyCloseButton, "SpeedButton9"},
        {dlaPage, "TabSheet2"},
        {particleCountLabel, "Label1"},
        {particleCountEdit, "Edit1"},
        {edgeCellsEdit, "LabeledEdit5"},
        {maxStepsEdit, "LabeledEdit6"},
        {growButton, "SpeedButton4"},
        {dlaStopButton, "SpeedButton8"},
        {dlaCloseButton, "SpeedButton7"},
        {commonPanel, "Panel1"},
        {commonGroup, "GroupBox2"},
        {noCentreLinesBox, "CheckBox1"},
        {saveButton, "SpeedButton2"},
        {speedEdit, "LabeledEdit4"},
        {xGainEdit, "LabeledEdit2"},
        {yGainEdit, "LabeledEdit3"},
        {aboutButton, "SpeedButton5"},
        {exitButton, "SpeedButton6"},
    };
    for (const auto& [control, name] : names) control->setObjectName(name);
}

void MainWindow::nameControlsForScreenReaders() {
    // Buttons, check boxes, group boxes and menu items are named by their captions already. An
    // edit's caption is a label beside it, and a page's is its tab.
    for (LabeledEdit* edit :
         {dataPathEdit, edgeCellsEdit, maxStepsEdit, speedEdit, xGainEdit, yGainEdit})
        edit->setAccessibleName(edit->labelText().trimmed());
    particleCountEdit->setAccessibleName(particleCountLabel->text());
    for (int page = 0; page < tabs->count(); ++page)
        tabs->widget(page)->setAccessibleName(tabs->tabText(page));
}

void MainWindow::setFonts() {
    const QFont kai = kaiFont(11);
    for (QWidget* w : std::initializer_list<QWidget*>{openButton, saveButton, growButton,
                                                      aboutButton, exitButton, speedEdit, xGainEdit,
                                                      yGainEdit, dataPathEdit->editLabel()})
        w->setFont(kai);
    const QFont song = songFont(13);
    for (QWidget* w : std::initializer_list<QWidget*>{
             particleCountLabel, edgeCellsEdit->editLabel(), maxStepsEdit->editLabel()})
        w->setFont(song);
}

void MainWindow::installKeyFilters() {
    signedNumberFilter_ = new NumericKeyFilter(SignedNumberKeyFilter, this);
    signedNumberFilter_->setObjectName("LabeledEdit4KeyPress");
    for (QWidget* field : std::initializer_list<QWidget*>{speedEdit, xGainEdit, yGainEdit})
        signedNumberFilter_->watch(field);
    countFilter_ = new NumericKeyFilter(CountKeyFilter, this);
    countFilter_->setObjectName("LabeledEdit5KeyPress");
    for (QWidget* field :
         std::initializer_list<QWidget*>{particleCountEdit, edgeCellsEdit, maxStepsEdit})
        countFilter_->watch(field);
}

void MainWindow::createPopupMenu() {
    popupMenu = new QMenu(this);
    popupMenu->setObjectName("PopupMenu1");
    xyMenu = popupMenu->addMenu(tr("XY Plot"));
    xyMenu->setObjectName("XY1");
    openAction = addMenuItem(xyMenu, "N1", tr("&Open"));
    plotAction = addMenuItem(xyMenu, "N2", tr("&Plot"));
    xyStopAction = addMenuItem(xyMenu, "N6", tr("Stop"));
    xyClosePlotAction = addMenuItem(xyMenu, "N7", tr("Hide Plot Window"));
    xySaveAction = addMenuItem(xyMenu, "N3", tr("&Save"));
    dlaMenu = popupMenu->addMenu(tr("DLA Demo"));
    dlaMenu->setObjectName("DLA1");
    growAction = addMenuItem(dlaMenu, "D1", tr("&Demo"));
    dlaStopAction = addMenuItem(dlaMenu, "N8", tr("Stop"));
    dlaClosePlotAction = addMenuItem(dlaMenu, "N9", tr("Hide Plot Window"));
    dlaSaveAction = addMenuItem(dlaMenu, "S1", tr("&Save"));
    aboutAction = addMenuItem(popupMenu, "N4", tr("&Help"));
    exitAction = addMenuItem(popupMenu, "N5", tr("&Close"));

    for (QWidget* source : {xyPage, static_cast<QWidget*>(commonGroup)}) {
        source->setContextMenuPolicy(Qt::CustomContextMenu);
        // popup(), not exec(): a menu opened during a run must not hold the run up.
        connect(source, &QWidget::customContextMenuRequested, this,
                [this, source](const QPoint& position) {
                    popupMenu->popup(source->mapToGlobal(position));
                });
    }
}

void MainWindow::connectCommands() {
    onTriggered(openButton, &MainWindow::chooseDataFile);
    onTriggered(openAction, &MainWindow::chooseDataFile);
    onTriggered(plotButton, &MainWindow::plotDataFile);
    onTriggered(plotAction, &MainWindow::plotDataFile);
    onTriggered(growButton, &MainWindow::growDlaCluster);
    onTriggered(growAction, &MainWindow::growDlaCluster);
    onTriggered(saveButton, &MainWindow::savePicture);
    for (QAction* item : {xySaveAction, dlaSaveAction}) onTriggered(item, &MainWindow::savePicture);
    for (QToolButton* button : {xyStopButton, dlaStopButton})
        onTriggered(button, &MainWindow::stopRun);
    for (QAction* item : {xyStopAction, dlaStopAction}) onTriggered(item, &MainWindow::stopRun);
    for (QToolButton* button : {xyCloseButton, dlaCloseButton})
        onTriggered(button, &MainWindow::closePlotWindow);
    for (QAction* item : {xyClosePlotAction, dlaClosePlotAction})
        onTriggered(item, &MainWindow::closePlotWindow);
    onTriggered(aboutButton, &MainWindow::toggleAboutBox);
    onTriggered(aboutAction, &MainWindow::toggleAboutBox);
    onTriggered(exitButton, &MainWindow::exitProgram);
    onTriggered(exitAction, &MainWindow::exitProgram);
}

void MainWindow::onTriggered(QToolButton* button, void (MainWindow::*command)()) {
    connect(button, &QToolButton::clicked, this,
            [this, command] { guarded(this, [&] { (this->*command)(); }); });
}

void MainWindow::onTriggered(QAction* action, void (MainWindow::*command)()) {
    connect(action, &QAction::triggered, this,
            [this, command] { guarded(this, [&] { (this->*command)(); }); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (plotWindow_) plotWindow_->closePlot();
    event->accept();
    // The plot window or the About box may still be visible, which would keep Qt's event loop
    // going. A running loop ends at its next pacing step, and the event loop when it returns.
    QCoreApplication::exit(0);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dataPathEdit && event->type() == QEvent::MouseMove) updatePathHint();
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelvane::gui
