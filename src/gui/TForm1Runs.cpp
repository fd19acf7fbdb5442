// The main window's commands that draw or save: the XY plot, the DLA demonstration and the
// picture export. The runs themselves are the core's; the windows are their host.
#include <QFile>

#include "DlaRun.h"
#include "PlotImage.h"
#include "SafeFileWriter.h"
#include "SavePictureDialog.h"
#include "TForm1.h"
#include "TForm2.h"
#include "WindowRunHost.h"
#include "XYPlotRun.h"

namespace kelvane::gui {

void TForm1::SpeedButton3Click() {
    WindowRunHost host(*this, *Form2);
    RunXYPlot(host, plotVariables_);
}

void TForm1::SpeedButton4Click() {
    WindowRunHost host(*this, *Form2);
    DlaRun(host, plotVariables_).Run();
}

void TForm1::SpeedButton2Click() {
    // Only the picture that is on screen can be saved: the menu items stay enabled after the
    // plot window was closed, the button does not.
    if (!Form2->isVisible()) return;
    const QString name = SavePictureDialog1->Run();
    if (name.isEmpty()) return;
    if (!Form2->isVisible()) return;

    // The chosen file type decides the format, whatever the name ends in; its extension is the
    // dialog's default for the next save.
    const PictureFormat format = SavePictureDialog1->SelectedFormat();
    SavePictureDialog1->setDefaultSuffix(format == PictureFormat::Bmp ? QStringLiteral("bmp")
                                                                      : QStringLiteral("jpg"));
    SavePicture(Form2->Image1->Canvas(), QFile::encodeName(name).toStdString(), format);
}

}  // namespace kelvane::gui
