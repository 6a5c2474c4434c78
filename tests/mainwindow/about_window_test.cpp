// The about window: its help text, its read-only text box, and the menu
// item whose check mark follows the window.
#include "mainwindow/about_window.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <iterator>
#include <optional>
#include <vector>

#include "fixture.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;

class AboutWindowTest : public QObject {
    Q_OBJECT

private:
    std::optional<Form1Fixture> f;

    QStringList Lines() const { return f->window->Form3()->text1()->toPlainText().split('\n'); }

private slots:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    void headingsInOrder() {
        const QStringList headings = {
            "Кратко О Программе.",
            "Об усторойстве японских кроссвордов.",
            "Советы Решающим Японские Кроссворды.",
            "Условия Классических Кроссвордов.",
            "Какие Кроссворды Решает Данная Программа?",
            "Работа С Программой.",
            "Создание Файла C Собственным Кроссвордом.",  // Latin "C"
            "Пример Содержимого Файла:",
            "О Программе",
        };
        const QStringList lines = Lines();
        qsizetype at = -1;
        for (const QString& heading : headings) {
            const qsizetype found = lines.indexOf(heading, at + 1);
            QVERIFY2(found > at, qPrintable(heading));
            at = found;
        }
        QCOMPARE(lines[lines.indexOf("Какие Кроссворды Решает Данная Программа?") + 1],
                 "(Технические сведения)");
        const QString about = lines.mid(at).join(' ').simplified();
        for (const char* part : {"Plometa", "2026", "Plometa developers", "Permission is hereby granted",
                                 "WITHOUT WARRANTY OF ANY KIND"}) {
            QVERIFY2(about.contains(QString::fromUtf8(part)), part);
        }
        // The example file, line by line.
        const qsizetype example = lines.indexOf("Пример Содержимого Файла:");
        QCOMPARE(lines.mid(example + 1, 14), QStringList({" 6", " 5", " 3", " 1 1", " 3", " 1 1", " 1 1",
                                                          " 3", "", " 0", " 6", " 1 1 1", " 1 1 1", " 1 2"}));
    }

    void lineLayout() {
        int indented = 0;
        int written = 0;
        for (const QString& line : Lines()) {
            QVERIFY2(line.toUcs4().size() <= 54, qPrintable(line));
            if (line.isEmpty()) continue;
            ++written;
            indented += line.startsWith(' ') && !line.startsWith("  ");
        }
        QVERIFY(indented * 4 > written * 3);
    }

    // Every line of the text stands on one line in the text box, laid out
    // with the box's real width and font: none is wrapped (a wrapped line
    // leaves a word or two alone on the next).
    void everyLineFitsTheBox() {
        f->window->ShowSmallHelp_Click();
        QPlainTextEdit* text1 = f->window->Form3()->text1();
        QVERIFY(QTest::qWaitForWindowExposed(f->window->Form3()));
        int blocks = 0;
        const auto* layout = qobject_cast<QPlainTextDocumentLayout*>(text1->document()->documentLayout());
        for (QTextBlock block = text1->document()->begin(); block.isValid(); block = block.next()) {
            layout->ensureBlockLayout(block);
            QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
            ++blocks;
        }
        QCOMPARE(blocks, Lines().size());
    }

    // The main window's keys act only while it is active: with the about
    // window active, Enter starts no run and F4 to F8 change no option.
    void mainWindowKeysIdleInAboutWindow() {
        f->window->Form_Load({});
        f->window->show();
        f->window->ShowSmallHelp_Click();
        QWidget* form3 = f->window->Form3();
        form3->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form3));
        const MenuItem options[] = {MenuItem::ShowWindowOfPicture, MenuItem::DrawKresty, MenuItem::DrawGrid,
                                    MenuItem::UsualColor, MenuItem::BlackColor};
        std::vector<bool> before;
        for (const MenuItem item : options) before.push_back(f->ws().Checked(item));
        f->ws().SetEnabled(MenuItem::LoadFileCWD, false);  // Start would report the run going on
        for (const Qt::Key key :
             {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8}) {
            QTest::keyClick(form3->focusWidget() != nullptr ? form3->focusWidget() : form3, key);
        }
        QVERIFY(f->messages.empty());
        for (std::size_t i = 0; i < std::size(options); ++i) {
            QCOMPARE(f->ws().Checked(options[i]), before[i]);
        }
        // The same keys do act in the main window.
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        QTest::keyClick(f->window.get(), Qt::Key_F5);
        QCOMPARE(f->ws().Checked(MenuItem::DrawKresty), !before[1]);
        QTest::keyClick(f->window.get(), Qt::Key_Return);
        QCOMPARE(f->messages.size(), 1u);
    }

    void textCannotBeChanged() {
        f->window->ShowSmallHelp_Click();
        QPlainTextEdit* text1 = f->window->Form3()->findChild<QPlainTextEdit*>("Text1");
        QVERIFY(text1 != nullptr);
        const QString before = text1->toPlainText();
        text1->setFocus();
        QTest::keyClicks(text1, "abc");
        QTest::keyClick(text1, Qt::Key_Delete);
        QTest::keyClick(text1, Qt::Key_Backspace);
        QCOMPARE(text1->toPlainText(), before);
        QVERIFY(text1->isReadOnly());
        QCOMPARE(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void checkMarkFollowsWindow() {
        QWidget* form3 = f->window->Form3();
        QCOMPARE(form3->objectName(), "Form3");
        QCOMPARE(form3->windowTitle(), "Краткое описание");
        QCOMPARE(form3->minimumSize(), form3->maximumSize());
        QAction* item = f->item("ShowSmallHelp");
        item->trigger();
        QVERIFY(form3->isVisible() && item->isChecked());
        item->trigger();
        QVERIFY(!form3->isVisible() && !item->isChecked());
        item->trigger();
        QVERIFY(form3->close());  // its close box
        QVERIFY(!form3->isVisible() && !item->isChecked());
        item->trigger();
        QVERIFY(form3->isVisible() && item->isChecked());
    }

    // Minimised through the window manager, the window comes back with the
    // menu item: at once while its check mark says shown, and when it was
    // hidden as it was, minimised (as loading a puzzle through the open-file
    // window leaves it, unchecked).
    void minimisedComesBack() {
        QWidget* form3 = f->window->Form3();
        QAction* item = f->item("ShowSmallHelp");
        item->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(form3));
        form3->setWindowState(form3->windowState() | Qt::WindowMinimized);
        QVERIFY(form3->isMinimized());
        item->trigger();
        QVERIFY(form3->isVisible() && !form3->isMinimized() && item->isChecked());

        form3->setWindowState(form3->windowState() | Qt::WindowMinimized);
        form3->hide();
        f->ws().SetChecked(MenuItem::ShowSmallHelp, false);
        item->trigger();
        QVERIFY(form3->isVisible() && !form3->isMinimized() && item->isChecked());

        item->trigger();  // not minimised: hidden as always
        QVERIFY(!form3->isVisible() && !item->isChecked());
    }
};

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
