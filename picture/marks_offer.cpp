/*
 * Keeps the offer in file-level state that outlives any window and mirrors it onto the bar of
 * whichever window exists. OfferMarks stores the text and both actions, then prepares that bar.
 * WithdrawMarksOffer empties them and hides it. A newly made window's bar picks the offer up
 * through PrepareOfferBar. The buttons run the stored actions through Run.
 */
#include "picture/marks_offer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "platform/colours.h"

namespace plometa::picture {
namespace {

// The offer as it stands; it outlives the window, which may be closed and
// made afresh meanwhile.
bool offered = false;
QString offerText;
std::function<void()> onRestore;
std::function<void()> onForget;

void Run(const std::function<void()>& action) {
    // The action withdraws the offer, which drops the function it runs.
    const std::function<void()> copy = action;
    // With no offer the functions are empty, so a click does nothing.
    if (copy) copy();
}

}  // namespace

MarksOfferBar::MarksOfferBar(QWidget* window)
    : QFrame(window),
      text_(new QLabel(this)),
      restore_(new QPushButton(QStringLiteral("Восстановить"), this)),
      forget_(new QPushButton(QStringLiteral("Забыть"), this)) {
    setObjectName(QStringLiteral("MarksOffer"));
    text_->setObjectName(QStringLiteral("MarksOfferText"));
    restore_->setObjectName(QStringLiteral("RestoreMarks"));
    forget_->setObjectName(QStringLiteral("ForgetSavedMarks"));
    // Clicks on the bar are not clicks on the cells below it.
    setAttribute(Qt::WA_NoMousePropagation);
    setFrameShape(QFrame::Box);
    // Opaque, in the desktop's window colours, so the picture below does not show through the bar.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::ToQColor(platform::SysWindow));
    pal.setColor(QPalette::WindowText, platform::ToQColor(platform::SysWindowText));
    setPalette(pal);
    setCursor(Qt::ArrowCursor);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    // The keys stay with the window (Enter there starts a run, F4 hides it).
    for (QPushButton* button : {restore_, forget_}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(restore_);
    buttons->addWidget(forget_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    // The lambdas read the globals at click time, so an offer replaced after the bar was made runs
    // its new actions.
    connect(restore_, &QPushButton::clicked, this, [] { Run(onRestore); });
    connect(forget_, &QPushButton::clicked, this, [] { Run(onForget); });
    // Hidden until PrepareOfferBar finds an offer.
    hide();
}

void MarksOfferBar::SetText(const QString& text) {
    text_->setText(text);
    // The height depends on the wrapped text, so it is measured again after each change of text.
    Fit();
}

void MarksOfferBar::Fit() {
    const int width = parentWidget()->width();
    // A word-wrapping label gives the layout a height for the width, so long text gets more lines
    // instead of a wider bar.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalSizeHint().height();
    setGeometry(0, 0, width, height);
}

void PrepareOfferBar(MarksOfferBar& bar) {
    bar.SetText(offerText);
    bar.setVisible(offered);
    // Raised above its siblings, such as the hint label and the palette.
    if (offered) bar.raise();
}

void OfferMarks(const QString& text, std::function<void()> restore, std::function<void()> forget) {
    offered = true;
    offerText = text;
    onRestore = std::move(restore);
    onForget = std::move(forget);
    // With no window, only the state is kept; the next window's bar takes it up.
    if (MarksOfferBar* bar = OfferBarOfWindow()) PrepareOfferBar(*bar);
}

void WithdrawMarksOffer() {
    offered = false;
    offerText.clear();
    onRestore = nullptr;
    onForget = nullptr;
    if (MarksOfferBar* bar = OfferBarOfWindow()) bar->hide();
}

bool MarksOffered() { return offered; }

}  // namespace plometa::picture
