// A colour puzzle in the windows: opened from each format beside the model
// (which keeps a puzzle of its size without clues), dropped by the next
// load, run with the statistics panel counting to each ending, finished by
// "Досчитать перебором", saved as .non or XML but not CWD, and drawn in its
// colours in the picture window.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <string>
#include <vector>

#include "exact/colour_run.h"
#include "fixture.h"
#include "input/puzzle_files.h"
#include "mainwindow/colour_session.h"
#include "mainwindow/puzzle_commands.h"
#include "picture/colour_picture.h"
#include "picture/picture.h"
#include "picture/picture_window.h"
#include "platform/colours.h"
#include "platform/twips.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;

namespace {

QString ColourData(const char* file) {
    return QString::fromUtf8(PLOMETA_COLOUR_DIR) + QLatin1Char('/') + QString::fromLatin1(file);
}

// A 5 × 5 puzzle: red clues for the rows and columns given, and a blue
// cell of its own in the corner (last row, last column), which the run
// decides at once (a file of one colour is black and white).
PuzzleClues RedPuzzle(const std::vector<std::vector<int>>& rows, const std::vector<std::vector<int>>& cols) {
    PuzzleClues clues;
    clues.rows = static_cast<int>(rows.size());
    clues.cols = static_cast<int>(cols.size());
    clues.rowClues = rows;
    clues.colClues = cols;
    clues.palette = {{"red", 'r', 0xff0000}, {"blue", 'b', 0x0000ff}};
    for (const auto& line : rows) clues.rowColours.emplace_back(line.size(), 1);
    for (const auto& line : cols) clues.colColours.emplace_back(line.size(), 1);
    clues.rowClues.back().push_back(1);
    clues.rowColours.back().push_back(2);
    clues.colClues.back().push_back(1);
    clues.colColours.back().push_back(2);
    return clues;
}

bool AllDecided(ColourSession& session) {
    for (const exact::ColourSet set : session.Cells()) {
        if (!exact::Decided(set)) return false;
    }
    return true;
}

}  // namespace

class ColourPuzzleTest : public QObject {
    Q_OBJECT

private:
    std::optional<Form1Fixture> f;
    QTemporaryDir dir;

    QString Write(const char* name, const std::string& text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(text.data(), qint64(text.size()));
        return path;
    }

    PuzzleClues Mushroom() {
        const ParsedPuzzle parsed =
            ParsePuzzleFile(QFile::encodeName(ColourData("mushroom.non")).toStdString(), PuzzleFormat::Non);
        return parsed.clues.value_or(PuzzleClues{});
    }

    void Open(const QString& path) {
        openDialogHook = [path](QWidget*) { return std::optional<QString>(path); };
        f->item("OpenOtherFormat")->trigger();
    }

    void ShowActive() {
        f->window->show();
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void init() {
        f.emplace();
        openDialogHook = nullptr;
        saveDialogHook = nullptr;
    }
    void cleanup() {
        f.reset();
        picture::ResetForTesting();
        openDialogHook = nullptr;
        saveDialogHook = nullptr;
    }

    // From the command line (.non) and the open command (.non, XML), the
    // colour puzzle replaces the puzzle: its name, a model of its size with
    // no clue and no mark, every cell open.  A black-and-white load drops it.
    void opensFromEachFormat_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("format");
        QTest::newRow("start-up .non") << "start"
                                       << "non";
        QTest::newRow("open .non") << "open"
                                   << "non";
        QTest::newRow("open XML") << "open"
                                  << "xml";
    }
    void opensFromEachFormat() {
        QFETCH(QString, how);
        QFETCH(QString, format);
        const PuzzleClues mushroom = Mushroom();
        const QString path =
            format == "xml" ? Write("mushroom.xml", WriteXml(mushroom)) : ColourData("mushroom.non");
        if (how == "start") {
            QVERIFY(f->window->Form_Load({path}));
        } else {
            QVERIFY(f->window->Form_Load({Puzzle("letter_ve.cwd")}));
            Model.Cells(1, 1) = Filled;  // a mark of the puzzle before
            Open(path);
        }
        QVERIFY(f->messages.empty());
        ColourSession* colour = ColourPuzzle();
        QVERIFY(colour != nullptr);
        QCOMPARE(colour->Clues().rowClues, mushroom.rowClues);
        QCOMPARE(colour->Clues().colColours, mushroom.colColours);
        QCOMPARE(colour->Clues().palette, mushroom.palette);
        QCOMPARE(f->caption("Label2"), QFileInfo(path).fileName());
        QCOMPARE(int(Model.RowCount), 6);
        QCOMPARE(int(Model.ColCount), 7);
        QCOMPARE(ModelClues().rowClues, std::vector<std::vector<int>>(6));
        QVERIFY(ModelMarks().empty());
        QVERIFY(!AllDecided(*colour));
        QVERIFY(picture::ShownColourPicture() != nullptr);
        QVERIFY(f->item("EditClues")->isEnabled());   // its clues can be changed too
        QVERIFY(f->item("CheckMarks")->isEnabled());  // marks in colour are checked too

        Open(Puzzle("letter_ve.cwd"));
        QVERIFY(ColourPuzzle() == nullptr);
        QVERIFY(picture::ShownColourPicture() == nullptr);
        QVERIFY(f->item("EditClues")->isEnabled());
        QCOMPARE(f->caption("Label2"), "letter_ve.cwd");
    }

    // The shared colour puzzles, where they are beside the checkout: a
    // puzzle's XML file opens as its .non does, and the run solves it; the
    // real .non of Nonny's dialect from the command line too.
    void sharedPuzzles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<QString>("filled");
        QTest::newRow("XML") << "noisy_12_006_38x32_k3.xml"
                             << "noisy_12_006_38x32_k3.non"
                             << "";
        QTest::newRow("Nonny") << "real/nonny_rainbow.non"
                               << ""
                               << "36 из 36";
    }
    void sharedPuzzles() {
        QFETCH(QString, file);
        QFETCH(QString, twin);
        QFETCH(QString, filled);
        const QString folder = QString::fromUtf8(PLOMETA_SHARED_DIR) + "/colour/";
        if (!QFile::exists(folder + file)) QSKIP("the shared colour puzzles are not beside the checkout");
        QVERIFY(f->window->Form_Load({folder + file}));
        QVERIFY(f->messages.empty());
        QVERIFY(ColourPuzzle() != nullptr);
        if (!twin.isEmpty()) {
            const ParsedPuzzle other =
                ParsePuzzleFile(QFile::encodeName(folder + twin).toStdString(), PuzzleFormat::Non);
            QVERIFY(other.clues.has_value());
            QCOMPARE(ColourPuzzle()->Clues().rowClues, other.clues->rowClues);
            QCOMPARE(ColourPuzzle()->Clues().colColours, other.clues->colColours);
        }
        f->window->Command1_Click();
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label20"), "Да");
        if (!filled.isEmpty()) QCOMPARE(f->caption("Label16"), filled);
    }

    // Enter runs colour line logic to the solved ending; the panel shows the
    // run's passes, its last line and the cells in a colour and of the
    // background out of what the picture holds.
    void runSolves() {
        QVERIFY(f->window->Form_Load({ColourData("mushroom.non")}));
        ShowActive();
        QTest::keyClick(f->window.get(), Qt::Key_Return);
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label20"), "Да");
        QVERIFY(AllDecided(*ColourPuzzle()));

        // The same run without the windows.
        const exact::Puzzle puzzle = exact::PuzzleFromClues(Mushroom());
        exact::ColourGrid cells = exact::FullColourGrid(puzzle);
        const exact::ColourRunReport report = exact::RunColourLines(puzzle, cells, nullptr);
        QVERIFY(ColourPuzzle()->Cells() == cells);
        QCOMPARE(f->caption("Label6"), QString::number(report.stats.passes));
        QCOMPARE(f->caption("Label16"), "30 из 30");  // the clues' total
        QCOMPARE(f->caption("Label18"), "12 из 12");
        QCOMPARE(f->caption("Label14"), " 42 (6x7)");
        QVERIFY(f->caption("Label4").startsWith("Строка ") || f->caption("Label4").startsWith("Столбец "));
        QVERIFY(f->item("LoadFileCWD")->isEnabled());
        QVERIFY(!f->item("BreakWork")->isEnabled());

        // "Очистить картинку" opens every cell again.
        f->item("ClearPicture")->trigger();
        QCOMPARE(f->caption("Label20"), "Нет");
        QVERIFY(ColourPuzzle()->Cells() == exact::FullColourGrid(ColourPuzzle()->Puzzle()));
    }

    // F12 during the run of a large puzzle stops it with the cells as they
    // stand; Start goes on from them to the end.
    void stopAndGoOn() {
        QVERIFY(f->window->Form_Load({ColourData("shapes_100x100_k6.non")}));
        ShowActive();
        DuringRun stop([this] { QTest::keyClick(f->window.get(), Qt::Key_F12); });
        f->window->Command1_Click();
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label10"), "Да");
        QCOMPARE(f->caption("Label20"), "Нет");
        QVERIFY(f->item("LoadFileCWD")->isEnabled());
        QVERIFY(!AllDecided(*ColourPuzzle()));
        f->window->Command1_Click();
        QCOMPARE(f->caption("Label20"), "Да");
        QCOMPARE(f->caption("Label16"), QStringLiteral("%1 из %1").arg(ColourPuzzle()->ClueTotal()));
    }

    // F11 leaves a line for later: the run goes on without it and comes back
    // to it, to the same solved picture.
    void skipGoesOn() {
        QVERIFY(f->window->Form_Load({ColourData("shapes_100x100_k6.non")}));
        ShowActive();
        bool skipOffered = false;
        DuringRun skip([this, &skipOffered] {
            skipOffered = f->item("SkipThis")->isEnabled();
            QTest::keyClick(f->window.get(), Qt::Key_F11);
        });
        f->window->Command1_Click();
        QVERIFY(skipOffered);
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label20"), "Да");
        const exact::Puzzle& puzzle = ColourPuzzle()->Puzzle();
        exact::ColourGrid cells = exact::FullColourGrid(puzzle);
        QCOMPARE(exact::RunColourLines(puzzle, cells, nullptr).ending, exact::ColourRunEnding::Solved);
        QVERIFY(ColourPuzzle()->Cells() == cells);
    }

    // A puzzle line logic cannot finish ends the run without moves; F9 then
    // finds its solutions (two: the red cells on either diagonal).  One
    // whose clues admit no picture ends in the error naming the line.
    void noMovesThenSearch() {
        const PuzzleClues two = RedPuzzle({{1}, {1}, {}, {}, {}}, {{1}, {1}, {}, {}, {}});
        QVERIFY(f->window->Form_Load({Write("two.non", WriteNon(two))}));
        ShowActive();
        f->window->Command1_Click();
        QCOMPARE(f->messages.size(), std::size_t(1));
        QCOMPARE(f->messages[0].text, "Отсутствие ходов...");
        QCOMPARE(f->caption("Label20"), "Нет");
        QVERIFY(!AllDecided(*ColourPuzzle()));

        QTest::keyClick(f->window.get(), Qt::Key_F9);
        QCOMPARE(f->messages.size(), std::size_t(2));
        QCOMPARE(f->messages[1].text, "У кроссворда больше одного решения. Показано одно из них.");
        QCOMPARE(f->caption("Label20"), "Да");
        QCOMPARE(f->caption("Label4"), "?");
        QCOMPARE(f->caption("Label16"), "3 из 3");
        QVERIFY(AllDecided(*ColourPuzzle()));
    }

    void contradiction() {
        // Row 1 needs two red blocks apart; the columns allow red only in
        // the first two cells.
        const PuzzleClues wrong = RedPuzzle({{1, 1}, {}, {}, {}, {}}, {{1}, {1}, {}, {}, {}});
        QVERIFY(f->window->Form_Load({Write("wrong.non", WriteNon(wrong))}));
        f->window->Command1_Click();
        QCOMPARE(f->messages.size(), std::size_t(1));
        QCOMPARE(f->messages[0].title, "Ошибка");
        QCOMPARE(f->messages[0].text, "Ошибка при решении в строке 1. Работа программы будет прервана.");
        QVERIFY(f->item("LoadFileCWD")->isEnabled());

        f->item("CompleteBySearch")->trigger();
        QCOMPARE(f->messages.back().text, "Решения нет: клетки на картинке противоречат цифрам кроссворда.");
        QCOMPARE(f->caption("Label20"), "Нет");
    }

    // The save dialog's CWD is refused with the reason, and the dialog comes
    // back; .non and XML keep the colours.
    void save() {
        QVERIFY(f->window->Form_Load({ColourData("mushroom.non")}));
        std::vector<SaveChoice> choices = {{dir.filePath("saved.cwd"), PuzzleFormat::Cwd},
                                           {dir.filePath("saved"), PuzzleFormat::Xml}};
        int asked = 0;
        saveDialogHook = [&](QWidget*) -> std::optional<SaveChoice> {
            if (asked >= int(choices.size())) return std::nullopt;
            return choices[std::size_t(asked++)];
        };
        f->item("SavePuzzleAs")->trigger();
        QCOMPARE(asked, 2);
        QCOMPARE(f->messages.size(), std::size_t(1));
        QCOMPARE(f->messages[0].text, CwdColourMessage);
        QVERIFY(!QFile::exists(dir.filePath("saved.cwd")));
        const ParsedPuzzle back =
            ParsePuzzleFile(QFile::encodeName(dir.filePath("saved.xml")).toStdString(), PuzzleFormat::Xml);
        QVERIFY(back.clues.has_value());
        QCOMPARE(back.clues->palette, Mushroom().palette);
        QCOMPARE(back.clues->rowColours, Mushroom().rowColours);
        QCOMPARE(f->caption("Label2"), "saved.xml");
    }

    // The picture: each decided cell in its colour, the background crossed,
    // a cell narrowed to some colours with a small mark of them at its
    // centre, an untouched one empty; the hint lists the clues on swatches
    // of their colours.
    void picture() {
        QVERIFY(f->window->Form_Load({ColourData("mushroom.non")}));
        picture::ShowWindowOfPicture_Click();
        QWidget* form2 = picture::Form2();
        form2->resize(420, 360);
        QVERIFY(QTest::qWaitForWindowExposed(form2));
        f->window->Command1_Click();
        QCOMPARE(f->caption("Label20"), "Да");

        ColourSession& colour = *ColourPuzzle();
        const double w = platform::LogicalDpiX() / 1440.0 * Model.CellWidth;
        const double h = platform::LogicalDpiY() / 1440.0 * Model.CellHeight;
        QVERIFY(w >= 24 && h >= 24);
        const auto at = [&](int row, int column, double x, double y) {
            return QPoint(int((column - 1 + x) * w), int((row - 1 + y) * h));
        };
        const auto centre = [&](int row, int column) { return at(row, column, 0.5, 0.5); };
        QImage image = form2->grab().toImage();
        const std::vector<QRgb> palette = {qRgb(0xd0, 0x10, 0x10), qRgb(0xf0, 0xf0, 0xf0),
                                           qRgb(0xc0, 0x80, 0x40)};
        for (int r = 1; r <= 6; ++r) {
            for (int c = 1; c <= 7; ++c) {
                const int k = exact::ColourOf(colour.Cells()[std::size_t((r - 1) * 7 + c - 1)]);
                const QRgb pixel = image.pixel(centre(r, c));
                if (k == 0) {
                    // Solved: drawn without crosses, as black and white is.
                    QCOMPARE(QColor(pixel), platform::ToQColor(picture::BackColour()));
                } else {
                    QCOMPARE(QColor(pixel), QColor(palette[std::size_t(k - 1)]));
                }
            }
        }

        // Untouched, narrowed to red or a spot, decided red.
        colour.Cells()[0] = 0b1111;
        colour.Cells()[1] = 0b0110;
        colour.Cells()[2] = 0b0010;
        Ui().DrawPicture();
        image = form2->grab().toImage();
        const QColor back = QColor(image.pixel(centre(1, 1)));
        QVERIFY(back != QColor(palette[0]) && back != QColor(Qt::black));
        QCOMPARE(QColor(image.pixel(at(1, 2, 0.4, 0.5))), QColor(palette[0]));
        QCOMPARE(QColor(image.pixel(at(1, 2, 0.6, 0.5))), QColor(palette[1]));
        QCOMPARE(QColor(image.pixel(at(1, 2, 0.15, 0.15))), back);
        QCOMPARE(QColor(image.pixel(at(1, 3, 0.15, 0.15))), QColor(palette[0]));

        // The hint for row 2, column 3: "2 red, 1 spot, 2 red, ..." and the
        // column's "1 red, 1 spot, 1 red, 3 stem".
        f->item("ShowLabel")->trigger();
        QTest::mouseMove(form2, centre(2, 3));
        auto* hint = form2->findChild<QLabel*>("Label1");
        QVERIFY(hint != nullptr);
        QCOMPARE(hint->textFormat(), Qt::RichText);
        const QString text = hint->text();
        QVERIFY2(
            text.startsWith("2)&nbsp;<span style=\"background-color:#d01010; color:#ffffff\">&nbsp;2&nbsp;"),
            qPrintable(text));
        QVERIFY(text.contains("background-color:#f0f0f0; color:#000000\">&nbsp;1&nbsp;"));
        QVERIFY(text.contains("<br>&nbsp;3)&nbsp;"));
        QVERIFY(text.contains("background-color:#c08040; color:#000000\">&nbsp;3&nbsp;"));
    }
};

QTEST_MAIN(ColourPuzzleTest)
#include "colour_puzzle_test.moc"
