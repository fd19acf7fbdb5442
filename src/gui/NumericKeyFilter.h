#pragma once

#include <QObject>

namespace kelvane::gui {

// Applies one of the old key filters to the characters typed into the fields it watches: a
// character the filter turns into '\0' never reaches the field. Keys that type no character
// (arrows, Delete) and focus moves (Tab) are left alone; pasted text is not a typed character.
class NumericKeyFilter : public QObject {
    Q_OBJECT

  public:
    using Filter = char (*)(char typed);

    NumericKeyFilter(Filter filter, QObject* parent);

    // Filters the typed characters of the field from now on. Input methods would bypass the
    // filter, so they are switched off for the field.
    void watch(QWidget* field);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Filter filter_;
};

}  // namespace kelvane::gui
