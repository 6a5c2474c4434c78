// "Нарисовать кроссворд...": a window where a puzzle is drawn as a picture.
// The size is chosen (5..100 rows and columns), cells are painted with the
// mouse in the colour chosen from a palette (black alone at first: a
// black-and-white puzzle; more colours make a colour puzzle), and the clues
// are computed as the picture grows and shown at the grid's edges.  "Проверить" asks the exact solver whether
// the clues have one solution, several (the cells where another solution differs are marked) or none.
// "Решить" and "Сохранить как..." hand the clues to the main window, which installs or saves them; the window
// itself never touches the model. Strokes, sizes and "Очистить" can be undone and redone ("Отменить",
// "Повторить"), the zoom shows the grid larger, smaller or whole, and a
// drawing not saved is not closed without a question.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "input/puzzle_files.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace plometa::platform {
class DestroyWatch;
class PaletteBar;
}  // namespace plometa::platform

namespace plometa::drawwindow {

class DrawingBoard;

class DrawWindow : public QDialog {
    Q_OBJECT

public:
    explicit DrawWindow(QWidget* parent = nullptr);
    ~DrawWindow() override;

    // The check of "Проверить" on clues given directly instead of drawn: a
    // drawn picture is always a solution of its own clues, so only clues
    // from elsewhere can have none (the tests give such clues).
    void CheckClues(const PuzzleClues& clues);

    // The clues handed on by SaveRequested were written: the drawing as it
    // stands is no longer work to lose.
    void MarkSaved();
    // The drawing changed since it was last saved or handed on, and was not
    // discarded on purpose: the window is worth showing again as it is.
    bool HoldsUnsavedWork() const;

signals:
    void SolveRequested(const plometa::PuzzleClues& clues);  // "Решить": then the window closes itself
    // "Сохранить как...", and "Сохранить" in the question before closing;
    // whoever saves calls MarkSaved when the file is written.
    void SaveRequested(const plometa::PuzzleClues& clues);

public slots:
    // "Отмена", Esc and the close box.  With changes not saved it asks
    // first: "Сохранить" saves and closes once saved, "Не сохранять" closes,
    // "Отмена" stays.  During a check: stops it first, and goes on when it
    // has stopped.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PictureChanged();
    // A change of the zoom that keeps the spot of the drawing at this place
    // of the viewport where it is (under the mouse, or in the middle).
    void Zoom(QPoint inViewport, const std::function<void()>& change);
    void ZoomBy(int steps);
    QPoint ViewportCentre() const;
    // The size fields after an undo or redo changed the size.
    void ShowSize();
    // The palette bar as the drawing's palette stands (after an undo, say).
    void ShowPalette();
    // The bar's swatch as a colour of the drawing.
    PaletteColour ColourOfSwatch(int index) const;
    void UpdateButtons();
    // Answers are coloured: good news green, bad news red, the rest plain.
    enum class Tone { Plain, Good, Bad };
    void ShowStatus(const QString& text, Tone tone = Tone::Plain);
    void SetChecking(bool checking);

    DrawingBoard* board_;
    QScrollArea* scroll_;
    QSpinBox* rowCount_;
    QSpinBox* colCount_;
    platform::PaletteBar* palette_;
    QPushButton* clear_;
    QPushButton* undo_;
    QPushButton* redo_;
    QToolButton* zoomOut_;
    QToolButton* zoomIn_;
    QToolButton* whole_;
    QPushButton* check_;
    QPushButton* stop_;
    QPushButton* solve_;
    QPushButton* save_;
    QPushButton* cancel_;
    QLabel* status_;
    bool checking_ = false;
    bool stopRequested_ = false;
    bool closeAfterCheck_ = false;
    bool discarded_ = false;  // "Не сохранять" was the answer
    // Destroyed by another X client, the window would go on blocking the
    // main window, modal, with nothing on the screen: it is hidden instead
    // and lets go of its X window, to be shown anew with its drawing.
    std::unique_ptr<platform::DestroyWatch> destroyWatch_;
};

}  // namespace plometa::drawwindow
