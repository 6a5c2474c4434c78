// A row of colour swatches to choose a colour from, shared by the windows
// that mark, draw and type colour puzzles.  Each swatch is a small button
// filled with its colour, its name in the tooltip; the chosen one is framed.
// A click, or a key 1..9 handed over by the window (ChooseByKey), chooses.
//
// objectNames: the bar PaletteBar, its swatches PaletteSwatch1..PaletteSwatchN
// in order.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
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

    // The side of a swatch, pixels.
    static constexpr int SwatchSide = 22;

signals:
    void ChosenChanged(int index);
    void SwatchDoubleClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();

    QHBoxLayout* layout_ = nullptr;
    std::vector<QToolButton*> buttons_;
    std::vector<Swatch> swatches_;
    int chosen_ = -1;
};

}  // namespace plometa::platform
