// The palette bar: choosing by click and key, and the user's edits through
// the real colour and name dialogs.
#include "platform/palette_bar.h"

#include <QColorDialog>
#include <QInputDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "answer_dialog.h"

using plometa::platform::PaletteBar;
using plometa::platform::test::AnswerDialog;

namespace {

// Turns a Qt global colour into a QColor and pairs it with a name, so each swatch list below fits
// on one line.
PaletteBar::Swatch Swatch(Qt::GlobalColor colour, const char* name) { return {QColor(colour), name}; }

}  // namespace

class PaletteBarTest : public QObject {
    Q_OBJECT

private slots:
    void choosesByClickAndKey() {
        PaletteBar bar;
        bar.SetSwatches({Swatch(Qt::black, "чёрный"), Swatch(Qt::red, "красный"), Swatch(Qt::blue, "синий")});
        bar.show();
        QCOMPARE(bar.Chosen(), 0);
        QSignalSpy chosen(&bar, &PaletteBar::ChosenChanged);
        // Swatch buttons are named from 1, so "PaletteSwatch3" is the third swatch, which Chosen
        // reports as index 2.
        QTest::mouseClick(bar.findChild<QToolButton*>("PaletteSwatch3"), Qt::LeftButton);
        QCOMPARE(bar.Chosen(), 2);
        // Digit keys also count from 1: Key_2 picks index 1. Key_4 is refused with only three
        // swatches, and a letter is never a choice.
        QVERIFY(bar.ChooseByKey(Qt::Key_2));
        QCOMPARE(bar.Chosen(), 1);
        QVERIFY(!bar.ChooseByKey(Qt::Key_4));  // no fourth colour
        QVERIFY(!bar.ChooseByKey(Qt::Key_A));
        QCOMPARE(bar.Chosen(), 1);
        // Two changes are counted, the click and Key_2; the refused keys leave the choice alone
        // and emit nothing.
        QCOMPARE(chosen.count(), 2);
        QVERIFY(bar.SwatchButton(1)->toolTip().contains("красный"));
        // Fewer swatches: the chosen one gone, the first is chosen.
        bar.SetSwatches({Swatch(Qt::black, "чёрный")});
        QCOMPARE(bar.Chosen(), 0);
        QVERIFY(bar.findChild<QToolButton*>("PaletteSwatch2") == nullptr);
        QVERIFY(bar.findChild<QToolButton*>("AddColour")->isHidden());  // not editable
    }

    void addsEditsAndRemovesByTheUser() {
        PaletteBar bar;
        bar.SetSwatches({Swatch(Qt::black, "чёрный")});
        // The second argument caps the palette: once it holds two swatches, the add button is
        // disabled, as checked after the add.
        bar.SetEditable(true, 2);
        bar.SetNewLabel([] { return QString("b"); });
        bar.show();
        QSignalSpy added(&bar, &PaletteBar::SwatchAdded);
        QVERIFY(!bar.findChild<QToolButton*>("RemoveColour")->isEnabled());  // the last colour stays

        // The answer is queued before the click because mouseClick does not return while the
        // dialog runs its own loop. The name dialog's answer is queued from inside the colour
        // dialog's answer, so it fires only once that second dialog is up.
        AnswerDialog<QColorDialog>("PaletteColourDialog", [](QColorDialog& d) {
            d.setCurrentColor(QColor(0, 128, 0));
            d.accept();
            AnswerDialog<QInputDialog>("PaletteNameDialog", [](QInputDialog& n) {
                // The name dialog opens with a default that this test expects to be "цвет 2" for
                // the second swatch.
                QCOMPARE(n.textValue(), QString("цвет 2"));
                n.setTextValue("зелёный");
                n.accept();
            });
        });
        QTest::mouseClick(bar.findChild<QToolButton*>("AddColour"), Qt::LeftButton);
        QCOMPARE(added.count(), 1);
        QCOMPARE(bar.Swatches().size(), std::size_t{2});
        QCOMPARE(bar.Swatches()[1].colour, QColor(0, 128, 0));
        QCOMPARE(bar.Swatches()[1].name, QString("зелёный"));
        // The label comes from the function given to SetNewLabel, not from the dialogs.
        QCOMPARE(bar.Swatches()[1].label, QString("b"));
        // The added swatch becomes the chosen one.
        QCOMPARE(bar.Chosen(), 1);
        QVERIFY(!bar.findChild<QToolButton*>("AddColour")->isEnabled());  // at most two

        // A cancelled edit changes nothing.
        AnswerDialog<QColorDialog>("PaletteColourDialog", [](QColorDialog& d) { d.reject(); });
        // EditByUser opens the colour dialog itself; rejecting it makes the call return false and
        // keeps the old name.
        QVERIFY(!bar.EditByUser(0));
        QCOMPARE(bar.Swatches()[0].name, QString("чёрный"));

        QSignalSpy removed(&bar, &PaletteBar::SwatchRemoved);
        QTest::mouseClick(bar.findChild<QToolButton*>("RemoveColour"), Qt::LeftButton);
        QCOMPARE(removed.count(), 1);
        // The signal's first argument is the removed index, 1, which was the chosen swatch; the
        // choice then falls back to the only swatch left.
        QCOMPARE(removed.at(0).at(0).toInt(), 1);
        QCOMPARE(bar.Swatches().size(), std::size_t{1});
        QCOMPARE(bar.Chosen(), 0);
    }
};

// QTEST_MAIN builds a full QApplication, which the shown widgets and modal dialogs need.
QTEST_MAIN(PaletteBarTest)
#include "palette_bar_test.moc"
