#include "platform/palette_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace plometa::platform {
namespace {

// The swatch's face: its colour with a thin grey rim, so that a colour like
// the window's own still shows its edge; the chosen one in a thick frame,
// black inside white, which reads on any colour and any window.
QIcon SwatchIcon(const QColor& colour, bool chosen) {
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
    p.end();
    return QIcon(pixmap);
}

}  // namespace

PaletteBar::PaletteBar(QWidget* parent) : QWidget(parent) {
    setObjectName("PaletteBar");
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
    layout_->addStretch(1);
}

void PaletteBar::SetSwatches(const std::vector<Swatch>& swatches) {
    swatches_ = swatches;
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
        layout_->insertWidget(index, button);
        buttons_.push_back(button);
    }
    const int count = static_cast<int>(swatches_.size());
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
        button->setIcon(SwatchIcon(swatch.colour, static_cast<int>(i) == chosen_));
        // The key that chooses it, for the first nine.
        button->setToolTip(i < 9 ? QString("%1 (клавиша %2)").arg(swatch.name).arg(i + 1) : swatch.name);
        button->setAccessibleName(swatch.name);
    }
}

}  // namespace plometa::platform
