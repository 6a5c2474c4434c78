// The offer of marks kept from an earlier session (or in the puzzle's file):
// a bar over the top of the picture window with a line of text and the
// buttons "Восстановить" and "Забыть".  It lies over the picture, as the hint
// label does, so that the picture, its cell size and the clicks on the cells
// it leaves free are exactly what they are without it; it takes neither the
// focus nor the keys, which stay with the window.
#pragma once

#include <QFrame>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace plometa::picture {

// Shows the offer in the picture window (also in a window made afresh after
// a close, until it is withdrawn): restore and forget run on a click of their
// buttons.  Replaces an offer shown before.
void OfferMarks(const QString& text, std::function<void()> restore, std::function<void()> forget);
// The bar goes; nothing when none is shown.
void WithdrawMarksOffer();
bool MarksOffered();

// The bar itself, a child of the picture window (objectNames MarksOffer,
// MarksOfferText, RestoreMarks, ForgetSavedMarks).
class MarksOfferBar final : public QFrame {
public:
    explicit MarksOfferBar(QWidget* window);

    void SetText(const QString& text);
    // Across the top of the window, as high as its text needs at that width.
    void Fit();

private:
    QLabel* text_;
    QPushButton* restore_;
    QPushButton* forget_;
};

// The window's side: the bar of the window in existence (nullptr without
// one), and a new window's bar set to the offer as it stands.
MarksOfferBar* OfferBarOfWindow();
void PrepareOfferBar(MarksOfferBar& bar);

}  // namespace plometa::picture
