#pragma once

#include <QString>

class QWidget;

namespace kelvane {
class Exception;
}

namespace kelvane::gui {

// The error's message in the windows' language. The runs' own messages are worded again from
// their id and arguments; the class library's, English in every language, stay as they are.
QString messageText(const Exception& error);

// The application's error display: a critical, application-modal message box with the
// application title as caption, one OK button and the message as plain text, a full stop
// appended by the old library's rule. Returns when the user has closed the box.
void showErrorMessage(const QString& message, QWidget* owner = nullptr);

// Shows the exception in flight; call it only inside a catch block. An EAbort is dropped
// silently; something that is no std::exception shows an empty box.
void showCurrentException(QWidget* owner = nullptr);

// Runs one event handler. Qt's event loop must never be unwound by an exception, so every
// handler boundary goes through here and shows what escapes, then the event loop goes on.
template <typename Handler>
void guarded(QWidget* owner, Handler&& handler) {
    try {
        handler();
    } catch (...) {
        showCurrentException(owner);
    }
}

}  // namespace kelvane::gui
