// The page made from the command line: the puzzle read as the program opens
// it, the exact solver's solution when asked for, the page written.
#include "printing/export_command.h"

#include <QFileInfo>
#include <QString>
#include <charconv>
#include <cstdint>

#include "exact/colour_run.h"
#include "exact/exact_solver.h"
#include "exact/puzzle.h"
#include "input/puzzle_files.h"
#include "model/memory_window_system.h"
#include "model/model.h"
#include "printing/page.h"

namespace plometa::printing {

namespace {

// Printed under the grid when the solver finds more than one solution.
constexpr const char* SeveralSolutionsNote = "Решений несколько: показано одно.";

// Turns the caller's stop function into a solver listener: Poll ignores the progress and cells,
// and returns true only when a stop function is set and it returns true.
class StopListener : public exact::Listener {
public:
    explicit StopListener(const std::function<bool()>& stop) : stop_(stop) {}
    bool Poll(const exact::Progress&, const exact::CellView&) override { return stop_ && stop_(); }

private:
    // A reference to the caller's function, so the listener must not outlive it; here it lives
    // only inside Solve.
    const std::function<bool()>& stop_;
};

// The value of an option given as "--name VALUE" or "--name=VALUE".
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       const std::string& name) {
    // Expects HasOption to have matched: "--dpi 300" advances i past the value, "--dpi=300" gives
    // substr(6) = "300", and "--dpi" as the last argument gives nullopt.
    const std::string& arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size()) return std::nullopt;
        return args[++i];
    }
    return arg.substr(name.size() + 1);
}

bool HasOption(const std::string& arg, const std::string& name) {
    // Checks that the argument starts with "name=", so "--exporter" does not count as "--export".
    return arg == name || arg.rfind(name + "=", 0) == 0;
}

// The puzzle as the program opens it: a colour puzzle whole, any other
// through the model, as the reader installed it.
std::optional<PuzzleClues> ReadPuzzle(const std::string& path, std::vector<std::string>& errors) {
    // The readers' messages are collected in memory only while reading; the window system is
    // uninstalled again before anything else runs.
    MemoryWindowSystem ws;
    InstallWindowSystem(&ws);
    std::optional<PuzzleClues> colour;
    const bool read = ReadPuzzleFile(path, ReaderWording::StartUp, &colour);
    InstallWindowSystem(nullptr);
    if (!read) {
        for (const auto& m : ws.messages) errors.push_back(m.text);
        // A failed read always leaves at least one error message.
        if (ws.messages.empty()) errors.push_back("Не удалось прочитать файл " + path + ".");
        return std::nullopt;
    }
    // Only a colour puzzle fills colour; any other puzzle is read into the model and its clues are
    // taken back from there.
    if (colour) return colour;
    return ModelClues();
}

// The solution's cells for the page, or nullopt with the reason in errors.
std::optional<PageCells> Solve(const PuzzleClues& clues, const std::function<bool()>& stop,
                               std::vector<std::string>& errors) {
    const exact::Puzzle puzzle = exact::PuzzleFromClues(clues);
    StopListener listener(stop);
    PageCells page;
    exact::Answer answer = exact::Answer::Stopped;
    // A colour puzzle starts the solver from the full colour grid, a black-and-white one from a
    // grid of unknown cells.
    if (clues.IsColour()) {
        const exact::ColourResult result =
            exact::CompleteColour(puzzle, exact::FullColourGrid(puzzle), &listener);
        answer = result.answer;
        page.cells.assign(result.solution.begin(), result.solution.end());
    } else {
        const exact::Result result = exact::Complete(
            puzzle, exact::Grid(std::size_t(puzzle.CellCount()), exact::CellUnknown), &listener);
        answer = result.answer;
        page.cells.resize(std::size_t(puzzle.CellCount()));
        // The solution is addressed by column and row from 1; the page is row by row from 0, with
        // 1 for filled and 0 otherwise. For example, with 5 columns, row 2 column 3 lands at index
        // 13 and is read as solution(4, 3).
        for (int r = 0; r < clues.rows; ++r)
            for (int c = 0; c < clues.cols; ++c)
                page.cells[std::size_t(r * clues.cols + c)] = result.solution(c + 1, r + 1) == Filled ? 1 : 0;
    }
    switch (answer) {
        case exact::Answer::Unique:
            return page;
        case exact::Answer::Multiple:
            page.note = SeveralSolutionsNote;
            return page;
        case exact::Answer::None:
            errors.push_back("У головоломки нет решения: страница не сохранена.");
            return std::nullopt;
        case exact::Answer::Stopped:
            break;
    }
    // Reached for a stopped search and for any answer not handled above.
    errors.push_back("Поиск решения прерван: страница не сохранена.");
    return std::nullopt;
}

}  // namespace

bool WantsExport(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        // Arguments after "--" are file names, so "--export" there does not ask for an export.
        if (arg == "--") return false;
        if (HasOption(arg, "--export")) return true;
    }
    return false;
}

std::optional<ExportOptions> ParseExportArguments(const std::vector<std::string>& args, std::string& error) {
    ExportOptions options;
    bool output = false;
    bool puzzle = false;
    bool dpi = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--" every argument is taken as the puzzle file, even one starting with a dash.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && HasOption(arg, "--export")) {
            const auto value = OptionValue(args, i, "--export");
            // A missing or empty value fails, and so does a second --export; the repeat is
            // reported first.
            if (!value || value->empty() || output) {
                error = output ? "only one --export may be given" : "--export needs the page's file";
                return std::nullopt;
            }
            options.output = *value;
            output = true;
        } else if (!optionsEnded && arg == "--solution") {
            options.solution = true;
        } else if (!optionsEnded && HasOption(arg, "--dpi")) {
            const auto value = OptionValue(args, i, "--dpi");
            int n = 0;
            // from_chars must consume the whole value: "150dpi" stops at 'd' and fails, and so
            // does a second --dpi or a number outside MinDpi..MaxDpi.
            const char* end = value ? value->data() + value->size() : nullptr;
            if (!value || value->empty() || std::from_chars(value->data(), end, n).ptr != end || n < MinDpi ||
                n > MaxDpi || dpi) {
                error =
                    "--dpi takes one number from " + std::to_string(MinDpi) + " to " + std::to_string(MaxDpi);
                return std::nullopt;
            }
            options.dpi = n;
            dpi = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (puzzle) {
            error = "only one puzzle file may be given";
            return std::nullopt;
        } else {
            options.puzzle = arg;
            puzzle = true;
        }
    }
    // Without --export the other options have nothing to go with.
    if (!output) {
        error = "--solution and --dpi go with --export";
        return std::nullopt;
    }
    if (!puzzle) {
        error = "--export needs a puzzle file";
        return std::nullopt;
    }
    // Checked here as well as in ExportPage, so a wrong name is a usage error before any puzzle is
    // read.
    const QString suffix = QFileInfo(QString::fromStdString(options.output)).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("png") && suffix != QLatin1String("svg")) {
        error = "the page's file must end in .pdf, .png or .svg";
        return std::nullopt;
    }
    // Only a --dpi that was actually given is rejected here; the default 150 is not checked.
    if (dpi && suffix != QLatin1String("png")) {
        error = "--dpi goes with a .png page only";
        return std::nullopt;
    }
    return options;
}

// Reads the puzzle, fills in a title, solves if asked and writes the page, stopping with 1 at the
// first failure and its reason added to errors.
int RunExport(const ExportOptions& options, const std::function<bool()>& stop,
              std::vector<std::string>& errors) {
    std::optional<PuzzleClues> clues = ReadPuzzle(options.puzzle, errors);
    if (!clues) return 1;
    // A puzzle with no title gets its file's name, for example "cats.txt".
    if (clues->info.title.empty())
        clues->info.title = QFileInfo(QString::fromStdString(options.puzzle)).fileName().toStdString();
    // Left empty when no solution is asked for, which the page draws as a blank grid.
    PageCells cells;
    if (options.solution) {
        std::optional<PageCells> solved = Solve(*clues, stop, errors);
        if (!solved) return 1;
        cells = std::move(*solved);
    }
    if (const auto failure = ExportPage(*clues, cells, QString::fromStdString(options.output), options.dpi)) {
        errors.push_back(failure->toStdString());
        return 1;
    }
    return 0;
}

}  // namespace plometa::printing
