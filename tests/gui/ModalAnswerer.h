#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <queue>

class QWidget;

namespace kelvane::gui::testing {

// Answers the modal dialogs of a test in the order they come up, the way a person would: it
// watches QApplication::activeModalWidget() and hands each new one to the next answer. A
// dialog that comes up with no answer left is counted as unexpected and cancelled, so a test
// never hangs on it; a progress dialog then is left alone, since it asks nothing and closes
// when its work is done (it shows only when the work takes long, which a loaded machine makes
// it do). A dialog is answered once it has stayed up for a poll (5 ms).
class ModalAnswerer : public QObject {
    Q_OBJECT

  public:
    using Answer = std::function<void(QWidget* dialog)>;

    ModalAnswerer();
    ~ModalAnswerer() override;

    void then(Answer answer);
    bool allAnswered() const { return answers_.empty(); }
    int unexpected() const { return unexpected_; }

    // Answers for the usual cases.
    // Types the name into a file dialog and presses its accept button.
    static Answer acceptFileName(const QString& name, const QString& nameFilter = {});
    static Answer reject();
    // Presses the message box's button of that role (QMessageBox::Yes, No, Ok).
    static Answer press(int standardButton);

  private:
    void poll();

    QTimer poll_;
    std::queue<Answer> answers_;
    QPointer<QWidget> answered_;  // answered and not finished yet
    // A new modal widget is answered only when two polls in a row find it active. A dialog whose
    // question was just answered is active again for a moment before it finishes; a single
    // sighting would take it for a new one and answer it again, perhaps at its next showing.
    QPointer<QWidget> seen_;
    int unexpected_ = 0;
};

}  // namespace kelvane::gui::testing
