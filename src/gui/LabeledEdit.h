#pragma once

#include <QLineEdit>

class QLabel;

namespace kelvane::gui {

// An edit field with its own caption label beside it, which follows the field when it is
// placed. The label is a sibling of the field, in the same parent.
class LabeledEdit : public QLineEdit {
    Q_OBJECT

  public:
    enum class LabelPosition { Above, Left };

    LabeledEdit(const QString& labelText, LabelPosition position, QWidget* parent);

    QLabel* EditLabel() const { return label_; }
    // Places the field at (left, top, width x height) in its parent and its label beside it,
    // LabelSpacing pixels apart.
    void Place(int left, int top, int width, int height);

    static constexpr int LabelSpacing = 3;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void PlaceLabel();

    QLabel* label_;
    LabelPosition position_;
};

}  // namespace kelvane::gui
