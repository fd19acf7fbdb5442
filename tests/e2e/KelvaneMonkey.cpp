// A soak test: random hands on the real program under an X server for a fixed time, from a
// seed that is printed so that a failure can be replayed. Clicks anywhere in the main and plot
// windows, text typed into every field (digits, letters, signs, long strings, Chinese), keys,
// tab switches, the buttons and the pop-up menu in any order, during runs and with the open,
// save and About dialogs open, which are answered, cancelled or clicked into in turn.
//
// It fails when the program ends other than through its own Exit (after which it is started
// again), when a sanitizer reports on standard error, when the program's window stays frozen
// at a check, or when its memory ends more than a few megabytes above where it settled after
// its first runs.
//
// Usage: kelvane_monkey [--memory-allowance-mb=N] PROGRAM SECONDS [SEED]
// The allowance, 8 MB unless told, is what anonymous memory may grow by after the first runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "StartedProgram.h"
#include "XDisplaySession.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A window that answers keeps answering in milliseconds; one frozen by work on its event loop
// (an encode, a blocking wait) stays silent for as long as the work lasts. The bound is far
// beyond what load on a busy machine adds, so that only a frozen window fails; answers later
// than SlowAnswer are reported without failing.
constexpr auto AnswerWithin = 10s;
constexpr auto SlowAnswer = 1s;
constexpr auto WindowTimeout = 60s;

// Where the main window's controls lie in its client area, and on which tab's page.
enum class Page { Common, XY, Dla };
struct Spot {
    const char* name;
    int x, y;
    Page page = Page::Common;
};
const Spot XYTab = {"XY tab", 40, 12}, DlaTab = {"DLA tab", 118, 12};
const Spot ParticlesField = {"particles", 48, 55, Page::Dla};
const Spot FieldSpots[] = {
    {"data file", 58, 54, Page::XY},
    ParticlesField,
    {"edge cells", 122, 55, Page::Dla},
    {"steps", 197, 55, Page::Dla},
    {"speed", 360, 34},
    {"x gain", 360, 58},
    {"y gain", 360, 82},
};
const Spot OpenButton = {"open", 145, 54, Page::XY}, PlotButton = {"plot", 27, 83, Page::XY},
           XYStop = {"XY stop", 89, 83, Page::XY};
const Spot DemonstrateButton = {"demonstrate", 46, 83, Page::Dla},
           DlaStop = {"DLA stop", 123, 83, Page::Dla};
const Spot SaveButton = {"save", 273, 74}, AboutButton = {"about", 412, 36};
const Spot ButtonSpots[] = {
    XYTab,
    DlaTab,
    OpenButton,
    // The runs twice, so that more of the time is spent with one going.
    PlotButton,
    PlotButton,
    XYStop,
    {"XY hide", 147, 83, Page::XY},
    {"centre origin", 185, 63, Page::XY},
    {"lower-left origin", 185, 83, Page::XY},
    DemonstrateButton,
    DemonstrateButton,
    DlaStop,
    {"DLA hide", 199, 83, Page::Dla},
    {"no centre lines", 249, 38},
    SaveButton,
    AboutButton,
};
const Spot ExitSpot = {"exit", 412, 80};

const char* const Keys[] = {"Tab",       "ISO_Left_Tab", "Return", "Escape", "space",
                            "BackSpace", "Delete",       "Left",   "Right",  "Up",
                            "Down",      "Home",         "End"};
const char* const MenuKeys[] = {"Down",   "Down", "Up", "Right", "Left", "Return",
                                "Escape", "o",    "p",  "s",     "d",    "h"};
// What is typed into the fields: mostly numbers a run takes, so that runs happen, and the rest
// what a hurried hand types or pastes.
const std::u32string Numbers[] = {U"1",   U"2",   U"5",    U"10",   U"50",   U"100",
                                  U"200", U"300", U"1000", U"2000", U"20000"};
const std::u32string Texts[] = {
    U"0",
    U"-",
    U"+5",
    U"-7",
    U"2147483647",
    U"99999",
    U"abc",
    U"1e3",
    U"1.5",
    U" 5",
    U"$1F",
    U"0x10",
    U"--1",
    U"数据",
    U"种子一二三",
    U"/tmp",
    U"/dev/zero",
    U"data.txt",
    U"12345678901234567890123456789012345678901234567890",
};
// Names typed into a dialog: none is a path, so a save lands in the folder the dialog shows.
const std::u32string DialogTexts[] = {U"1",     U"abc",      U"数据",  U"种子一二三",
                                      U"x.txt", U"data.txt", U"图.png"};

class Monkey {
  public:
    Monkey(XDisplaySession& x, std::string program, std::uint32_t seed, std::string folder,
           long memoryAllowanceKb)
        : x_(x),
          program_(std::move(program)),
          random_(seed),
          folder_(std::move(folder)),
          memoryAllowanceKb_(memoryAllowanceKb) {}

    // Runs for the time given; true when nothing went wrong.
    bool Run(std::chrono::seconds duration);

  private:
    bool Start();
    void Act();
    void ActOnDialog(const XDisplaySession::TopLevel& dialog);
    void ClickSpot(const Spot& spot, unsigned button = 1);
    void TypeIntoField();
    void UseMenu(int x, int y);
    // Ends menus and dialogs and stops a run: a state that is the same at every visit.
    void Settle();
    // Uses once what the program makes on first use (a run and its plot, the dialogs, the About
    // box with its fonts), so that memory measured afterwards has settled.
    void WarmUp();
    // Clicks the control and waits for a window that was not there before; true if one came.
    bool ClickForWindow(const Spot& spot);
    bool Answers();
    // The program's anonymous resident memory, what a leak grows: files mapped in, such as the
    // pages of a large CJK font that more and more of its glyphs touch, are left out.
    long AnonymousKb() const;
    bool SanitizerSpoke() const;
    void Fail(const std::string& why);
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }
    // Notes an action in the log, which a failure shows the end of.
    void Note(const std::string& action);
    // The hands, each noted.
    void ClickAt(int x, int y, unsigned button = 1);
    void Key(const char* name);
    void Chord(const char* modifier, const char* name);
    void Type(const std::u32string& text);
    bool Menu(int x, int y, std::chrono::milliseconds timeout);

    XDisplaySession& x_;
    std::string program_;
    std::mt19937 random_;
    std::string folder_;
    long memoryAllowanceKb_;
    std::unique_ptr<StartedProgram> child_;
    Window main_ = 0;
    Clock::time_point startedAt_;
    std::optional<long> settledKb_;
    int starts_ = 0;
    long actions_ = 0;
    int slowAnswers_ = 0;
    bool failed_ = false;
    std::vector<std::string> log_;
    std::map<std::string, int> windowsMet_;  // by title: how often hands met them
    int plotsMet_ = 0;
};

std::string ErrorsFile(const std::string& folder, int start) {
    return folder + "/stderr-" + std::to_string(start) + ".txt";
}

bool Monkey::Start() {
    ++starts_;
    child_ = std::make_unique<StartedProgram>(program_, std::vector<std::string>{},
                                              ErrorsFile(folder_, starts_), folder_);
    const auto main = x_.WaitForWindow("Kelvane", WindowTimeout);
    if (!main) {
        const auto status = child_->Ended();
        Fail(status ? "the program ended at its start with status " + std::to_string(*status)
                    : std::string("the main window did not appear"));
        return false;
    }
    main_ = main->window;
    startedAt_ = Clock::now();
    Note("started, process " + std::to_string(child_->Pid()));
    WarmUp();
    Settle();
    settledKb_ = AnonymousKb();
    std::printf("monkey: start %d, anonymous memory settled at %ld KB\n", starts_, *settledKb_);
    return true;
}

bool Monkey::ClickForWindow(const Spot& spot) {
    std::vector<Window> before;
    for (const auto& top : x_.TopLevels()) before.push_back(top.placement.window);
    ClickSpot(spot);
    // Each comes within moments; one that does not is no fault of the program's here (a run
    // still holding the Save button, say), and the warm-up goes on.
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
        for (const auto& top : x_.TopLevels())
            if (std::find(before.begin(), before.end(), top.placement.window) == before.end())
                return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

void Monkey::WarmUp() {
    ClickSpot(DlaTab);
    ClickSpot(ParticlesField);
    Chord("Control_L", "a");
    Type(U"300");
    // The run, to its end (or near it: Settle stops what is left).
    if (ClickForWindow(DemonstrateButton)) std::this_thread::sleep_for(5s);
    if (ClickForWindow(SaveButton)) Key("Escape");
    if (ClickForWindow(AboutButton)) ClickSpot(AboutButton);
    ClickSpot(XYTab);
    if (ClickForWindow(OpenButton)) Key("Escape");
}

bool Monkey::Run(std::chrono::seconds duration) {
    if (!Start()) return false;
    const auto end = Clock::now() + duration;
    auto nextCheck = Clock::now() + 1s;
    while (!failed_ && Clock::now() < end) {
        if (auto status = child_->Ended()) {
            // Exit, the menu's Close and the close box end it with 0; anything else is a fault.
            if (*status != 0) Fail("the program ended with status " + std::to_string(*status));
            if (SanitizerSpoke()) Fail("a sanitizer reported");
            if (failed_ || !Start()) break;
            continue;
        }
        Act();
        ++actions_;
        if (Clock::now() >= nextCheck) {
            nextCheck = Clock::now() + 1s;
            if (!child_->Ended() && !Answers()) Fail("the program did not answer within 10 s");
            if (SanitizerSpoke()) Fail("a sanitizer reported");
        }
    }
    if (!failed_ && !child_->Ended()) {
        Settle();
        const long endKb = AnonymousKb();
        std::printf("monkey: anonymous memory at the end %ld KB\n", endKb);
        if (settledKb_ && endKb > *settledKb_ + memoryAllowanceKb_)
            Fail("memory grew from " + std::to_string(*settledKb_) + " KB to " +
                 std::to_string(endKb) + " KB");
        if (!Answers()) Fail("the program did not answer at the end");
    }
    child_->Kill();
    if (SanitizerSpoke()) Fail("a sanitizer reported");
    std::printf(
        "monkey: %ld actions, %d starts of the program, %d answers later than a second; "
        "hands met",
        actions_, starts_, slowAnswers_);
    for (const auto& [title, count] : windowsMet_)
        std::printf(" \"%s\" %d times,", title.c_str(), count);
    std::printf(" the plot window %d times\n", plotsMet_);
    return !failed_;
}

void Monkey::Act() {
    // A dialog or a message box on top takes the hands first, most of the time.
    std::optional<XDisplaySession::Placement> plot;
    std::vector<XDisplaySession::TopLevel> dialogs;
    for (const auto& top : x_.TopLevels()) {
        if (top.placement.window == main_) continue;
        if (top.title == "DLA演示" || top.title == "XY数据描点")
            plot = top.placement;
        else
            dialogs.push_back(top);
    }
    if (!dialogs.empty() && Chance(80)) {
        const auto& dialog = dialogs[Pick(int(dialogs.size()))];
        Note("in the window \"" + dialog.title + "\":");
        ++windowsMet_[dialog.title];
        return ActOnDialog(dialog);
    }

    const auto main = x_.PlacementOf(main_);
    if (!main) return;
    const int what = Pick(100);
    if (what < 20) {
        ClickAt(main->x + Pick(main->width), main->y + Pick(main->height));
    } else if (what < 35) {
        ClickSpot(ButtonSpots[Pick(std::size(ButtonSpots))]);
    } else if (what < 55) {
        TypeIntoField();
    } else if (what < 65) {
        Key(Keys[Pick(std::size(Keys))]);
    } else if (what < 75) {
        UseMenu(main->x + Pick(main->width), main->y + Pick(main->height));
    } else if (what < 90 && plot) {
        ++plotsMet_;
        if (Chance(50))
            ClickAt(plot->x + Pick(plot->width), plot->y + Pick(plot->height));
        else
            UseMenu(plot->x + Pick(plot->width), plot->y + Pick(plot->height));
    } else if (what < 99) {
        // Let a run go on by itself for a while.
        Note("wait");
        std::this_thread::sleep_for(std::chrono::milliseconds(200 + Pick(1500)));
    } else {
        ClickSpot(ExitSpot);
    }
}

void Monkey::ActOnDialog(const XDisplaySession::TopLevel& dialog) {
    const auto& at = dialog.placement;
    const int what = Pick(100);
    if (what < 30) {
        Key("Escape");
    } else if (what < 50) {
        Key("Return");
    } else if (what < 70) {
        ClickAt(at.x + Pick(at.width), at.y + Pick(at.height));
    } else if (what < 85) {
        // A name typed into a file dialog: saved into the monkey's own folder.
        Type(DialogTexts[Pick(std::size(DialogTexts))]);
        if (Chance(50)) Key("Return");
    } else {
        Key(Keys[Pick(std::size(Keys))]);
    }
}

void Monkey::ClickSpot(const Spot& spot, unsigned button) {
    const auto main = x_.PlacementOf(main_);
    if (!main) return;
    // A control on a tab's page is reached through its tab, mostly.
    if (spot.page != Page::Common && Chance(80)) {
        const Spot& tab = spot.page == Page::XY ? XYTab : DlaTab;
        ClickAt(main->x + tab.x, main->y + tab.y);
    }
    Note(std::string("at ") + spot.name + ":");
    ClickAt(main->x + spot.x + Pick(5) - 2, main->y + spot.y + Pick(5) - 2, button);
}

void Monkey::TypeIntoField() {
    ClickSpot(FieldSpots[Pick(std::size(FieldSpots))]);
    if (Chance(70)) Chord("Control_L", "a");
    Type(Chance(70) ? Numbers[Pick(std::size(Numbers))] : Texts[Pick(std::size(Texts))]);
    if (Chance(20)) Key("Return");
}

void Monkey::UseMenu(int x, int y) {
    if (!Menu(x, y, 2s)) return;
    for (int keys = 1 + Pick(4); keys > 0; --keys) Key(MenuKeys[Pick(std::size(MenuKeys))]);
    // The menu's last item ends the program: now and then.
    if (Chance(3)) Key("c");
    Key("Escape");
    Key("Escape");
}

void Monkey::Settle() {
    for (int i = 0; i < 4; ++i) Key("Escape");
    for (const auto& top : x_.TopLevels())
        if (top.placement.window != main_) Key("Escape");
    ClickSpot(XYTab);
    ClickSpot(XYStop);
    ClickSpot(DlaTab);
    ClickSpot(DlaStop);
    std::this_thread::sleep_for(2s);
}

bool Monkey::Answers() {
    // The main window is hidden only on the way out; then the program's end tells.
    const auto main = x_.PlacementOf(main_);
    if (!main) return child_->WaitForExit(WindowTimeout) >= 0;
    const auto asked = Clock::now();
    const bool answered = x_.Answers(main_, AnswerWithin);
    const auto took = Clock::now() - asked;
    // Hidden meanwhile: the program is on its way out, which its end tells.
    if (!answered && !x_.PlacementOf(main_)) {
        Note("the main window went while asked");
        return child_->WaitForExit(WindowTimeout) >= 0;
    }
    if (answered && took <= SlowAnswer) return true;
    ++slowAnswers_;
    Note(answered ? "answered " +
                        std::to_string(
                            std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) +
                        " ms after the question"
                  : std::string("no answer in 10 s"));
    return answered;
}

long Monkey::AnonymousKb() const {
    std::ifstream status("/proc/" + std::to_string(child_->Pid()) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0) return std::atol(line.c_str() + 8);
    return -1;
}

bool Monkey::SanitizerSpoke() const {
    std::ifstream file(ErrorsFile(folder_, starts_));
    const std::string errors{std::istreambuf_iterator<char>(file), {}};
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                             "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer"})
        if (errors.find(mark) != std::string::npos) return true;
    return false;
}

void Monkey::ClickAt(int x, int y, unsigned button) {
    Note((button == 1 ? "click " : "right click ") + std::to_string(x) + "," + std::to_string(y));
    x_.Click(x, y, button);
}

void Monkey::Key(const char* name) {
    Note(std::string("key ") + name);
    x_.PressKey(name);
}

void Monkey::Chord(const char* modifier, const char* name) {
    Note(std::string("keys ") + modifier + "+" + name);
    x_.PressChord(modifier, name);
}

void Monkey::Type(const std::u32string& text) {
    std::string utf8;
    for (const char32_t c : text) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | c >> 6);
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | c >> 12);
            utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    Note("type \"" + utf8 + "\"");
    x_.TypeText(text);
}

bool Monkey::Menu(int x, int y, std::chrono::milliseconds timeout) {
    Note("menu at " + std::to_string(x) + "," + std::to_string(y));
    return x_.OpenMenu(x, y, timeout);
}

void Monkey::Note(const std::string& action) {
    const double seconds = std::chrono::duration<double>(Clock::now() - startedAt_).count();
    char line[64];
    std::snprintf(line, sizeof line, "%8.2f s  ", seconds);
    log_.push_back(line + action);
}

void Monkey::Fail(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    std::printf("monkey: the last actions, in seconds since the program started:\n");
    for (std::size_t i = log_.size() > 25 ? log_.size() - 25 : 0; i < log_.size(); ++i)
        std::printf("  %s\n", log_[i].c_str());
    std::printf("monkey: the windows on the screen:\n");
    for (const auto& window : x_.TopLevels())
        std::printf("  \"%s\" at %d,%d, %d x %d\n", window.title.c_str(), window.placement.x,
                    window.placement.y, window.placement.width, window.placement.height);
    const std::string screen = folder_ + "/screen-" + std::to_string(starts_) + ".png";
    if (!x_.SaveScreen(screen)) std::printf("monkey: the screen could not be saved\n");
    std::printf(
        "FAILED: %s, after %ld actions (start %d); its standard error: %s; the screen: %s\n",
        why.c_str(), actions_, starts_, ErrorsFile(folder_, starts_).c_str(), screen.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    long memoryAllowanceMb = 8;
    constexpr std::string_view AllowanceOption = "--memory-allowance-mb=";
    if (argc > 1 && std::string_view(argv[1]).starts_with(AllowanceOption)) {
        memoryAllowanceMb = std::atol(argv[1] + AllowanceOption.size());
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 4 || memoryAllowanceMb <= 0) {
        std::fprintf(stderr,
                     "usage: kelvane_monkey [--memory-allowance-mb=N] PROGRAM SECONDS [SEED]\n");
        return 2;
    }
    const auto seconds = std::chrono::seconds(std::atol(argv[2]));
    const std::uint32_t seed = argc == 4
                                   ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10))
                                   : static_cast<std::uint32_t>(std::random_device{}());
    std::printf("monkey: seed %u, %lld s (replay: kelvane_monkey PROGRAM %lld %u)\n", seed,
                static_cast<long long>(seconds.count()), static_cast<long long>(seconds.count()),
                seed);
    std::fflush(stdout);

    const char* temporary = std::getenv("TMPDIR");
    std::string folder =
        std::string(temporary && *temporary ? temporary : P_tmpdir) + "/kelvane-monkey-XXXXXX";
    if (!::mkdtemp(folder.data())) return 1;
    // A sanitizer holds freed memory back for a while; a small hold keeps the memory figures
    // about what the program keeps.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options =
        std::string(asan ? asan : "") + ":quarantine_size_mb=4:thread_local_quarantine_size_kb=256";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    // Files the dialogs save land in the monkey's folder, which is also the dialogs' home.
    ::setenv("HOME", folder.c_str(), 1);
    XDisplaySession x;
    if (!x.Connected()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    // A data file for the open dialog to find.
    {
        std::ofstream data(folder + "/data.txt");
        for (int i = 0; i < 2000; ++i)
            data << (i % 200) * 0.05 - 5 << ' ' << (i % 37) * 0.1 << '\n';
    }
    Monkey monkey(x, std::filesystem::absolute(argv[1]).string(), seed, folder,
                  memoryAllowanceMb * 1024);
    const bool passed = monkey.Run(seconds);
    std::printf("%s: the program stood %lld s of random hands\n", passed ? "ok" : "FAILED",
                static_cast<long long>(seconds.count()));
    // The folder stays after a failure, with the program's standard error in it.
    if (passed) std::filesystem::remove_all(folder);
    return passed ? 0 : 1;
}
