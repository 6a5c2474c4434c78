// A row of colour swatches to choose a colour from, shared by the windows
// that mark, draw and type colour puzzles.  Each swatch is a small button
// filled with its colour, its name in the tooltip; the chosen one is framed.
// A click, or a key 1..9 handed over by the window (ChooseByKey), chooses.
// A swatch may carry a short label drawn on it (the letter that stands for
// its colour in typed clues).
//
// An editable bar (SetEditable) also adds a colour ("+"), removes the chosen
// one ("−"), and changes a colour and its name on a double click: Qt's colour
// dialog picks the colour, then a line asks its name.  The window hears of
// each change by a signal and keeps its own data in step.
//
// objectNames: the bar PaletteBar, its swatches PaletteSwatch1..PaletteSwatchN
// in order, the buttons AddColour and RemoveColour, the dialogs
// PaletteColourDialog and PaletteNameDialog.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class QHBoxLayout;
class QToolButton;

namespace plometa::platform {

class PaletteBar : public QWidget {
    Q_OBJECT

public:
    struct Swatch {
        QColor colour;
        QString name;
        QString label = {};
    };

    explicit PaletteBar(QWidget* parent = nullptr);

    // Replaces the swatches.  The chosen one stays chosen while it is still
    // there; otherwise the first is chosen (none when there are none).
    void SetSwatches(const std::vector<Swatch>& swatches);
    const std::vector<Swatch>& Swatches() const { return swatches_; }

    // The chosen swatch from 0, or -1 when there is none.
    int Chosen() const { return chosen_; }
    void Choose(int index);
    // Keys 1..9 choose the first nine swatches: true when key chose one.
    bool ChooseByKey(int key);

    QToolButton* SwatchButton(int index) const;

    // Editing by the user, off by default; at most maxCount swatches.
    void SetEditable(bool editable, int maxCount = 32);
    // The name offered for a colour just picked (empty: "цвет N").
    void SetDefaultName(std::function<QString(const QColor&)> name) { defaultName_ = std::move(name); }
    // The label a new swatch gets (none when not set).
    void SetNewLabel(std::function<QString()> label) { newLabel_ = std::move(label); }

    // The user's edits, as the buttons and the double click do them: a
    // colour dialog, then the name; false when cancelled or not possible.
    bool AddByUser();
    bool RemoveChosenByUser();
    bool EditByUser(int index);

    // The side of a swatch, pixels.
    static constexpr int SwatchSide = 22;

signals:
    void ChosenChanged(int index);
    void SwatchDoubleClicked(int index);
    // Changes by the user (never by SetSwatches): the swatch at index.
    void SwatchAdded(int index);
    void SwatchRemoved(int index);
    void SwatchEdited(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    // Asks a colour and a name starting from swatch; false when cancelled.
    bool AskSwatch(Swatch& swatch, int number);

    QHBoxLayout* layout_ = nullptr;
    std::vector<QToolButton*> buttons_;
    std::vector<Swatch> swatches_;
    int chosen_ = -1;
    bool editable_ = false;
    int maxCount_ = 32;
    QToolButton* add_ = nullptr;
    QToolButton* remove_ = nullptr;
    std::function<QString(const QColor&)> defaultName_;
    std::function<QString()> newLabel_;
};

}  // namespace plometa::platform
