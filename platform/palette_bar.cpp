/*
 * Shows a row of swatch buttons, followed by the "+" and "−" buttons and a stretch. swatches_ and
 * buttons_ run in step, index for index, and chosen_ is the chosen index, or -1 when there are
 * none. SetSwatches resizes the button list to the swatches, and Refresh redraws icons, tooltips
 * and enabled states from the stored data. The user edits go through AskSwatch (a colour dialog,
 * then a name dialog), replace the list, and emit signals. Keys 1–9 and clicks choose a swatch,
 * and a double click edits one.
 */
#include "platform/palette_bar.h"

#include <QColorDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

namespace plometa::platform {
namespace {

// The swatch's face: its colour with a thin grey rim, so that a colour like
// the window's own still shows its edge; the chosen one in a thick frame,
// black inside white, which reads on any colour and any window.
QIcon SwatchIcon(const QColor& colour, bool chosen, const QString& label) {
    // Chosen: a 2-pixel black edge, a 2-pixel white band, then the colour from 4 pixels in.
    // Otherwise: a 3-pixel transparent margin, a 1-pixel grey rim, then the colour.
    constexpr int side = PaletteBar::SwatchSide;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    if (chosen) {
        p.fillRect(0, 0, side, side, Qt::black);
        p.fillRect(2, 2, side - 4, side - 4, Qt::white);
        p.fillRect(4, 4, side - 8, side - 8, colour);
    } else {
        p.fillRect(3, 3, side - 6, side - 6, Qt::gray);
        p.fillRect(4, 4, side - 8, side - 8, colour);
    }
    if (!label.isEmpty()) {
        // Black or white, whichever reads better on the colour.
        const double light = 0.299 * colour.redF() + 0.587 * colour.greenF() + 0.114 * colour.blueF();
        p.setPen(light > 0.55 ? Qt::black : Qt::white);
        p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, label);
    }
    p.end();
    return QIcon(pixmap);
}

}  // namespace

// "+" and "−" stay hidden until SetEditable turns them on.
PaletteBar::PaletteBar(QWidget* parent) : QWidget(parent) {
    setObjectName("PaletteBar");
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
    add_ = new QToolButton(this);
    add_->setObjectName("AddColour");
    add_->setText("+");
    add_->setToolTip("Добавить цвет");
    add_->setFocusPolicy(Qt::NoFocus);
    remove_ = new QToolButton(this);
    remove_->setObjectName("RemoveColour");
    remove_->setText("−");
    remove_->setToolTip("Удалить выбранный цвет");
    remove_->setFocusPolicy(Qt::NoFocus);
    connect(add_, &QToolButton::clicked, this, [this] { AddByUser(); });
    connect(remove_, &QToolButton::clicked, this, [this] { RemoveChosenByUser(); });
    layout_->addWidget(add_);
    layout_->addWidget(remove_);
    // The stretch keeps the buttons packed to the left.
    layout_->addStretch(1);
    add_->hide();
    remove_->hide();
}

void PaletteBar::SetEditable(bool editable, int maxCount) {
    editable_ = editable;
    maxCount_ = maxCount;
    add_->setVisible(editable);
    remove_->setVisible(editable);
    Refresh();
}

// Cancelling either dialog, or getting an invalid colour, leaves swatch as it was and returns
// false. The proposed name is kept only if the name is non-empty and the colour is unchanged.
// Otherwise it comes from defaultName_, falling back to "цвет N", where N is the 1-based number.
bool PaletteBar::AskSwatch(Swatch& swatch, int number) {
    QColorDialog dialog(swatch.colour, this);
    dialog.setObjectName("PaletteColourDialog");
    dialog.setWindowTitle("Цвет");
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid()) return false;
    const QColor colour = dialog.selectedColor();
    QString name = swatch.name;
    if (name.isEmpty() || colour != swatch.colour) {
        name = defaultName_ ? defaultName_(colour) : QString();
        if (name.isEmpty()) name = QString("цвет %1").arg(number);
    }
    QInputDialog ask(this);
    ask.setObjectName("PaletteNameDialog");
    ask.setWindowTitle("Название цвета");
    ask.setLabelText("Название цвета:");
    ask.setTextValue(name);
    if (ask.exec() != QDialog::Accepted) return false;
    name = ask.textValue().trimmed();
    swatch.colour = colour;
    swatch.name = name.isEmpty() ? QString("цвет %1").arg(number) : name;
    return true;
}

bool PaletteBar::AddByUser() {
    const int count = static_cast<int>(swatches_.size());
    if (!editable_ || count >= maxCount_) return false;
    // A colour to start from that is not black, which the first one usually is.
    static const QColor suggested[] = {Qt::red, Qt::blue, Qt::green, Qt::yellow, Qt::magenta, Qt::cyan};
    // The suggestion cycles by count: with 7 swatches it is 7 % 6 = 1, blue.
    Swatch swatch{suggested[count % 6], QString()};
    if (!AskSwatch(swatch, count + 1)) return false;
    if (newLabel_) swatch.label = newLabel_();
    // Goes through SetSwatches so a button is made. ChosenChanged is emitted before SwatchAdded.
    std::vector<Swatch> swatches = swatches_;
    swatches.push_back(swatch);
    SetSwatches(swatches);
    Choose(count);
    emit SwatchAdded(count);
    return true;
}

bool PaletteBar::RemoveChosenByUser() {
    // The last colour stays: a puzzle has at least one.
    if (!editable_ || swatches_.size() <= 1 || chosen_ < 0) return false;
    const int removed = chosen_;
    std::vector<Swatch> swatches = swatches_;
    swatches.erase(swatches.begin() + removed);
    // The previous swatch becomes chosen, or index 0 when the first is removed. Removing index 2
    // of 4 chooses 1.
    chosen_ = std::max(0, removed - 1);
    // SetSwatches deletes the last button. Buttons are tied to positions, so Refresh gives the
    // remaining ones their new swatches.
    SetSwatches(swatches);
    emit SwatchRemoved(removed);
    // Emitted even when the index stays 0, since a different swatch now stands there.
    emit ChosenChanged(chosen_);
    return true;
}

bool PaletteBar::EditByUser(int index) {
    if (!editable_ || index < 0 || index >= static_cast<int>(swatches_.size())) return false;
    // The edit works on a copy, so a cancel changes nothing. The count stays the same, so Refresh
    // is enough.
    Swatch swatch = swatches_[static_cast<std::size_t>(index)];
    if (!AskSwatch(swatch, index + 1)) return false;
    swatches_[static_cast<std::size_t>(index)] = swatch;
    Refresh();
    emit SwatchEdited(index);
    return true;
}

void PaletteBar::SetSwatches(const std::vector<Swatch>& swatches) {
    swatches_ = swatches;
    // Only the tail changes, so each remaining button's captured index still matches its position.
    while (buttons_.size() > swatches_.size()) {
        delete buttons_.back();
        buttons_.pop_back();
    }
    while (buttons_.size() < swatches_.size()) {
        auto* button = new QToolButton(this);
        const int index = static_cast<int>(buttons_.size());
        button->setObjectName(QString("PaletteSwatch%1").arg(index + 1));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);  // the window keeps the keys
        button->setIconSize(QSize(SwatchSide, SwatchSide));
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, index] { Choose(index); });
        // Placed at index, which is after the earlier swatches and before "+" and "−".
        layout_->insertWidget(index, button);
        buttons_.push_back(button);
    }
    const int count = static_cast<int>(swatches_.size());
    // Out-of-range choices fall back to 0, not to the last swatch, and to -1 when empty. No
    // ChosenChanged is emitted here.
    if (chosen_ >= count) chosen_ = count > 0 ? 0 : -1;
    if (chosen_ < 0 && count > 0) chosen_ = 0;
    Refresh();
}

void PaletteBar::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(swatches_.size())) return;
    const bool changed = index != chosen_;
    chosen_ = index;
    Refresh();
    if (changed) emit ChosenChanged(chosen_);
}

bool PaletteBar::ChooseByKey(int key) {
    // Key codes 1–9 are consecutive, so Key_3 gives index 2.
    if (key < Qt::Key_1 || key > Qt::Key_9) return false;
    const int index = key - Qt::Key_1;
    if (index >= static_cast<int>(swatches_.size())) return false;
    Choose(index);
    return true;
}

QToolButton* PaletteBar::SwatchButton(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

bool PaletteBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            if (buttons_[i] == watched) {
                emit SwatchDoubleClicked(static_cast<int>(i));
                if (editable_) EditByUser(static_cast<int>(i));
                // Consumes the double click. Other events and widgets pass through.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PaletteBar::Refresh() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Swatch& swatch = swatches_[i];
        QToolButton* button = buttons_[i];
        button->setIcon(SwatchIcon(swatch.colour, static_cast<int>(i) == chosen_, swatch.label));
        // The key that chooses it, for the first nine.
        button->setToolTip(i < 9 ? QString("%1 (клавиша %2)").arg(swatch.name).arg(i + 1) : swatch.name);
        button->setAccessibleName(swatch.name);
    }
    // "+" works below maxCount_, and "−" only while more than one swatch is left.
    add_->setEnabled(editable_ && static_cast<int>(swatches_.size()) < maxCount_);
    remove_->setEnabled(editable_ && swatches_.size() > 1);
}

}  // namespace plometa::platform
