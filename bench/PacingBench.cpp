// The windows' pace, for bench/pacing (under Xvfb): one DLA demonstration in the real windows
// with the fields given, started as the Demo button starts it,
//   pacing_bench SPEED PARTICLES SEED
// prints "measured: SECONDS", the run's time from its start to its end.
#include <QApplication>
#include <QLineEdit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "MainWindow.h"
#include "WindowSet.h"

using namespace kelvane;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: pacing_bench SPEED PARTICLES SEED\n");
        return 2;
    }
    gui::WindowSet windows;
    gui::MainWindow& form = windows.mainWindow();
    form.show();
    QApplication::processEvents();

    // The fields bench/pacing gives the page.
    form.speedEdit->setText(argv[1]);
    form.particleCountEdit->setText(argv[2]);
    form.edgeCellsEdit->setText("200");
    form.maxStepsEdit->setText("10000");
    form.xGainEdit->setText("1");
    form.yGainEdit->setText("1");
    form.fixedDlaSeed = static_cast<std::uint32_t>(std::stoul(argv[3]));
    const auto start = std::chrono::steady_clock::now();
    form.growDlaCluster();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("measured: %.4f\n", seconds);
    return 0;
}
