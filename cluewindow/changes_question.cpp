#include "cluewindow/changes_question.h"

#include <QMessageBox>
#include <QPushButton>

namespace plometa::cluewindow {

QMessageBox* AskToSaveChanges(QWidget* window, bool canSave, const QString& whyNot,
                              std::function<void(ChangesAnswer)> answered) {
    auto* box = new QMessageBox(QMessageBox::Question, window->windowTitle(),
                                QStringLiteral("Сохранить изменения?"), QMessageBox::NoButton, window);
    box->setObjectName(QStringLiteral("SaveChangesQuestion"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(canSave ? QStringLiteral("Если не сохранить, изменения пропадут.")
                                    : QStringLiteral("Сохранить пока нельзя: не всё сходится.\n") + whyNot);
    const auto addButton = [box](const char* name, const QString& caption, QMessageBox::ButtonRole role) {
        QPushButton* button = box->addButton(caption, role);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    QPushButton* save = addButton("SaveChanges", QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
    QPushButton* discard =
        addButton("DiscardChanges", QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton* cancel = addButton("CancelClosing", QStringLiteral("Отмена"), QMessageBox::RejectRole);
    save->setEnabled(canSave);
    // A stray Enter never throws the changes away.
    box->setDefaultButton(canSave ? save : cancel);
    box->setEscapeButton(cancel);
    QObject::connect(box, &QMessageBox::finished, box, [box, save, discard, answered = std::move(answered)] {
        const QAbstractButton* clicked = box->clickedButton();
        box->deleteLater();
        answered(clicked == save      ? ChangesAnswer::Save
                 : clicked == discard ? ChangesAnswer::Discard
                                      : ChangesAnswer::Cancel);
    });
    box->open();
    return box;
}

}  // namespace plometa::cluewindow
