#include "ErrorDisplay.h"

#include <QMessageBox>
#include <exception>
#include <new>

#include "AppSettings.h"
#include "Exception.h"
#include "FieldRules.h"

namespace kelvane::gui {

void showErrorMessage(const QString& message, QWidget* owner) {
    const std::string text = ErrorDisplayText(message.toStdString());
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle),
                    QString::fromStdString(text), QMessageBox::Ok, owner);
    // A file name such as "<b>.jpg" must show as typed, not as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void showCurrentException(QWidget* owner) {
    QString message;
    try {
        throw;
    } catch (const EAbort&) {
        return;
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // Unknown errors show an empty box under the title, as the old program did.
    }
    showErrorMessage(message, owner);
}

}  // namespace kelvane::gui
