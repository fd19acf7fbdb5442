#pragma once

#include <QStringList>
#include <QWidget>

#include "ui_AboutBox.h"

namespace kelvane::gui {

// The notes: a fixed text about the two features and two links, laid out in AboutBox.ui. Made
// hidden at start-up and only hidden when closed; a click on the text or the bare background
// closes it, a click on a link opens the link and leaves the box open.
class AboutBox : public QWidget, public Ui::AboutBoxForm {
    Q_OBJECT

  public:
    AboutBox();

    // The text, line by line.
    static QStringList notesLines();

    // Shows the box modeless and brings it to the front; the first time centred on the screen.
    void showBox();

    void openMailLink();
    void openWebPage();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool placed_ = false;
};

}  // namespace kelvane::gui
