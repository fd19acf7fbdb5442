#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace kelvane::gui {

// The notes: a fixed text about the two features and two links. Made hidden at start-up and
// only hidden when closed; a click on the text or the bare background closes it, a click on a
// link opens the link and leaves the box open.
class TAboutBox : public QWidget {
    Q_OBJECT

  public:
    TAboutBox();

    QPlainTextEdit* Memo1;
    QLabel* Label1;  // the mail link
    QLabel* Label2;  // the course's web page

    // The text, line by line.
    static QStringList MemoLines();

    // Shows the box modeless and brings it to the front; the first time centred on the screen.
    void ShowBox();

    void Memo1Click();
    void Label1Click();
    void FormClick();
    void Label2Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool placed_ = false;
};

}  // namespace kelvane::gui
