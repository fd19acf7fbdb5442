#include "NumericKeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

namespace kelvane::gui {

namespace {

// Keys that move the focus or edit without typing a character; on the old platform they never
// reached a key-press handler.
bool isNavigationOrEditingKey(int key) {
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete;
}

}  // namespace

NumericKeyFilter::NumericKeyFilter(Filter filter, QObject* parent)
    : QObject(parent), filter_(filter) {}

void NumericKeyFilter::watch(QWidget* field) {
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->installEventFilter(this);
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty() || isNavigationOrEditingKey(key->key())) return false;
    // The old filter saw one byte at a time: anything outside ASCII came as bytes of 128 and
    // above, which compare as negative and are always refused.
    for (const QChar c : text) {
        if (c.unicode() > 0x7F || filter_(static_cast<char>(c.unicode())) == '\0') return true;
    }
    return false;
}

}  // namespace kelvane::gui
