#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>

namespace kelvane::gui::testing {

ModalAnswerer::ModalAnswerer() {
    connect(&poll_, &QTimer::timeout, this, &ModalAnswerer::poll);
    poll_.start(5);
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::then(Answer answer) { answers_.push(std::move(answer)); }

void ModalAnswerer::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == answered_ || !modal->isVisible()) {
        seen_ = nullptr;
        return;
    }
    if (answers_.empty() && qobject_cast<QProgressDialog*>(modal)) return;
    if (modal != seen_) {
        seen_ = modal;
        return;
    }
    seen_ = nullptr;
    answered_ = modal;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        // The same dialog may come up again later (the next save): answer it again then.
        connect(
            dialog, &QDialog::finished, this,
            [this, dialog] {
                if (answered_ == dialog) answered_ = nullptr;
            },
            Qt::SingleShotConnection);
    }
    Answer answer;
    if (answers_.empty()) {
        ++unexpected_;
        answer = reject();
    } else {
        answer = std::move(answers_.front());
        answers_.pop();
    }
    // In a timer of its own: an answer may open the next modal dialog and wait in it, and this
    // poll must go on meanwhile.
    QTimer::singleShot(0, modal, [answer, modal] { answer(modal); });
}

ModalAnswerer::Answer ModalAnswerer::acceptFileName(const QString& name,
                                                    const QString& nameFilter) {
    return [name, nameFilter](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (dialog == nullptr) return w->close(), void();
        if (!nameFilter.isEmpty()) dialog->selectNameFilter(nameFilter);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        // Through the base class, where accept() is public; the dialog's own rules still run.
        static_cast<QDialog*>(dialog)->accept();
    };
}

ModalAnswerer::Answer ModalAnswerer::reject() {
    return [](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    };
}

ModalAnswerer::Answer ModalAnswerer::press(int standardButton) {
    return [standardButton](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box == nullptr) return w->close(), void();
        box->button(static_cast<QMessageBox::StandardButton>(standardButton))->click();
    };
}

}  // namespace kelvane::gui::testing
