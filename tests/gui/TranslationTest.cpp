// The translation built into the program: every text of the translation source comes out of it
// in Chinese, and English is the sources' own text.
#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

#include "Language.h"

using namespace kelvane::gui;

// Qt Test calls everyText_data once to fill the table, then everyText once for each row, so each
// text passes or fails under its own name.
class TranslationTest : public QObject {
    Q_OBJECT

  private slots:
    void everyText_data();
    void everyText();
};

void TranslationTest::everyText_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("chinese");
    QFile file(QStringLiteral(KELVANE_TRANSLATION_SOURCE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // Both are kept across loop turns, since one context name serves all the messages that follow
    // it until the next name.
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // readElementText stops on the end tag of the same element, so the tests below still
        // compare the old name and do not match by accident.
        if (xml.name() == QLatin1String("name")) context = xml.readElementText();
        if (xml.name() == QLatin1String("source")) source = xml.readElementText();
        if (xml.name() == QLatin1String("translation")) {
            const QString chinese = xml.readElementText();
            QTest::addRow("%s: %s", qPrintable(context), qPrintable(source))
                << context << source << chinese;
        }
    }
    // atEnd() is also true after a parse error, so without this check a broken file would just
    // give fewer rows.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

void TranslationTest::everyText() {
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, chinese);
    QVERIFY(!chinese.isEmpty());
    const QByteArray contextBytes = context.toUtf8(), sourceBytes = source.toUtf8();
    // Each row selects its language itself, so it does not depend on what an earlier row left
    // behind, even one that failed halfway.
    QVERIFY(useLanguage(Language::Chinese));
    QCOMPARE(QCoreApplication::translate(contextBytes, sourceBytes), chinese);
    QVERIFY(useLanguage(Language::English));
    QCOMPARE(QCoreApplication::translate(contextBytes, sourceBytes), source);
}

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
