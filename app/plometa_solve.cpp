// plometa-solve: the headless solver.  Loads the built-in puzzle or a
// puzzle file (CWD, .non, XML, .nin), runs the same engine as the windowed
// program, and prints what the run did: its outcome, the passes, the progress
// checks, every message box the windows would have shown, and the grid.
//
//   plometa-solve [--initial-rules | --complete] [--trace] [FILE]
//   plometa-solve --explain [FILE]
//   plometa-solve --grade [FILE]
//   plometa-solve --to-cwd | --to-non | --to-xml [FILE]
//   plometa-solve --list FILE
//
// A file may hold many puzzles (an XML puzzleset, a .nonpack, a .nonpack.gz):
// --list prints them, a line each (app/puzzle_choice.h), and --index N, with
// any of the forms above, takes the N-th (from 1) instead of the first; a
// number beyond the file's puzzles: exit 2, the reason on standard error.
//
//   plometa-solve --batch [--complete | --grade] [--limit SECONDS] [--jobs N] FILE...
//
// --batch solves every puzzle of every file on worker threads, a line a
// puzzle (batch/batch.h, docs/batch.md).
//
// --to-cwd, --to-non and --to-xml print the puzzle in that format instead of
// solving it: exit status 0, or 2 with the reader's message on standard
// error.  A colour puzzle converts to .non and XML; CWD, black and white
// only, refuses it (exit 2, the reason on standard error).
//
// Exit status: 0 solved; 1 any other ending (and --initial-rules); 2 a read
// error or unusable arguments.  Ctrl+C (or SIGTERM) ends the command at once
// while it reads the puzzle file; during the run it stops the run at its next
// event point, as the stop command of the windowed program does.
//
// With --complete the exact solver goes on from the grid the run left, and
// prints its answer and its guesses after the messages; the grid is then its
// first solution (unique or multiple) or the run's grid (none or stopped).
// Exit status: 0 unique or multiple, 1 none or stopped, 2 a read error or
// unusable arguments (--complete with --initial-rules among them).  Ctrl+C
// stops the exact solver too.
//
// A colour puzzle (from a .non or XML file) never enters the model, whose run
// is black and white: without options it gets the colour run instead
// (exact/colour_run.h), colour line logic pass after pass, printed as the
// run is (outcome, passes, calls, messages) with a palette before the grid,
// whose cells are the colours' letters, x the background, . open.  With
// --complete the exact solver goes on from the grid that run left, as for
// black and white (its answer and guesses after the messages, then the
// palette and its first solution; the same exit statuses).  --explain and
// --grade take it as they take black and white (below), the steps naming
// the colours by their letters and --explain printing the palette before
// the grid.  --initial-rules and --trace refuse it for now (exit 2, the
// reason on standard error).
//
// --explain and --grade make no run: from the empty grid they take the next
// step of the explanation (exact/explain.h) until the grid is solved or no
// rule applies.  --explain prints every step on a line of its own and then
// the grid (exit 0 when the steps solve the puzzle, 1 otherwise); --grade
// prints one line: the hardest kind of step needed, the steps of each kind
// and the exact solver's answer from the empty grid (exit 0 when the exact
// solver finds a solution, 1 otherwise).  Ctrl+C stops both.

#include <charconv>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "exact/colour_explain.h"
#include "exact/colour_run.h"
#include "exact/exact_solver.h"
#include "exact/explain.h"
#include "input/builtin_puzzle.h"
#include "input/cwd_reader.h"
#include "input/puzzle_files.h"
#include "model/memory_window_system.h"
#include "model/model.h"
#include "puzzle_choice.h"
#include "solver/solver.h"

namespace {

using namespace plometa;

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

// The window system of the command line: the events it processes are the
// interrupt signals, which ask the run to stop.
class CommandLineWindowSystem : public MemoryWindowSystem {
public:
    void ProcessEvents() override {
        if (interrupted != 0) Model.StopRequested = True;
    }
    std::string TimeOfDay() override {
        // The statistics ask for the time at every line: format it once a second.
        const std::time_t now = std::time(nullptr);
        if (now != formattedAt_) {
            std::tm local{};
            char text[64];
            formatted_ =
                localtime_r(&now, &local) != nullptr && std::strftime(text, sizeof text, "%X", &local) != 0
                    ? text
                    : "?";
            formattedAt_ = now;
        }
        return formatted_;
    }

private:
    std::time_t formattedAt_ = -1;
    std::string formatted_;
};

// Remembers every line handed to the line solver, with its cells as the
// solver left them.
class TraceRecorder : public RunObserver {
public:
    void LineSolved(Sweep sweep, int line) override {
        std::string text = sweep == Sweep::Rows ? "row " : "column ";
        text += std::to_string(line);
        text += ": ";
        const int length = sweep == Sweep::Rows ? Model.ColCount : Model.RowCount;
        for (int p = 1; p <= length; ++p) {
            text += CellChar(sweep == Sweep::Rows ? Model.Cells(p, line) : Model.Cells(line, p));
        }
        lines.push_back(std::move(text));
    }
    static char CellChar(i16 cell) { return cell == Filled ? '#' : cell == Crossed ? 'x' : '.'; }

    std::vector<std::string> lines;
};

// What --to-cwd, --to-non and --to-xml ask for.
enum class Conversion { None, Cwd, Non, Xml };

struct Options {
    Conversion conversion = Conversion::None;
    bool initialRules = false;
    bool trace = false;
    bool complete = false;
    bool explain = false;
    bool grade = false;
    bool list = false;
    std::optional<int> index;  // from 1
    std::optional<std::string> file;
};

constexpr const char* Usage =
    "usage: plometa-solve [--initial-rules | --complete] [--trace] [FILE]\n"
    "       plometa-solve --explain | --grade [FILE]\n"
    "       plometa-solve --to-cwd | --to-non | --to-xml [FILE]\n"
    "       plometa-solve --list FILE\n"
    "       plometa-solve --batch [--complete | --grade] [--limit SECONDS] [--jobs N] FILE...\n"
    "       (--index N with any form but --list and --batch: the N-th puzzle of a collection)\n";

// The number after --index: a whole number from 1.
bool ParseIndex(std::string_view text, std::optional<int>& index) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 1) {
        std::fprintf(stderr, "plometa-solve: --index takes a puzzle's number, from 1\n");
        return false;
    }
    index = value;
    return true;
}

std::optional<Options> ParseArguments(int argc, char** argv, bool& help) {
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--initial-rules") {
            options.initialRules = true;
        } else if (!optionsEnded && arg == "--trace") {
            options.trace = true;
        } else if (!optionsEnded && arg == "--complete") {
            options.complete = true;
        } else if (!optionsEnded && arg == "--explain") {
            options.explain = true;
        } else if (!optionsEnded && arg == "--grade") {
            options.grade = true;
        } else if (!optionsEnded && (arg == "--to-cwd" || arg == "--to-non" || arg == "--to-xml")) {
            if (options.conversion != Conversion::None) {
                std::fprintf(stderr,
                             "plometa-solve: only one of --to-cwd, --to-non and --to-xml may be given\n");
                return std::nullopt;
            }
            options.conversion = arg == "--to-cwd"   ? Conversion::Cwd
                                 : arg == "--to-non" ? Conversion::Non
                                                     : Conversion::Xml;
        } else if (!optionsEnded && arg == "--list") {
            options.list = true;
        } else if (!optionsEnded && arg == "--index") {
            if (!ParseIndex(i + 1 < argc ? argv[i + 1] : "", options.index)) return std::nullopt;
            ++i;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            help = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "plometa-solve: unknown option %s\n", argv[i]);
            return std::nullopt;
        } else if (options.file) {
            std::fprintf(stderr, "plometa-solve: only one puzzle file may be given\n");
            return std::nullopt;
        } else {
            options.file = std::string(arg);
        }
    }
    if (options.list && (options.index || options.conversion != Conversion::None || options.initialRules ||
                         options.trace || options.complete || options.explain || options.grade)) {
        std::fprintf(stderr, "plometa-solve: --list takes no other option\n");
        return std::nullopt;
    }
    if ((options.list || options.index) && !options.file) {
        std::fprintf(stderr, "plometa-solve: --list and --index need a puzzle file\n");
        return std::nullopt;
    }
    if (options.conversion != Conversion::None &&
        (options.initialRules || options.trace || options.complete || options.explain || options.grade)) {
        std::fprintf(stderr, "plometa-solve: --to-cwd, --to-non and --to-xml take no other option\n");
        return std::nullopt;
    }
    if (options.initialRules && options.complete) {
        std::fprintf(stderr,
                     "plometa-solve: --complete goes on from a whole run, not from --initial-rules\n");
        return std::nullopt;
    }
    if ((options.explain || options.grade) &&
        (options.explain + options.grade + options.initialRules + options.complete + options.trace > 1)) {
        std::fprintf(stderr,
                     "plometa-solve: --explain and --grade make no run and go with no other option\n");
        return std::nullopt;
    }
    return options;
}

void PrintMessages(const MemoryWindowSystem& ws) {
    std::printf("messages\n");
    for (const auto& m : ws.messages) std::printf("%s | %s\n", m.title.c_str(), m.text.c_str());
}

void PrintGrid(const GridTable& cells) {
    std::printf("grid\n");
    std::string row;
    for (int r = 1; r <= Model.RowCount; ++r) {
        row.clear();
        for (int c = 1; c <= Model.ColCount; ++c) row += TraceRecorder::CellChar(cells(c, r));
        std::printf("%s\n", row.c_str());
    }
}

// The exact solver's stop check: the interrupt signals.
class InterruptListener : public exact::Listener {
public:
    bool Poll(const exact::Progress&, const exact::CellView&) override { return interrupted != 0; }
};

std::string OutcomeText(const RunReport& report) {
    switch (report.ending) {
        case RunEnding::Solved:
            return "solved";
        case RunEnding::NoMoves:
            return "no-moves";
        case RunEnding::Failed:
            return (report.sweep == Sweep::Rows ? "error row " : "error column ") +
                   std::to_string(report.line);
        case RunEnding::Stopped:
        case RunEnding::Refused:
            break;
    }
    return "stopped";
}

// The letters of the colours in the palette and the grid, in the palette's
// order: a to z without x, which is the background, then A to G.
constexpr std::string_view ColourLetters = "abcdefghijklmnopqrstuvwyzABCDEFG";
static_assert(ColourLetters.size() == exact::MaxColours);

// The colour run's stop check: the interrupt signals.
class ColourInterruptListener : public exact::ColourRunListener {
public:
    bool BeforeLine(const exact::ColourRunStats&, const exact::ColourGrid&) override {
        return interrupted != 0;
    }
};

// A colour grid as the palette and the grid: each cell its colour's letter,
// x the background, . where several colours are still open.
void PrintColourGrid(const PuzzleClues& clues, const exact::Puzzle& puzzle,
                     const std::function<exact::ColourSet(int cell)>& cellAt) {
    std::printf("palette\n");
    for (std::size_t i = 0; i < clues.palette.size(); ++i) {
        const PaletteColour& colour = clues.palette[i];
        std::printf("%c #%06x %s\n", ColourLetters[i], static_cast<unsigned>(colour.rgb & 0xffffffu),
                    colour.name.c_str());
    }
    std::printf("grid\n");
    std::string text;
    for (int r = 0; r < puzzle.rows; ++r) {
        text.clear();
        for (int c = 0; c < puzzle.cols; ++c) {
            const exact::ColourSet set = cellAt(r * puzzle.cols + c);
            const int colour = exact::ColourOf(set);
            text += !exact::Decided(set) ? '.' : colour == 0 ? 'x' : ColourLetters[std::size_t(colour - 1)];
        }
        std::printf("%s\n", text.c_str());
    }
}

// The colour run, printed as the black-and-white run is; the endings are
// worded as that run words them, with the same message boxes.  With
// --complete the exact solver goes on from the grid the run left, as for
// black and white: its answer and guesses after the messages, then its first
// solution (or the run's grid when it finds none).
int RunColourPuzzle(const PuzzleClues& clues, bool complete) {
    const exact::Puzzle puzzle = exact::PuzzleFromClues(clues);
    exact::ColourGrid cells = exact::FullColourGrid(puzzle);
    ColourInterruptListener listener;
    const exact::ColourRunReport report = exact::RunColourLines(puzzle, cells, &listener);

    std::string outcome = "stopped", message;
    const int line = report.stats.line;
    switch (report.ending) {
        case exact::ColourRunEnding::Solved:
            outcome = "solved";
            break;
        case exact::ColourRunEnding::NoMoves:
            outcome = "no-moves";
            message = "Информация | Отсутствие ходов...";
            break;
        case exact::ColourRunEnding::Contradiction: {
            const bool row = puzzle.IsRow(line);
            const std::string number = std::to_string(row ? line + 1 : line - puzzle.rows + 1);
            outcome = (row ? "error row " : "error column ") + number;
            message =
                (row ? "Ошибка | Ошибка при решении в строке " : "Ошибка | Ошибка при решении в столбце ") +
                number + ". Работа программы будет прервана.";
            break;
        }
        case exact::ColourRunEnding::Stopped:
            break;
    }
    std::printf("%s\npasses %d\ncalls %lld\nmessages\n", outcome.c_str(), report.stats.passes,
                static_cast<long long>(report.stats.checks));
    if (!message.empty()) std::printf("%s\n", message.c_str());
    const auto runCell = [&](int cell) { return cells[std::size_t(cell)]; };
    if (!complete) {
        PrintColourGrid(clues, puzzle, runCell);
        return report.ending == exact::ColourRunEnding::Solved ? 0 : 1;
    }

    InterruptListener exactListener;
    const exact::ColourResult result = exact::CompleteColour(puzzle, cells, &exactListener);
    const bool found = result.answer == exact::Answer::Unique || result.answer == exact::Answer::Multiple;
    std::printf("complete %s\nguesses %lld\n", exact::AnswerText(result.answer),
                static_cast<long long>(result.guesses));
    if (found) {
        PrintColourGrid(clues, puzzle,
                        [&](int cell) { return exact::ColourBit(result.solution[std::size_t(cell)]); });
    } else {
        PrintColourGrid(clues, puzzle, runCell);
    }
    return found ? 0 : 1;
}

// A walk's steps, one a line, and the contradiction it ended on; the exit
// status of --explain: 0 when the steps decided every cell.
template <class Walk, class LineOf>
int PrintSteps(const Walk& walk, LineOf lineOf) {
    for (const auto& step : walk.steps) std::printf("%s\n", lineOf(step).c_str());
    if (walk.last.kind == exact::Step::Kind::Contradiction) std::printf("%s\n", lineOf(walk.last).c_str());
    return walk.last.complete ? 0 : 1;
}

int PrintExplanation() {
    InterruptListener listener;
    const exact::Walk walk = exact::WalkFromEmpty(Model, &listener);
    const int status = PrintSteps(walk, exact::StepLine);
    PrintGrid(walk.cells);
    return status;
}

// The grade line; the exit status of --grade: 0 when the exact solver found a solution.
int PrintGradeLine(const exact::Grade& grade) {
    std::printf("%s\n", exact::GradeLine(grade).c_str());
    return grade.answer == exact::Answer::Unique || grade.answer == exact::Answer::Multiple ? 0 : 1;
}

int PrintGrade() {
    InterruptListener listener;
    return PrintGradeLine(exact::GradePuzzle(Model, &listener));
}

// --explain and --grade of a colour puzzle: the steps named by the colours'
// letters, then the palette and the grid; or the grade line.
int ExplainColourPuzzle(const PuzzleClues& clues, bool explain) {
    const exact::Puzzle puzzle = exact::PuzzleFromClues(clues);
    InterruptListener listener;
    if (!explain) return PrintGradeLine(exact::GradeColourPuzzle(puzzle, &listener));
    const exact::ColourWalk walk = exact::WalkColourFromEmpty(puzzle, &listener);
    const int status = PrintSteps(
        walk, [](const exact::ColourStep& step) { return exact::ColourStepLine(step, ColourLetters); });
    PrintColourGrid(clues, puzzle, [&](int cell) { return walk.cells[std::size_t(cell)]; });
    return status;
}

// The puzzle a conversion prints: the file's own description, read without
// the model for a colour puzzle (which never enters it), or what the model
// holds after the file's reading as every other form reads it.  Nothing
// when the file is refused: the messages are on standard error.
std::optional<PuzzleClues> ConversionClues(const Options& options, const MemoryWindowSystem& ws) {
    if (!options.file) {
        LoadBuiltInPuzzle();
        return ModelClues();
    }
    std::optional<PuzzleClues> colour;
    const Choice choice = ReadChosenPuzzle(*options.file, options.index, &colour);
    if (choice == Choice::OutOfRange) return std::nullopt;
    if (choice == Choice::Failed) {
        for (const auto& m : ws.messages) std::fprintf(stderr, "plometa-solve: %s\n", m.text.c_str());
        return std::nullopt;
    }
    if (colour) return colour;
    PuzzleClues clues = ModelClues();
    clues.marks = LoadedPuzzleMarks;
    return clues;
}

// --to-cwd, --to-non, --to-xml: the puzzle printed in the other format.
int Convert(const Options& options, const MemoryWindowSystem& ws) {
    const std::optional<PuzzleClues> clues = ConversionClues(options, ws);
    if (!clues) return 2;
    if (clues->IsColour() && options.conversion == Conversion::Cwd) {
        std::fprintf(stderr, "plometa-solve: %s\n", CwdColourMessage);
        return 2;
    }
    const std::string text = options.conversion == Conversion::Cwd   ? WriteCwd(*clues)
                             : options.conversion == Conversion::Non ? WriteNon(*clues)
                                                                     : WriteXml(*clues);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "plometa-solve: the puzzle could not be written\n");
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Many puzzles on worker threads: a command of its own (batch/batch.h).
    if (batch::IsBatchCommand(argc, argv)) return batch::RunBatch(argc, argv);
    bool help = false;
    const std::optional<Options> options = ParseArguments(argc, argv, help);
    if (help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (!options) {
        std::fputs(Usage, stderr);
        return 2;
    }

    CommandLineWindowSystem ws;
    InstallWindowSystem(&ws);

    // As at the windowed program's start: no run active.
    Model.StopRequested = True;
    Model.IdlePasses = 0;
    if (options->list) {
        const int status = PrintPuzzleList(*options->file);
        InstallWindowSystem(nullptr);
        return status;
    }
    if (options->conversion != Conversion::None) {
        const int status = Convert(*options, ws);
        InstallWindowSystem(nullptr);
        return status;
    }
    std::optional<PuzzleClues> colour;
    if (options->file) {
        const Choice choice = ReadChosenPuzzle(*options->file, options->index, &colour);
        if (choice == Choice::OutOfRange) return 2;
        if (choice == Choice::Failed) {
            std::printf("read-error\npasses 0\ncalls 0\n");
            PrintMessages(ws);
            return 2;
        }
    } else {
        LoadBuiltInPuzzle();
    }
    if (colour && (options->initialRules || options->trace)) {
        std::fprintf(
            stderr,
            "plometa-solve: a colour puzzle has the plain run, --complete, --explain and --grade only: "
            "--initial-rules and --trace do not take it yet\n");
        InstallWindowSystem(nullptr);
        return 2;
    }
    // Until here the signals keep their default action, which ends the
    // command at once, also inside a read that waits.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);

    if (colour) {
        const int status = options->explain || options->grade ? ExplainColourPuzzle(*colour, options->explain)
                                                              : RunColourPuzzle(*colour, options->complete);
        InstallWindowSystem(nullptr);
        return status;
    }

    if (options->explain || options->grade) {
        const int status = options->explain ? PrintExplanation() : PrintGrade();
        InstallWindowSystem(nullptr);
        return status;
    }

    if (options->initialRules) {
        FillOverlaps();
        FillExactLines();
        FillFromEdges();
        std::printf("initial-rules\npasses 0\ncalls 0\n");
        PrintMessages(ws);
        PrintGrid(Model.Cells);
        return 1;
    }

    TraceRecorder trace;
    if (options->trace) InstallRunObserver(&trace);
    const RunReport report = StartSolving();
    InstallRunObserver(nullptr);

    std::printf("%s\npasses %d\ncalls %lld\n", OutcomeText(report).c_str(), static_cast<int>(Model.PassCount),
                static_cast<long long>(report.progressChecks));
    for (const auto& line : trace.lines) std::printf("%s\n", line.c_str());
    PrintMessages(ws);
    if (!options->complete) {
        PrintGrid(Model.Cells);
        InstallWindowSystem(nullptr);
        return report.ending == RunEnding::Solved ? 0 : 1;
    }

    InterruptListener listener;
    const exact::Result result = exact::Complete(Model, &listener);
    const bool found = result.answer == exact::Answer::Unique || result.answer == exact::Answer::Multiple;
    std::printf("complete %s\nguesses %lld\n", exact::AnswerText(result.answer),
                static_cast<long long>(result.guesses));
    PrintGrid(found ? result.solution : Model.Cells);
    InstallWindowSystem(nullptr);
    return found ? 0 : 1;
}
