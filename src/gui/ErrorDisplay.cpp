#include "ErrorDisplay.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <exception>
#include <new>

#include "AppSettings.h"
#include "Exception.h"
#include "FieldRules.h"

namespace kelvane::gui {

QString messageText(const Exception& error) {
    const std::optional<MessageId> id = error.Id();
    if (!id) return QString::fromUtf8(error.what());
    const std::vector<std::string>& arguments = error.Arguments();
    const auto argument = [&arguments](std::size_t index) {
        return index < arguments.size() ? QString::fromStdString(arguments[index]) : QString();
    };
    // One arg() call for all: a path or a text holding "%2" must stay as it is.
    switch (*id) {
        case MessageId::BadNumber:
            return QCoreApplication::translate("RunMessage",
                                               "Data file %1, line %2: '%3' is not a number.")
                .arg(argument(0), argument(1), argument(2));
        case MessageId::EdgeTooSmall:
            return QCoreApplication::translate("RunMessage",
                                               "The edge must be at least 2; '%1' is too small.")
                .arg(argument(0));
    }
    return QString::fromUtf8(error.what());
}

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
    } catch (const Exception& e) {
        message = messageText(e);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // Unknown errors show an empty box under the title, as the old program did.
    }
    showErrorMessage(message, owner);
}

}  // namespace kelvane::gui
