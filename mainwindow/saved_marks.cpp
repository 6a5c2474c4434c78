#include "mainwindow/saved_marks.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

#include "mainwindow/main_window.h"
#include "mainwindow/qt_window_system.h"
#include "model/model.h"
#include "model/window_system.h"
#include "picture/completion.h"
#include "picture/marks_offer.h"
#include "picture/outlines.h"
#include "picture/undo_history.h"

namespace plometa::mainwindow {
namespace {

QString folder;

// The first line of every file of marks, then "puzzle KEY", "saved TIME"
// (UTC, ISO 8601), "size COLUMNS ROWS" and a line per row.
constexpr const char* Magic = "Plometa marks 1";
// A 100 x 100 picture takes about 10 KB.
constexpr qint64 MaxFileSize = 64 * 1024;
const QString Extension = QStringLiteral(".marks");

QString PathOf(const QString& where, const QString& key) { return QDir(where).filePath(key + Extension); }

bool IsMarksFileName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}\\.marks$"));
    return pattern.match(name).hasMatch();
}

char MarkOf(i16 cell) { return cell == Filled ? '#' : cell == Crossed ? 'x' : '.'; }
i16 CellOf(char mark) { return mark == '#' ? Filled : mark == 'x' ? Crossed : Unknown; }

// Rows of the right number and length, of marks only.
bool Fits(const MarkRows& rows, int rowCount, int columnCount) {
    if (rows.size() != static_cast<std::size_t>(rowCount)) return false;
    return std::all_of(rows.begin(), rows.end(), [columnCount](const std::string& row) {
        return row.size() == static_cast<std::size_t>(columnCount) &&
               row.find_first_not_of("#x.") == std::string::npos;
    });
}

bool NothingDecided(const MarkRows& rows) {
    return std::all_of(rows.begin(), rows.end(), [](const std::string& row) {
        return row.find_first_not_of('.') == std::string::npos;
    });
}

}  // namespace

MarkRows PictureRows() {
    MarkRows rows;
    for (int r = 1; r <= Model.RowCount; ++r) {
        std::string row;
        for (int c = 1; c <= Model.ColCount; ++c) row += MarkOf(Model.Cells(c, r));
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

QString CurrentKey() { return MarksKey(ModelClues()); }

// The marks the file of the puzzle just installed holds.
const MarkRows& FileMarks() { return LoadedPuzzleMarks; }

QString SavedText(const QDateTime& saved) {
    return QStringLiteral("Сохранённые отметки от ") +
           saved.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

const QString InFileText = QStringLiteral("В файле сохранены отметки");

class Keeper;
Keeper* TheKeeper();

// The marks of the window's puzzle: what waits to be written, and the offer
// made on a load.
class Keeper final : public QObject {
public:
    explicit Keeper(MainWindow& window) : QObject(&window) {
        timer_.setSingleShot(true);
        timer_.setInterval(SaveDelayMs);
        connect(&timer_, &QTimer::timeout, this, [this] { Flush(); });
    }
    ~Keeper() override {
        Flush();
        picture::WithdrawMarksOffer();
    }
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    // The cells were changed by hand (or by a restore, an undo, a redo).
    void HandChanged() {
        if (RunInProgress() || Model.RowCount <= 0) return;
        const QString key = CurrentKey();
        if (PuzzleSolved()) {
            Forget(key);
            return;
        }
        MarkRows rows = PictureRows();
        // A picture with nothing decided is not kept; what was kept before
        // stays (an undo back to nothing loses no earlier session's work).
        if (NothingDecided(rows)) {
            if (pending_ && pending_->key == key) pending_.reset();
            return;
        }
        if (key == offeredKey_) worked_ = true;
        pending_ = Pending{key, std::move(rows)};
        if (!timer_.isActive()) timer_.start();
    }

    // Label20 or the run state changed: a solved puzzle's marks go.
    void RunFactsChanged() {
        if (!PuzzleSolved()) {
            forgotSolved_ = false;
            return;
        }
        if (forgotSolved_) return;
        forgotSolved_ = true;
        picture::WithdrawMarksOffer();
        Forget(CurrentKey());
    }

    void Offer(const QString& path) {
        Flush();
        picture::WithdrawMarksOffer();
        offeredKey_.clear();
        worked_ = false;
        forgotSolved_ = false;
        if (Model.RowCount <= 0 || Model.ColCount <= 0 || PuzzleSolved()) return;
        const QString key = CurrentKey();
        const std::optional<KeptMarks> kept =
            folder.isEmpty() ? std::nullopt : ReadKeptMarks(folder, key, Model.RowCount, Model.ColCount);
        const MarkRows& inFile = FileMarks();
        MarkRows rows;
        QString text;
        if (Fits(inFile, Model.RowCount, Model.ColCount) && !NothingDecided(inFile)) {
            // The marks kept here win only when they differ and were saved
            // after the file was last written: the person's later work.
            const QDateTime written = path.isEmpty() ? QDateTime() : QFileInfo(path).lastModified();
            const bool keptLater = kept && kept->rows != inFile && written.isValid() && kept->saved > written;
            if (!keptLater) {
                rows = inFile;
                text = InFileText;
            }
        }
        if (rows.empty()) {
            if (!kept) return;
            rows = kept->rows;
            text = SavedText(kept->saved);
        }
        offeredKey_ = key;
        picture::OfferMarks(
            text, [rows = std::move(rows), key] { Restore(key, rows); }, [key] { ForgetOffered(key); });
    }

    // Writes what waits to be written.
    void Flush() {
        timer_.stop();
        if (!pending_) return;
        const Pending pending = std::move(*pending_);
        pending_.reset();
        if (!folder.isEmpty())
            WriteKeptMarks(folder, pending.key, pending.rows, QDateTime::currentDateTimeUtc());
    }

private:
    struct Pending {
        QString key;
        MarkRows rows;
    };

    // "Восстановить": the marks replace the picture, as one step to undo.
    static void Restore(const QString& key, const MarkRows& rows) {
        MainWindow* form1 = Form1();
        if (form1 == nullptr || form1->Ending() || RunInProgress() || !MarkingAllowed() ||
            !Fits(rows, Model.RowCount, Model.ColCount) || key != CurrentKey()) {
            Ui().Beep();
            return;
        }
        picture::WithdrawMarksOffer();
        picture::ClearOutlines();
        const GridTable before = Model.Cells;
        for (int r = 1; r <= Model.RowCount; ++r) {
            for (int c = 1; c <= Model.ColCount; ++c) {
                Model.Cells(c, r) =
                    CellOf(rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
            }
        }
        Ui().DrawPicture();
        picture::ProverkaNaEnd();
        picture::MarkHistory().Record(before, Model.Cells, Model.ColCount, Model.RowCount);
        picture::HistoryChanged();
    }

    // "Забыть": the marks kept for the puzzle go, unless the person has
    // worked on it since the offer (the file holds that work by now).
    static void ForgetOffered(const QString& key) {
        picture::WithdrawMarksOffer();
        Keeper* keeper = TheKeeper();
        if (keeper == nullptr || keeper->worked_ || key != keeper->offeredKey_) return;
        keeper->Forget(key);
    }

    void Forget(const QString& key) {
        if (pending_ && pending_->key == key) pending_.reset();
        if (!folder.isEmpty()) ForgetKeptMarks(folder, key);
    }

    QTimer timer_;
    std::optional<Pending> pending_;
    QString offeredKey_;   // the puzzle of the last offer
    bool worked_ = false;  // changed by hand since that offer
    bool forgotSolved_ = false;
};

// The keeper of the main window built last (it goes with the window).
QPointer<Keeper> keeper;

Keeper* TheKeeper() { return keeper.data(); }

}  // namespace

QString DefaultMarksFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("marks"));
}

void SetMarksFolder(const QString& where) { folder = where; }
QString MarksFolder() { return folder; }

QString MarksKey(const PuzzleClues& clues) {
    QByteArray text = QByteArray::number(clues.rows) + ' ' + QByteArray::number(clues.cols) + '\n';
    for (const auto* lines : {&clues.rowClues, &clues.colClues}) {
        for (const std::vector<int>& line : *lines) {
            for (const int clue : line) text += QByteArray::number(clue) + ' ';
            text += '\n';
        }
        text += "-\n";
    }
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

std::optional<KeptMarks> ReadKeptMarks(const QString& where, const QString& key, int rows, int columns) {
    const QString path = PathOf(where, key);
    // A regular file only: a FIFO put there would block the read.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxFileSize) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.read(MaxFileSize + 1);
    if (data.size() > MaxFileSize || !data.endsWith('\n')) return std::nullopt;
    const QList<QByteArray> lines = data.chopped(1).split('\n');
    if (lines.size() != 4 + rows || lines[0] != Magic || lines[1] != "puzzle " + key.toLatin1() ||
        !lines[2].startsWith("saved ") ||
        lines[3] != "size " + QByteArray::number(columns) + ' ' + QByteArray::number(rows)) {
        return std::nullopt;
    }
    KeptMarks kept;
    kept.saved = QDateTime::fromString(QString::fromLatin1(lines[2].mid(6)), Qt::ISODate);
    if (!kept.saved.isValid()) return std::nullopt;
    for (int r = 0; r < rows; ++r) kept.rows.push_back(lines[4 + r].toStdString());
    if (!Fits(kept.rows, rows, columns) || NothingDecided(kept.rows)) return std::nullopt;
    return kept;
}

bool WriteKeptMarks(const QString& where, const QString& key, const MarkRows& rows, const QDateTime& saved) {
    if (!QDir().mkpath(where)) return false;
    QByteArray text = QByteArray(Magic) + '\n';
    text += "puzzle " + key.toLatin1() + '\n';
    text += "saved " + saved.toUTC().toString(Qt::ISODate).toLatin1() + '\n';
    const int columns = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    text += "size " + QByteArray::number(columns) + ' ' + QByteArray::number(static_cast<int>(rows.size())) +
            '\n';
    for (const std::string& row : rows) text += QByteArray::fromStdString(row) + '\n';
    QSaveFile file(PathOf(where, key));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) return false;

    // The puzzles saved last stay; files of other names are not ours.
    const QFileInfoList files =
        QDir(where).entryInfoList({QStringLiteral("*") + Extension}, QDir::Files, QDir::Time);
    int kept = 0;
    for (const QFileInfo& info : files) {
        if (!IsMarksFileName(info.fileName())) continue;
        if (++kept > MaxKeptPuzzles && info.fileName() != key + Extension) QFile::remove(info.filePath());
    }
    return true;
}

void ForgetKeptMarks(const QString& where, const QString& key) {
    const QString path = PathOf(where, key);
    if (QFileInfo(path).isFile()) QFile::remove(path);
}

void AddSavedMarks(MainWindow& window) {
    keeper = new Keeper(window);
    QPointer<Keeper> alive = keeper;
    picture::SetHistoryObserver([previous = picture::HistoryObserver(), alive] {
        if (previous) previous();
        if (alive) alive->HandChanged();
    });
    QtWindowSystem& ws = window.windowSystem();
    ws.runFactsChanged = [previous = std::move(ws.runFactsChanged), alive] {
        if (previous) previous();
        if (alive) alive->RunFactsChanged();
    };
}

void OfferSavedMarks(const QString& path) {
    if (Keeper* keeper = TheKeeper()) keeper->Offer(path);
}

void SaveMarksNow() {
    if (Keeper* keeper = TheKeeper()) keeper->Flush();
}

}  // namespace plometa::mainwindow
