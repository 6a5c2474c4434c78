// The question a window asks before its changes would be thrown away:
// "Сохранить изменения?" with "Сохранить", "Не сохранять" and "Отмена".
#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace plometa::cluewindow {

enum class ChangesAnswer { Save, Discard, Cancel };

// Shows the question over window (modal to it alone, so that the window
// stays in sight) and returns at once; answered gets the answer once, from
// the event loop.  Esc and the question's close box answer Cancel.  Where
// the changes cannot be saved yet, "Сохранить" is not offered and whyNot
// says why.  The box and its buttons carry objectNames: SaveChangesQuestion,
// SaveChanges, DiscardChanges and CancelClosing.
QMessageBox* AskToSaveChanges(QWidget* window, bool canSave, const QString& whyNot,
                              std::function<void(ChangesAnswer)> answered);

}  // namespace plometa::cluewindow
