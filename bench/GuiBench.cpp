// The windows' cost, in the real windows on an X server (run by gui-speed under Xvfb):
//   - a zero-delay XY plot of 10^5 points, against the same plot without windows: the extra
//     time per point (target: at most 15 microseconds);
//   - the DLA demonstration at the default speed (1 ms a particle), against 2000 x 1 ms plus
//     the walking time the same seed takes without windows (target: at most 1.15).
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <string>

#include "runs/DlaRun.h"
#include "LabeledEdit.h"
#include "MainWindow.h"
#include "RenderHost.h"
#include "WindowSet.h"
#include "runs/XYPlotRun.h"

using namespace kelvane;
using Clock = std::chrono::steady_clock;

namespace {

template <typename F>
double Seconds(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

render::RenderHost HeadlessHost() {
    render::RenderHost host(810, 683);
    host.SetField(Field::Speed, "1001");
    host.SetField(Field::XGain, "100");
    host.SetField(Field::YGain, "100");
    return host;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    gui::WindowSet windows;
    gui::MainWindow& form = windows.mainWindow();
    form.show();
    QApplication::processEvents();

    constexpr int points = 100'000;
    const QTemporaryDir folder;
    const std::string path =
        QFile::encodeName(folder.filePath(QStringLiteral("points.txt"))).toStdString();
    {
        std::ofstream out(path);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(-3.5f, 3.5f);
        for (int i = 0; i < points; ++i) out << value(random) << ' ' << value(random) << '\n';
    }

    form.dataPathEdit->setText(QString::fromStdString(path));
    form.speedEdit->setText("1001");
    const double windowed = Seconds([&] { form.plotDataFile(); });
    render::RenderHost host = HeadlessHost();
    host.SetField(Field::DataPath, path);
    PlotVariables vars;
    const double headless = Seconds([&] { RunXYPlot(host, vars); });
    std::remove(path.c_str());
    std::printf("XY plot of %d points: windows %.3f s, without windows %.3f s\n", points, windowed,
                headless);
    std::printf("extra time per point in the windows: %.2f us (target: at most 15)\n",
                (windowed - headless) / points * 1e6);

    form.speedEdit->setText("100");
    const auto seed = static_cast<std::uint32_t>(std::time(nullptr));
    const double demonstration = Seconds([&] { form.growDlaCluster(); });
    render::RenderHost dlaHost = HeadlessHost();
    dlaHost.SetField(Field::ParticleCount, "2000");
    dlaHost.SetField(Field::EdgeCells, "200");
    dlaHost.SetField(Field::MaxSteps, "10000");
    dlaHost.SetSeed(seed);
    PlotVariables dlaVars;
    const double walking = Seconds([&] { DlaRun(dlaHost, dlaVars).Run(); });
    const double expected = 2000 * 0.001 + walking;
    std::printf("DLA at the default speed: %.3f s, 2000 x 1 ms + walking %.3f s = %.3f s\n",
                demonstration, walking, expected);
    std::printf("ratio: %.3f (target: at most 1.15)\n", demonstration / expected);
    return 0;
}
