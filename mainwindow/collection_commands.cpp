#include "mainwindow/collection_commands.h"

#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <optional>
#include <utility>

#include "collectionwindow/collection_window.h"
#include "mainwindow/colour_session.h"
#include "mainwindow/main_window.h"
#include "mainwindow/puzzle_commands.h"
#include "mainwindow/qt_window_system.h"
#include "model/model.h"
#include "model/window_system.h"

namespace plometa::mainwindow {

namespace {

// The collection opened last, for "Сборник...".
struct LastCollection {
    std::string path;
    QString name;
    QString shown;
};
std::optional<LastCollection> lastCollection;
QAction* againItem = nullptr;

bool RegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void ShowFailure(const std::string& text) { Ui().ShowMessage(MessageIcon::Error, "Ошибка", text); }

}  // namespace

CollectionChoice ChooseFromCollection(QWidget* parent, const std::string& path, const QString& name,
                                      const QString& shown, bool retry) {
    using Kind = CollectionChoice::Kind;
    const bool byName = IsCollectionPath(path);
    // Only XML files hold several puzzles among the formats read one by one;
    // anything else that is not a regular file is left to the reader, which
    // refuses it at once.
    if (!byName && FormatForPath(path) != PuzzleFormat::Xml) return {};
    if (!RegularFile(path)) return {};
    PuzzleCollection collection;
    try {
        collection = ReadPuzzleCollection(path);
    } catch (const std::exception&) {  // e.g. out of memory: left to the reader
        return {};
    }
    if (!collection.IsCollection()) {
        if (!byName) return {};
        if (!collection.failure.empty() || collection.entries.empty()) {
            ShowFailure(collection.failure.empty() ? "В файле нет кроссвордов." : collection.failure);
            return {Kind::Failed, {}, {}};
        }
        const CollectionEntry& only = collection.entries.front();
        if (!only.parsed.clues) {
            ShowFailure(only.parsed.failure);
            return {Kind::Failed, {}, {}};
        }
        return {Kind::Chosen, only, name};
    }

    lastCollection = LastCollection{path, name, shown};
    if (againItem != nullptr) {
        if (MainWindow* form1 = Form1())
            againItem->setEnabled(form1->windowSystem().Enabled(MenuItem::LoadFileCWD));
    }
    const QString key = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absoluteFilePath();
    for (;;) {
        collectionwindow::CollectionWindow list(collection, key, parent);
        if (list.exec() != QDialog::Accepted || list.Chosen() < 0) return {Kind::Cancelled, {}, {}};
        const CollectionEntry& entry = collection.entries[static_cast<std::size_t>(list.Chosen())];
        if (entry.parsed.clues) {
            return {Kind::Chosen, entry, QStringLiteral("%1 #%2").arg(name).arg(entry.index)};
        }
        ShowFailure(entry.parsed.failure);
        if (!retry) return {Kind::Failed, {}, {}};
    }
}

bool InstallChosen(MainWindow& form1, const CollectionChoice& choice, const QString& shown) {
    const PuzzleClues& clues = *choice.entry.parsed.clues;
    if (clues.IsColour()) return ColourPuzzleInstalled(form1, clues, choice.name, shown);
    if (const std::optional<std::string> failure = InstallClues(clues)) {
        ShowFailure(*failure);
        return false;
    }
    PuzzleInstalled(form1, choice.name, shown);
    return true;
}

void AddCollectionCommand(MainWindow& window) {
    QAction* again = NewMenuItem(window, "CollectionAgain", "Сборник...", &CollectionAgain_Click);
    againItem = again;
    QObject::connect(again, &QObject::destroyed, [again] {
        if (againItem == again) againItem = nullptr;
    });
    auto* proga = window.findChild<QMenu*>(QStringLiteral("Proga"));
    QAction* openOther = window.findChild<QAction*>(QStringLiteral("OpenOtherFormat"));
    const QList<QAction*> items = proga->actions();
    const qsizetype at = items.indexOf(openOther);
    proga->insertAction(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr, again);

    QtWindowSystem& ws = window.windowSystem();
    ws.runFactsChanged = [previous = std::move(ws.runFactsChanged), again, &ws] {
        if (previous) previous();
        again->setEnabled(lastCollection.has_value() && ws.Enabled(MenuItem::LoadFileCWD));
    };
    ws.runFactsChanged();
}

void CollectionAgain_Click() {
    MainWindow* form1 = Form1();
    if (form1 == nullptr || form1->Ending() || RunInProgress() || !lastCollection) return;
    const LastCollection last = *lastCollection;
    const CollectionChoice choice = ChooseFromCollection(form1, last.path, last.name, last.shown, false);
    if (choice.kind != CollectionChoice::Kind::Chosen || form1->Ending() || RunInProgress()) return;
    InstallChosen(*form1, choice, last.shown);
}

}  // namespace plometa::mainwindow
