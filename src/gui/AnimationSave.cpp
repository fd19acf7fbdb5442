#include "AnimationSave.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

#include "Exception.h"
#include "encode/GifAnimation.h"

namespace kelvane::gui {

void saveAnimationShowingProgress(
    QWidget* parent, const DrawingRecorder& recording, const Raster& finished,
    const std::string& path,
    const std::function<void(std::size_t done, std::size_t total)>& onFrame) {
    // The dialog counts in thousandths: a recording may hold more points than an int counts.
    constexpr int Steps = 1000;
    std::atomic<int> done{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finishedEncoding{false};
    std::exception_ptr failure;

    AnimationOptions options;
    options.Progress = [&](std::size_t points, std::size_t total) {
        if (total > 0) done = static_cast<int>(points * Steps / total);
        if (onFrame) onFrame(points, total);
        return !cancelled;
    };
    // The recording and the picture must stay as they are until the thread has ended: the
    // caller locks whatever would change them, since the windows answer meanwhile (the dialog,
    // modal, shows only after a while).
    std::thread encoder([&] {
        try {
            SaveAnimation(recording, finished, path, options);
        } catch (...) {
            failure = std::current_exception();
        }
        finishedEncoding = true;
    });

    QProgressDialog progress(QCoreApplication::translate("AnimationSave", "Saving the animation"),
                             QCoreApplication::translate("AnimationSave", "Cancel"), 0, Steps,
                             parent);
    progress.setObjectName(QStringLiteral("animationProgress"));
    progress.setWindowTitle(QCoreApplication::applicationName());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // A short save shows no dialog at all.
    progress.setMinimumDuration(300);

    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (finishedEncoding) {
            loop.quit();
            return;
        }
        // Its Cancel button, Escape or its close box.
        if (progress.wasCanceled()) cancelled = true;
        progress.setValue(done);
    });
    poll.start(20);
    loop.exec();
    // The loop also ends when the program is told to quit: the save is then given up rather
    // than waited for, which could take many seconds with the windows frozen.
    if (!finishedEncoding) cancelled = true;
    encoder.join();
    progress.close();

    if (failure) std::rethrow_exception(failure);
}

}  // namespace kelvane::gui
