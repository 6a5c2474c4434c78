// Start-up from the command line: which arguments load which puzzle, what the
// puzzle-name label shows, and which arguments end the program with which
// message.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <optional>
#include <string>

#include "../fifo_feeder.h"
#include "fixture.h"
#include "input/cwd_reader.h"
#include "platform/file_names.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;

namespace {

const QString Failure = QString::fromUtf8(CatchAllMessage(ReaderWording::StartUp));

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

}  // namespace

class StartUpTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString spaced;  // a folder and a name with spaces, extension in capitals
    QString name32;  // names of 32 and 33 characters (Cyrillic: 2 bytes each)
    QString name33;
    std::optional<plometa::test::FifoFeeder> fifo;  // a FIFO named as a puzzle
    std::optional<Form1Fixture> f;

    // The letter's file copied to the test folder under a name given as
    // bytes; its path as bytes.
    std::string CopyLetterAs(const char* name) {
        const std::string bytes = QFile::encodeName(dir.path()).toStdString() + '/' + name;
        std::filesystem::remove(bytes);
        std::filesystem::copy_file(QFile::encodeName(Puzzle("letter_ve.cwd")).toStdString(), bytes);
        return bytes;
    }

    // The letter loaded, its name shown as shown in the label and in the
    // tooltip's path.
    void VerifyLetterShownAs(const QString& shown) {
        QVERIFY(f->messages.empty());
        QCOMPARE(Model.RowCount, 6);
        QCOMPARE(f->label("Label2")->text(), shown);
        QCOMPARE(f->label("Label2")->toolTip(), dir.path() + '/' + shown);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("My Puzzles"));
        spaced = dir.path() + "/My Puzzles/Буква В.CWD";
        name32 = QString(28, QChar(u'ж')) + ".cwd";
        name33 = QString(29, QChar(u'ж')) + ".cwd";
        for (const QString& path : {spaced, dir.path() + '/' + name32, dir.path() + '/' + name33}) {
            QVERIFY(QFile::copy(Puzzle("letter_ve.cwd"), path));
        }
        // Row clues sum to 5, column clues to 4.
        WriteFile(dir.path() + "/sums.cwd",
                  "5\r\n5\r\n1\r\n1\r\n1\r\n1\r\n1\r\n\r\n1\r\n1\r\n1\r\n1\r\n0\r\n");
        // The letter as the other formats write it.
        WriteFile(dir.path() + "/letter.NON",
                  "title \"Буква В\"\nwidth 5\nheight 6\n\nrows\n3\n1,1\n3\n1,1\n1,1\n3\n\n"
                  "columns\n0\n6\n1,1,1\n1,1,1\n1,2\n");
        WriteFile(dir.path() + "/letter.nin", "5 6\n3\n1 1\n3\n1 1\n1 1\n3\n0\n6\n1 1 1\n1 1 1\n1 2\n");
        fifo.emplace(QFile::encodeName(dir.path() + "/pipe.cwd").toStdString());
        QVERIFY(fifo->made());
    }

    // QTemporaryDir cannot remove the files whose names are not text for
    // Qt; the file system removes them by their bytes.
    void cleanupTestCase() { std::filesystem::remove_all(QFile::encodeName(dir.path()).toStdString()); }

    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    void arguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");  // empty: loads
        QTest::addColumn<QString>("label2");
        QTest::addColumn<bool>("leftAligned");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<int>("rows");

        const QString d = dir.path();
        QTest::newRow("none: built-in") << QStringList() << ""
                                        << "Встроенный" << false << "" << 32;
        QTest::newRow("quoted path with spaces, capital extension") << QStringList{'"' + spaced + '"'} << ""
                                                                    << "Буква В.CWD" << false << spaced << 6;
        QTest::newRow("path split into words is joined")
            << QStringList{d + "/My", "Puzzles/Буква", "В.CWD"} << ""
            << "Буква В.CWD" << false << spaced << 6;
        QTest::newRow("name of 32 characters centred")
            << QStringList{d + '/' + name32} << "" << name32 << false << d + '/' + name32 << 6;
        QTest::newRow("name of 33 characters left")
            << QStringList{d + '/' + name33} << "" << name33 << true << d + '/' + name33 << 6;
        QTest::newRow(".non, capital extension") << QStringList{d + "/letter.NON"} << ""
                                                 << "letter.NON" << false << d + "/letter.NON" << 6;
        QTest::newRow(".nin") << QStringList{d + "/letter.nin"} << ""
                              << "letter.nin" << false << d + "/letter.nin" << 6;

        QTest::newRow("4 characters") << QStringList{"C:\\a"} << Failure << "" << false << "" << 0;
        QTest::newRow("1 character") << QStringList{"x"} << Failure << "" << false << "" << 0;
        QTest::newRow("wrong extension")
            << QStringList{d + "/puzzle.txt"} << Failure << "" << false << "" << 0;
        QTest::newRow("separator before extension")
            << QStringList{d + "/.cwd"} << Failure << "" << false << "" << 0;
        QTest::newRow("too short once unquoted")
            << QStringList{"\"a.cw\""} << Failure << "" << false << "" << 0;
        QTest::newRow("FIFO: refused, not waited on")
            << QStringList{d + "/pipe.cwd"} << Failure << "" << false << "" << 0;
        QTest::newRow("missing file") << QStringList{d + "/missing.cwd"} << Failure << "" << false << "" << 0;
        QTest::newRow("sums differ: the reader's start-up wording")
            << QStringList{d + "/sums.cwd"}
            << "Ошибка в файле, сумма цифр по строкам не совпадает с суммой цифр по столбцам. "
               "По строкам - 5 По столбцам - 4. Выберите другой файл."
            << "" << false << "" << 0;
    }
    void arguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QString, label2);
        QFETCH(bool, leftAligned);
        QFETCH(QString, toolTip);
        QFETCH(int, rows);

        const bool loaded = f->window->Form_Load(arguments);
        if (!message.isEmpty()) {
            QVERIFY(!loaded);
            QCOMPARE(f->messages.size(), 1u);
            QCOMPARE(f->messages[0].icon, MessageIcon::Error);
            QCOMPARE(QString::fromStdString(f->messages[0].title), "Ошибка");
            QCOMPARE(QString::fromStdString(f->messages[0].text), message);
            QCOMPARE(Model.RowCount, 0);  // nothing was installed
            return;
        }
        QVERIFY(loaded);
        QVERIFY(f->messages.empty());
        QCOMPARE(Model.RowCount, rows);
        QLabel* name = f->label("Label2");
        QCOMPARE(name->text(), label2);
        QCOMPARE(name->toolTip(), toolTip);
        QCOMPARE(bool(name->alignment() & Qt::AlignLeft), leftAligned);
        QCOMPARE(bool(name->alignment() & Qt::AlignHCenter), !leftAligned);
    }

    // A name that is not valid UTF-8 (Windows-1251 bytes of "Буква В"), given
    // as the program receives it, in a UTF-8 locale: its bytes reach the
    // reader, and the label shows it read in the encoding it most likely is.
    void nameNotValidText() {
        const std::string bytes = CopyLetterAs("\xC1\xF3\xEA\xE2\xE0 \xC2.cwd");
        // Quoted, and split at its space into two arguments.
        const std::string first = '"' + bytes.substr(0, bytes.find(' '));
        const std::string second = bytes.substr(bytes.find(' ') + 1) + '"';
        const char* const arguments[] = {first.c_str(), second.c_str()};
        QVERIFY(f->window->Form_Load(2, arguments));
        VerifyLetterShownAs(QStringLiteral("Буква В.cwd"));
    }

    // A name in KOI8-R bytes ("Буква В.cwd"): in a KOI8-R locale (the test
    // run in one, see CMakeLists.txt) the label and its tooltip read it as
    // the system's own tools do; in a UTF-8 locale, where it is not UTF-8,
    // in the Cyrillic encoding it most likely is.  The reader gets the bytes
    // either way.
    void nameInLocaleEncoding() {
        const std::string bytes = CopyLetterAs("\xE2\xD5\xCB\xD7\xC1 \xF7.cwd");
        const bool koi8 = qgetenv("LC_ALL") == "ru_RU.KOI8-R";
        QCOMPARE(QString::fromLatin1(platform::FileNameEncoding()), koi8 ? "KOI8-R" : "UTF-8");
        const char* const arguments[] = {bytes.c_str()};
        QVERIFY(f->window->Form_Load(1, arguments));
        VerifyLetterShownAs(QStringLiteral("Буква В.cwd"));
    }

    // Names that are not UTF-8 under a UTF-8 locale, in each Cyrillic
    // encoding, short ones among them, and under a folder that is UTF-8.
    void guessedEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CP1251") << QByteArray("\xC1\xF3\xEA\xE2\xE0 \xC2.cwd") << "Буква В.cwd";
        QTest::newRow("KOI8-R") << QByteArray("\xF0\xD2\xC9\xCD\xC5\xD2.non") << "Пример.non";
        QTest::newRow("IBM866") << QByteArray("\x8F\xE0\xA8\xAC\xA5\xE0.non") << "Пример.non";
        QTest::newRow("CP1251, short") << QByteArray("\xB8\xEB\xEA\xE0.cwd") << "ёлка.cwd";
        QTest::newRow("KOI8-R, short") << QByteArray("\xCB\xCF\xD4.cwd") << "кот.cwd";
        QTest::newRow("UTF-8 folder") << QByteArray("/tmp/Папка/\xEA\xEE\xF2.cwd") << "/tmp/Папка/кот.cwd";
        QTest::newRow("UTF-8") << QByteArray("Буква В.cwd") << "Буква В.cwd";
    }
    void guessedEncoding() {
        if (qstrcmp(platform::FileNameEncoding(), "UTF-8") != 0) QSKIP("for a UTF-8 locale");
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(platform::DisplayFileName(bytes), shown);
    }

    // The name shown of bytes in a named encoding: what decodes there, and
    // every other byte by its value.
    void displayFileName_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8") << QByteArray("Буква В.cwd") << QByteArray("UTF-8") << "Буква В.cwd";
        QTest::newRow("CP1251 in UTF-8") << QByteArray("\xC1\xF3\xEA\xE2\xE0.cwd") << QByteArray("UTF-8")
                                         << "\\xC1\\xF3\\xEA\\xE2\\xE0.cwd";
        QTest::newRow("CP1251") << QByteArray("\xC1\xF3\xEA\xE2\xE0 \xC2.cwd") << QByteArray("CP1251")
                                << "Буква В.cwd";
        QTest::newRow("KOI8-R") << QByteArray("\xE2\xD5\xCB\xD7\xC1 \xF7.cwd") << QByteArray("KOI8-R")
                                << "Буква В.cwd";
        // Valid UTF-8 around a stray byte, and a character cut off at the end.
        QTest::newRow("mixed") << QByteArray("ж\xFFж.cwd\xD0") << QByteArray("UTF-8") << "ж\\xFFж.cwd\\xD0";
        QTest::newRow("overlong") << QByteArray("\xC0\xAF.cwd") << QByteArray("UTF-8") << "\\xC0\\xAF.cwd";
        // Bytes that no character of the encoding has (0x98 in CP1251).
        QTest::newRow("hole in CP1251") << QByteArray(
                                               "a\x98"
                                               "b")
                                        << QByteArray("CP1251") << "a\\x98b";
        QTest::newRow("unknown encoding") << QByteArray(
                                                 "a\xC1"
                                                 "b")
                                          << QByteArray("NO-SUCH-CODE") << "a\\xC1b";
        QTest::newRow("long") << QByteArray(300, 'a') + "\xC1" << QByteArray("KOI8-R")
                              << QString(300, 'a') + "а";
    }
    void displayFileName() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, encoding);
        QFETCH(QString, shown);
        QCOMPARE(platform::DisplayFileName(bytes, encoding.constData()), shown);
    }

    // A file of another format that its reader refuses ends the program with
    // that reader's message, as a refused CWD file does.
    void otherFormatRefused() {
        WriteFile(dir.path() + "/bad.non", "width 5\nheight 6\n\nrows\n3\n");
        QVERIFY(!f->window->Form_Load({dir.path() + "/bad.non"}));
        QCOMPARE(f->messages.size(), 1u);
        QCOMPARE(f->messages[0].icon, MessageIcon::Error);
        QCOMPARE(QString::fromStdString(f->messages[0].title), "Ошибка");
        QCOMPARE(Model.RowCount, 0);
    }

    void runFlagsIdleAfterStartUp() {
        Model.StopRequested = False;
        Model.IdlePasses = 7;
        f->item("ShowLabel")->setChecked(true);
        QVERIFY(f->window->Form_Load({Puzzle("letter_ve.cwd")}));
        QCOMPARE(Model.StopRequested, True);
        QCOMPARE(Model.IdlePasses, 0);
        QVERIFY(!f->item("ShowLabel")->isChecked());
        QVERIFY(!f->window->isVisible());
    }
};

QTEST_MAIN(StartUpTest)
#include "startup_test.moc"
