#include "platform/discard_question.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace plometa::platform {

DiscardAnswer AskBeforeDiscarding(QWidget* parent, const QString& detail) {
    QMessageBox box(QMessageBox::Question, parent != nullptr ? parent->windowTitle() : QString(),
                    QStringLiteral("Сохранить изменения?"), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("DiscardQuestion"));
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(detail);
    QPushButton* save = box.addButton(QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    save->setObjectName(QStringLiteral("SaveAnswer"));
    discard->setObjectName(QStringLiteral("DiscardAnswer"));
    cancel->setObjectName(QStringLiteral("CancelAnswer"));
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return DiscardAnswer::Save;
    if (box.clickedButton() == discard) return DiscardAnswer::Discard;
    return DiscardAnswer::Cancel;
}

}  // namespace plometa::platform
