// "Досчитать перебором" (F9): finishes the puzzle from the picture as it
// stands, the cells of earlier runs and the user's own marks alike, with the
// exact solver, and shows whether the clues allow one solution, more than
// one, or none.
#pragma once

#include <QLabel>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "exact/exact_solver.h"

namespace plometa::mainwindow {

class MainWindow;

// Adds the menu item CompleteBySearch with F9 to "Параметры решения" after
// "Прервать работу", and keeps its enabled state current: enabled exactly
// while no run is going on and the puzzle is not solved.
void AddCompleteCommand(MainWindow& window);

// The command.  While it works it is a run for the rest of the program: the
// load item and ClearPicture are disabled (so marking, loading and Start are
// refused), "Прервать работу" and F12 stop it, the statistics panel shows the
// line examined and the cell counts, and the picture follows the search.
// Endings:
// - one solution: the picture completed, the solved ending of a run;
// - several: the first one found, the solved ending too (the picture agrees
//   with every clue), and a message that it is one of several;
// - none: the picture exactly as before, and a message that its cells
//   contradict the clues;
// - stopped (F12, closing the program): the picture exactly as before.
// At every ending the line caption Label4 reads "?" (no line is examined).
// Refused without a word while a run is going on or the puzzle is solved.
void CompleteBySearch_Click();

// What the command hands the exact solver to keep the window alive while it
// works (tests ask it as the solver does): at most every 10 ms the panel
// shows the line examined in Label4 ("Строка 3"), or while the search
// learns from its conflicts LearningCaption(conflicts), or while it
// guesses cells by their likelihood GuessingCaption(cells) (Label4 then
// stretched to the left as far as its title's text, so that the longer
// text shows whole), and the decided cells in Label16 and Label18; events
// go through, the picture follows every 50 ms, and a stop request ends the
// search.  Label4 is back in its place when the listener is destroyed.
std::unique_ptr<exact::Listener> NewSearchWatch();

// Label4 stretched while it shows the longer captions of the search, and
// back in its place (the text left to its owner) when narrowed or destroyed.
class LineCaptionPlace {
public:
    LineCaptionPlace() = default;
    ~LineCaptionPlace() { Narrow(); }
    LineCaptionPlace(const LineCaptionPlace&) = delete;
    LineCaptionPlace& operator=(const LineCaptionPlace&) = delete;

    void Widen();
    void Narrow();

private:
    static QLabel* Label4();

    std::optional<QRect> designPlace_;
    Qt::Alignment designAlignment_;
};

// The line caption Label4 while a search works, as the command shows it:
// the line examined ("Строка 3"), LearningCaption or GuessingCaption.
void ShowSearchLine(const exact::Progress& progress, LineCaptionPlace& place);

// "Поиск с запоминанием: N конфликтов", the word in agreement with N
// (1 конфликт, 2 конфликта, 5 конфликтов).
std::string LearningCaption(std::int64_t conflicts);
// "Поиск по вероятностям: N клеток", in agreement in the same way.
std::string GuessingCaption(std::int64_t cells);

}  // namespace plometa::mainwindow
