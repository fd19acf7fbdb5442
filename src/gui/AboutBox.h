#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;

namespace Ui {
class AboutBoxForm;
}

namespace kelvane::gui {

// The notes: a fixed text about the two features and two links, laid out in AboutBox.ui. Made
// hidden at start-up, its contents on first use, and only hidden when closed; a click on the
// text or the bare background closes it, a click on a link opens the link and leaves the box
// open.
class AboutBox : public QWidget {
    Q_OBJECT

  public:
    AboutBox();
    ~AboutBox() override;

    // The text, line by line.
    static QStringList notesLines();
    // The links' targets, which are also their captions.
    static QString mailAddress();
    static QString webAddress();

    // Shows the box modeless and brings it to the front; the first time centred on the screen.
    void showBox();

    // Open a link with the desktop's mail program or browser; when none answers, the address
    // is shown in a message box to be copied.
    void openMailLink();
    void openWebPage();

    // The box's parts; asking for one makes them all if they are not there yet.
    QPlainTextEdit* notesText();
    QLabel* mailLink();
    QLabel* webLink();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The contents wait for the first use: the first screen shows only the main window.
    Ui::AboutBoxForm& contents();
    void showAddress(const QString& address);

    std::unique_ptr<Ui::AboutBoxForm> ui_;

    bool placed_ = false;
};

}  // namespace kelvane::gui
