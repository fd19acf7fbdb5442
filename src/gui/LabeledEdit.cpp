#include "LabeledEdit.h"

#include <QLabel>

namespace kelvane::gui {

LabeledEdit::LabeledEdit(const QString& labelText, LabelPosition position, QWidget* parent)
    : QLineEdit(parent), label_(new QLabel(labelText, parent)), position_(position) {
    label_->setBuddy(this);
}

void LabeledEdit::Place(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    PlaceLabel();
}

void LabeledEdit::showEvent(QShowEvent* event) {
    // The label's size follows its text and font, which may have changed since Place.
    PlaceLabel();
    QLineEdit::showEvent(event);
}

void LabeledEdit::PlaceLabel() {
    label_->adjustSize();
    const QSize size = label_->size();
    if (position_ == LabelPosition::Above) {
        label_->move(x(), y() - LabelSpacing - size.height());
    } else {
        label_->move(x() - LabelSpacing - size.width(), y() + (height() - size.height()) / 2);
    }
}

}  // namespace kelvane::gui
