// "Нарисовать кроссворд...": a window where a puzzle is drawn as a picture.
// The size is chosen (5..100 rows and columns), cells are painted with the
// mouse, and the clues are computed as the picture grows and shown at the
// grid's edges.  "Проверить" asks the exact solver whether the clues have one
// solution, several (the cells where another solution differs are marked) or
// none.  "Решить" and "Сохранить как..." hand the clues to the main window,
// which installs or saves them; the window itself never touches the model.
#pragma once

#include <QDialog>

#include "input/puzzle_files.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace plometa::drawwindow {

class DrawingBoard;

class DrawWindow : public QDialog {
    Q_OBJECT

public:
    explicit DrawWindow(QWidget* parent = nullptr);

    // The check of "Проверить" on clues given directly instead of drawn: a
    // drawn picture is always a solution of its own clues, so only clues
    // from elsewhere can have none (the tests give such clues).
    void CheckClues(const PuzzleClues& clues);

signals:
    void SolveRequested(const plometa::PuzzleClues& clues);  // "Решить": then the window closes itself
    void SaveRequested(const plometa::PuzzleClues& clues);   // "Сохранить как..."

public slots:
    // "Отмена", Esc and the close box: closes without a word.  During a
    // check: stops it first, and closes when it has stopped.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PictureChanged();
    void UpdateButtons();
    // Answers are coloured: good news green, bad news red, the rest plain.
    enum class Tone { Plain, Good, Bad };
    void ShowStatus(const QString& text, Tone tone = Tone::Plain);
    void SetChecking(bool checking);

    DrawingBoard* board_;
    QScrollArea* scroll_;
    QSpinBox* rowCount_;
    QSpinBox* colCount_;
    QPushButton* clear_;
    QPushButton* check_;
    QPushButton* stop_;
    QPushButton* solve_;
    QPushButton* save_;
    QPushButton* cancel_;
    QLabel* status_;
    bool checking_ = false;
    bool stopRequested_ = false;
    bool closeAfterCheck_ = false;
};

}  // namespace plometa::drawwindow
