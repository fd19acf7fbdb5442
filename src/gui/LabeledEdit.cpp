/*
 * Keeps a caption label beside an edit field: changes of text, side, position or size, and each
 * showing, all end in one routine that places the label from the field's current geometry.
 */
#include "LabeledEdit.h"

#include <QLabel>

namespace kelvane::gui {

LabeledEdit::LabeledEdit(QWidget* parent) : QLineEdit(parent), label_(new QLabel(parent)) {
    label_->setBuddy(this);
    // The name arrives after construction and may change again; a field renamed "Edit1" gives its
    // label "Edit1Label".
    connect(this, &QObject::objectNameChanged, label_,
            [this](const QString& name) { label_->setObjectName(name + QStringLiteral("Label")); });
}

QString LabeledEdit::labelText() const { return label_->text(); }

void LabeledEdit::setLabelText(const QString& text) {
    label_->setText(text);
    placeLabel();
}

void LabeledEdit::setLabelPosition(LabelPosition position) {
    position_ = position;
    placeLabel();
}

void LabeledEdit::moveEvent(QMoveEvent* event) {
    placeLabel();
    QLineEdit::moveEvent(event);
}

void LabeledEdit::resizeEvent(QResizeEvent* event) {
    placeLabel();
    QLineEdit::resizeEvent(event);
}

void LabeledEdit::showEvent(QShowEvent* event) {
    // The label's size follows its text and font, which may have changed since it was placed.
    placeLabel();
    QLineEdit::showEvent(event);
}

void LabeledEdit::placeLabel() {
    label_->adjustSize();
    const QSize size = label_->size();
    if (position_ == LabelPosition::Above) {
        label_->move(x(), y() - LabelSpacing - size.height());
    } else {
        // Centred on the field's height: for a field at (100, 50), 21 high, a 40 by 13 label goes
        // to (57, 54).
        label_->move(x() - LabelSpacing - size.width(), y() + (height() - size.height()) / 2);
    }
}

}  // namespace kelvane::gui
