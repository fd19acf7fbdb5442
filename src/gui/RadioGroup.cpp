/*
 * Builds a captioned column of radio buttons and uses each button's id in the button group as its
 * item index.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvane::gui {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    // The items share the room below the caption evenly, as the old radio group did.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 2, 0);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        // The id is the position in the list, so checkedId is the item index, and -1 when nothing
        // is checked.
        buttons_->addButton(item, i);
        layout->addWidget(item);
    }
}

int RadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
    // An index without a button, such as -1, finds null and leaves the selection as it was.
    if (QAbstractButton* item = buttons_->button(index)) item->setChecked(true);
}

QList<QRadioButton*> RadioGroup::Items() const {
    QList<QRadioButton*> items;
    // The cast holds because the constructor adds only QRadioButtons.
    for (QAbstractButton* b : buttons_->buttons()) items.append(static_cast<QRadioButton*>(b));
    return items;
}

}  // namespace kelvane::gui
