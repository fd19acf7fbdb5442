/*
 * Turns the program's arguments into a StartOptions, or ends the process before any window exists.
 * Qt's parser splits the arguments, help and version are answered next, stray positional arguments
 * are refused, and only then do the helpers check the seed and language values. Bad input ends in
 * refuse, so a caller that gets a result holds checked values.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AppSettings.h"

namespace kelvane::gui {

namespace {

// Never returns, which lets parseLanguage end on a call to it without a return value.
[[noreturn]] void refuse(const QString& message) {
    std::fprintf(stderr, "kelvane: %s\n", qPrintable(message));
    std::exit(2);
}

// Decimal digits only, 0 to 4294967295: no sign, no spaces, nothing after.
std::optional<std::uint32_t> parseSeed(const QString& text) {
    const std::string digits = text.toStdString();
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    // For an unsigned type from_chars takes no minus sign and reports overflow: "-1" and
    // "4294967296" set error, while "12a" stops at the a, short of end.
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// The one value of --lang; given twice it must say the same both times.
Language parseLanguage(const QStringList& values) {
    // first() needs a non-empty list, which the isSet test in readCommandLine ensures.
    const QString text = values.first();
    for (const QString& other : values)
        if (other != text)
            refuse(QStringLiteral("--lang given twice with different values, '%1' and '%2'")
                       .arg(text, other));
    if (text == QStringLiteral("zh")) return Language::Chinese;
    if (text == QStringLiteral("en")) return Language::English;
    refuse(QStringLiteral("--lang needs zh (Chinese) or en (English), not '%1'").arg(text));
}

}  // namespace

StartOptions readCommandLine(int argc, char** argv) {
    // Lives only during this call: Qt allows one application object at a time, and main makes the
    // lasting one afterwards.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVANE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plots XY data files and grows DLA clusters point by point, for a computational-physics "
        "course."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption seedOption(
        QStringLiteral("seed"),
        QStringLiteral("Grow every DLA cluster of this session from seed N (0 to 4294967295) "
                       "instead of the clock, so that the same cluster can be shown again."),
        QStringLiteral("N"));
    parser.addOption(seedOption);
    const QCommandLineOption languageOption(
        QStringLiteral("lang"),
        QStringLiteral("The windows' language: zh, Chinese (the default, whatever the system's "
                       "language), or en, English, Qt's own dialogs included."),
        QStringLiteral("zh|en"));
    parser.addOption(languageOption);

    // parse only records errors, where process would print and exit with Qt's own code, not 2. It
    // also leaves help and version to the next two lines, neither of which returns when taken.
    if (!parser.parse(application.arguments())) refuse(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        refuse(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    StartOptions options;
    if (parser.isSet(seedOption)) {
        // When --seed is repeated, value gives the last one.
        const QString text = parser.value(seedOption);
        options.dlaSeed = parseSeed(text);
        if (!options.dlaSeed)
            refuse(QStringLiteral("--seed needs a whole number from 0 to 4294967295, not '%1'")
                       .arg(text));
    }
    if (parser.isSet(languageOption))
        options.language = parseLanguage(parser.values(languageOption));
    return options;
}

}  // namespace kelvane::gui
