// The question a window asks before it closes on work that was not saved.
#pragma once

class QString;
class QWidget;

namespace plometa::platform {

enum class DiscardAnswer { Save, Discard, Cancel };

// "Сохранить изменения?" over parent, with what would be lost (detail) below
// it and three buttons: "Сохранить" (the default; objectName SaveAnswer),
// "Не сохранять" (DiscardAnswer) and "Отмена" (CancelAnswer), which Esc and
// the close box answer too.
DiscardAnswer AskBeforeDiscarding(QWidget* parent, const QString& detail);

}  // namespace plometa::platform
