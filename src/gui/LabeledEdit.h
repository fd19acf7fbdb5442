#pragma once

#include <QLineEdit>

class QLabel;

namespace kelvane::gui {

// An edit field with its own caption label beside it, which follows the field wherever it is
// placed. The label is a sibling of the field, in the same parent, and is named after the
// field ("<field>Label") so that tests find it too. Usable in Designer forms as a promoted
// QLineEdit with the properties labelText and labelPosition.
class LabeledEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString labelText READ labelText WRITE setLabelText)
    Q_PROPERTY(LabelPosition labelPosition READ labelPosition WRITE setLabelPosition)

  public:
    enum class LabelPosition { Above, Left };
    Q_ENUM(LabelPosition)

    explicit LabeledEdit(QWidget* parent);

    QLabel* editLabel() const { return label_; }
    QString labelText() const;
    void setLabelText(const QString& text);
    LabelPosition labelPosition() const { return position_; }
    void setLabelPosition(LabelPosition position);

    // Pixels between the label and the field.
    static constexpr int LabelSpacing = 3;

  protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void placeLabel();

    QLabel* label_;
    LabelPosition position_ = LabelPosition::Above;
};

}  // namespace kelvane::gui
