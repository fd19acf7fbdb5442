#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

namespace kelvane::gui {

// A captioned group of radio buttons, one per item, with the selected item as an index.
class RadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

    // The selected item, -1 when none is.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QList<QRadioButton*> Items() const;

  private:
    QButtonGroup* buttons_;
};

}  // namespace kelvane::gui
