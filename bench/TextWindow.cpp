// The least a window that shows Chinese text does before it appears: a bare Qt window of the
// main window's size and title with one label, the first page's caption, sized to its text as
// any laid-out text is. Set beside the bare window, it shows what the fonts' first use costs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kelvane"));
    window.setFixedSize(441, 105);
    QLabel caption(QStringLiteral("XY数据描点"), &window);
    caption.adjustSize();
    window.show();
    return QApplication::exec();
}
