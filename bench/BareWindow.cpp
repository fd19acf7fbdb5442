// The reference for the start-up check: a bare Qt window of the main window's size and title,
// nothing else made.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kelvane"));
    window.setFixedSize(441, 105);
    window.show();
    return QApplication::exec();
}
