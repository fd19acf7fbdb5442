#include "TestWindows.h"

#include <QFile>
#include <QLineEdit>
#include <QToolButton>

#include "LabeledEdit.h"
#include "TForm1.h"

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

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

}  // namespace kelvane::gui::testing
