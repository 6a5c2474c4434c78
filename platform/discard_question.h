// The question a window asks before its changes would be thrown away:
// "Сохранить изменения?" with "Сохранить", "Не сохранять" and "Отмена".
// One box for every window, asked either way: modally, where the caller
// waits for the answer, or shown at once with the answer coming later
// from the event loop.
#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace plometa::platform {

enum class DiscardAnswer { Save, Discard, Cancel };

// What the box says under the question, and whether the changes can be
// saved now: where they cannot, "Сохранить" is not offered and Enter means
// "Отмена", so that a stray Enter never throws the changes away.
struct SaveQuestion {
    QString detail;
    bool canSave = true;
};

// The box and its buttons carry objectNames: SaveChangesQuestion,
// SaveChanges, DiscardChanges and CancelClosing.  Esc and the close box
// answer Cancel.

// Asks over parent and waits for the answer.
DiscardAnswer AskBeforeDiscarding(QWidget* parent, const SaveQuestion& question);

// Shows the box over window (modal to it alone, so that the window stays in
// sight) and returns at once; answered gets the answer once, from the event
// loop.
QMessageBox* AskToSaveChanges(QWidget* window, const SaveQuestion& question,
                              std::function<void(DiscardAnswer)> answered);

}  // namespace plometa::platform
