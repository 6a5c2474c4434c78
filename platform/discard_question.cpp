/*
 * Builds one save-changes box with three named buttons and offers two ways to ask it.
 * AskBeforeDiscarding runs the box modally and deletes it at once. AskToSaveChanges opens it and
 * returns. The answer then reaches the callback when the box finishes, and the box is deleted
 * afterwards. AnswerOf maps the clicked button to an answer, and any button other than save or
 * discard counts as Cancel.
 */
#include "platform/discard_question.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace plometa::platform {
namespace {

// The box, not yet shown, and its three buttons.
struct QuestionBox {
    QMessageBox* box;
    QPushButton* save;
    // Cancel is not kept: any other outcome, including no clicked button, reads as Cancel.
    QPushButton* discard;
};

QuestionBox MakeBox(QWidget* parent, const SaveQuestion& question) {
    // The box takes the parent's title, or an empty title without one, and is owned by the parent.
    auto* box = new QMessageBox(QMessageBox::Question, parent != nullptr ? parent->windowTitle() : QString(),
                                QStringLiteral("Сохранить изменения?"), QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("SaveChangesQuestion"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(question.detail);
    const auto addButton = [box](const char* name, const QString& caption, QMessageBox::ButtonRole role) {
        QPushButton* button = box->addButton(caption, role);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    QPushButton* save = addButton("SaveChanges", QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
    QPushButton* discard =
        addButton("DiscardChanges", QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton* cancel = addButton("CancelClosing", QStringLiteral("Отмена"), QMessageBox::RejectRole);
    save->setEnabled(question.canSave);
    // Without saving, Enter falls on Cancel, not on Discard.
    box->setDefaultButton(question.canSave ? save : cancel);
    box->setEscapeButton(cancel);
    return {box, save, discard};
}

DiscardAnswer AnswerOf(const QuestionBox& asked) {
    const QAbstractButton* clicked = asked.box->clickedButton();
    return clicked == asked.save      ? DiscardAnswer::Save
           : clicked == asked.discard ? DiscardAnswer::Discard
                                      : DiscardAnswer::Cancel;
}

}  // namespace

DiscardAnswer AskBeforeDiscarding(QWidget* parent, const SaveQuestion& question) {
    const QuestionBox asked = MakeBox(parent, question);
    asked.box->exec();
    // The answer is read before the delete, because it comes from the box's clicked button.
    const DiscardAnswer answer = AnswerOf(asked);
    delete asked.box;
    return answer;
}

QMessageBox* AskToSaveChanges(QWidget* window, const SaveQuestion& question,
                              std::function<void(DiscardAnswer)> answered) {
    const QuestionBox asked = MakeBox(window, question);
    // The box is the connection's context, so the connection goes with the box. deleteLater defers
    // deletion, so AnswerOf can still read the box inside this call.
    QObject::connect(asked.box, &QMessageBox::finished, asked.box, [asked, answered = std::move(answered)] {
        asked.box->deleteLater();
        answered(AnswerOf(asked));
    });
    asked.box->open();
    // The box deletes itself after it finishes, so the returned pointer does not outlive the
    // answer.
    return asked.box;
}

}  // namespace plometa::platform
