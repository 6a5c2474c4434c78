// The list of a collection's puzzles, "Сборник кроссвордов": a line a puzzle
// (its number, title, author, size and whether it is in colour), a puzzle
// that cannot be used greyed with its reader's message in the tooltip.  The
// field above the list (CollectionFilter) keeps only the lines whose number,
// title or author hold what was typed; typing in the list itself jumps to a
// line as any list does.  Enter, a double click or "Открыть" (OpenChosen)
// chooses the current line; Esc and "Отмена" (CancelCollection) close the
// window without a choice.  The window opens on the line chosen last time in
// the same file (kept in the user's settings by the file's absolute path).
// It installs nothing: whoever opened it reads Chosen().
//
// objectNames: CollectionWindow (the dialog), CollectionFilter, CollectionList,
// OpenChosen, CancelCollection.
#pragma once

#include <QDialog>
#include <QString>

#include "input/puzzle_collection.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace plometa::collectionwindow {

class CollectionWindow : public QDialog {
    Q_OBJECT

public:
    // path: the file's absolute path, the key the last choice is kept by.
    CollectionWindow(const PuzzleCollection& collection, const QString& path, QWidget* parent = nullptr);

    // The entry chosen (its place in the collection's entries, from 0), or
    // -1 when the window was cancelled or is still open.
    int Chosen() const { return chosen_; }

    // The entry remembered for the file at path, or -1.
    static int Remembered(const QString& path);

private:
    void Filter(const QString& text);
    void Choose();

    QString path_;
    QLineEdit* filter_;
    QTreeWidget* list_;
    QPushButton* open_;
    int chosen_ = -1;
};

}  // namespace plometa::collectionwindow
