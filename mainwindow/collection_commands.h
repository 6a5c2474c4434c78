// Files of many puzzles in the main window: a file that holds more than one
// puzzle, opened through "Открыть файл другого формата..." or named at
// start-up, shows the list of its puzzles (collectionwindow/), and the one
// chosen comes in as a file of its own would, named "file.xml #3" in the
// main window.  "Сборник..." (CollectionAgain, after "Открыть файл другого
// формата...") shows the list of the collection opened last again; it is
// offered once a collection has been opened, and never during a run.
#pragma once

#include <QString>
#include <string>

#include "input/puzzle_collection.h"

class QWidget;

namespace plometa::mainwindow {

class MainWindow;

struct CollectionChoice {
    enum class Kind {
        NotCollection,  // one puzzle (or not readable as many): open it as any file
        Chosen,         // entry, a usable puzzle, to be installed as name
        Cancelled,      // the list was closed without a choice
        Failed,         // the message has been shown; nothing to install
    };
    Kind kind = Kind::NotCollection;
    CollectionEntry entry;
    QString name;
};

// Reads the file at path (its bytes; name is how the main window shows its
// name, shown its whole path) and, when it holds several puzzles, lets the
// user choose one from the list over parent.  A file whose name says it is
// a collection (.nonpack) is read here also when it holds one puzzle or
// cannot be read.  A puzzle that cannot be used, chosen, has its message
// shown; with retry the list then comes back, otherwise the result is Failed.
CollectionChoice ChooseFromCollection(QWidget* parent, const std::string& path, const QString& name,
                                      const QString& shown, bool retry);

// Installs a chosen black-and-white or colour puzzle as "Открыть файл
// другого формата..." installs one (PuzzleInstalled follows).  False when
// it could not be installed: the message shown, the puzzle as it was.
bool InstallChosen(MainWindow& form1, const CollectionChoice& choice, const QString& shown);

// Adds "Сборник..." after "Открыть файл другого формата..." and keeps it
// enabled while that item is and a collection has been opened.
void AddCollectionCommand(MainWindow& window);

void CollectionAgain_Click();

}  // namespace plometa::mainwindow
