#include "WindowSet.h"

#include <QFont>

#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm2.h"

namespace kelvane::gui {

WindowSet::WindowSet() {
    InstallFontSubstitutes();
    form1_ = std::make_unique<TForm1>();
    form2_ = std::make_unique<TForm2>(*form1_);
    aboutBox_ = std::make_unique<TAboutBox>();
    form1_->AttachWindows(form2_.get(), aboutBox_.get());
}

// The plot window's close handling reaches into the main window, so it goes first.
WindowSet::~WindowSet() {
    aboutBox_.reset();
    form2_.reset();
    form1_.reset();
}

void WindowSet::InstallFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN"));
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"));
}

}  // namespace kelvane::gui
