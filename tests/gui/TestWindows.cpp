#include "TestWindows.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "LabeledEdit.h"
#include "PlotImage.h"
#include "TForm1.h"
#include "TForm2.h"

namespace kelvane::gui::testing {

void TestWindows::SetDlaFields(const QString& particles, const QString& speed,
                               const QString& edgeCells) {
    TForm1& form = Form1();
    form.Edit1->setText(particles);
    form.LabeledEdit5->setText(edgeCells);
    form.LabeledEdit6->setText(QStringLiteral("10000"));
    form.LabeledEdit4->setText(speed);
    form.LabeledEdit2->setText(QStringLiteral("1"));
    form.LabeledEdit3->setText(QStringLiteral("1"));
}

void TestWindows::RunSmallDla(const QString& particles) {
    SetDlaFields(particles);
    Form1().SpeedButton4->click();
}

bool TestWindows::RunCommandsEnabled() const {
    const TForm1& f = Form1();
    return f.SpeedButton1->isEnabled() && f.SpeedButton2->isEnabled() &&
           f.SpeedButton3->isEnabled() && f.SpeedButton4->isEnabled() && f.N1->isEnabled() &&
           f.N2->isEnabled() && f.N3->isEnabled() && f.D1->isEnabled() && f.S1->isEnabled();
}

QList<QPoint> TestWindows::PointPixels() const {
    const Raster& raster = Form2().Image1->Canvas();
    QList<QPoint> pixels;
    // The frame runs along x = 10 and W - 20, y = 10 and H - 20.
    for (int y = 11; y < raster.Height() - 20; ++y)
        for (int x = 11; x < raster.Width() - 20; ++x)
            if (raster.Pixel(x, y) != clWhite) pixels.append(QPoint(x, y));
    return pixels;
}

bool CentredOnScreen(const QWidget& window) {
    const QRect screen = window.screen()->geometry();
    const QRect frame = window.frameGeometry();
    const QSize slack = frame.size() - window.size();
    const int x = std::max(0, (screen.width() - frame.width()) / 2);
    const int y = std::max(0, (screen.height() - frame.height()) / 2);
    return std::abs(frame.x() - screen.x() - x) <= slack.width() &&
           std::abs(frame.y() - screen.y() - y) <= slack.height();
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

}  // namespace kelvane::gui::testing
