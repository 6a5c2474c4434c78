// Start-up of the main window: idle run flags and the first puzzle, from the
// command line or built in.
#include <QDir>
#include <QFile>
#include <optional>
#include <string>
#include <string_view>

#include "input/builtin_puzzle.h"
#include "input/cwd_reader.h"
#include "input/puzzle_files.h"
#include "mainwindow/collection_commands.h"
#include "mainwindow/colour_session.h"
#include "mainwindow/main_window.h"
#include "mainwindow/qt_window_system.h"
#include "mainwindow/saved_marks.h"
#include "model/model.h"
#include "picture/picture.h"
#include "platform/file_names.h"

namespace plometa::mainwindow {

namespace {

// The platform's own path separator ('/' here, '\' on Windows): the
// character that may not stand just before the extension and after whose
// last occurrence the puzzle's name begins.
const char32_t Separator = QDir::separator().unicode();

// The extensions of the files the program opens: its own CWD, and the
// formats of other programs, each read by its own reader.
const QStringList PuzzleExtensions = {QStringLiteral(".cwd"), QStringLiteral(".non"), QStringLiteral(".nin"),
                                      QStringLiteral(".xml"), QStringLiteral(".pbn")};

// A byte of the argument that is not part of a valid UTF-8 character (the
// local encoding) counts as one character of its own, kept as U+DC80..U+DCFF
// (code points no valid UTF-8 gives), so that the path handed to the reader
// has the argument's own bytes again.
constexpr char32_t ByteMark = 0xDC00;

int SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The character of the valid UTF-8 sequence at the start of bytes, or 0
// when there is none (overlong forms, surrogates and values above U+10FFFF
// are not valid).
char32_t DecodeCharacter(std::string_view bytes, int& length) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    length = SequenceLength(lead);
    if (length == 0 || bytes.size() < static_cast<std::size_t>(length)) return 0;
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < Least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return c;
}

std::u32string DecodeArgument(std::string_view bytes) {
    std::u32string text;
    while (!bytes.empty()) {
        const auto lead = static_cast<unsigned char>(bytes[0]);
        int length = 1;
        char32_t c = lead;
        if (lead >= 0x80) {
            c = DecodeCharacter(bytes, length);
            if (c == 0) {
                c = ByteMark + lead;
                length = 1;
            }
        }
        text.push_back(c);
        bytes.remove_prefix(static_cast<std::size_t>(length));
    }
    return text;
}

bool IsByteMark(char32_t c) { return c >= ByteMark + 0x80 && c <= ByteMark + 0xFF; }

std::string EncodeArgument(const std::u32string& text) {
    std::string bytes;
    for (const char32_t c : text) {
        if (IsByteMark(c)) {
            bytes.push_back(static_cast<char>(c - ByteMark));
        } else if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return bytes;
}

// The text as shown: its bytes as the system reads a file name, so that a
// name in the locale's own encoding reads as it does in the file manager and
// a byte that does not decode is shown by its value.
QString Shown(const std::u32string& text) {
    return platform::DisplayFileName(QByteArray::fromStdString(EncodeArgument(text)));
}

// Start-up from the argument text (bytes as the program received them).
bool LoadFromArgumentText(MainWindow& form1, std::string_view argumentText) {
    QtWindowSystem& ws = form1.windowSystem();
    Model.StopRequested = True;  // no run is active
    Model.IdlePasses = 0;
    picture::HideHintLabel(false);
    ws.SetChecked(MenuItem::ShowLabel, false);

    // Arguments that name no usable file get the reader's start-up message.
    const auto fail = [&ws] {
        ws.ShowMessage(MessageIcon::Error, "Ошибка", CatchAllMessage(ReaderWording::StartUp));
        return false;
    };

    try {  // any error from here on is a start-up failure
        // Counted in characters.
        const std::u32string text = DecodeArgument(argumentText);
        if (text.size() < 5) {
            if (!text.empty()) return fail();
            LoadBuiltInPuzzle();  // Label2 keeps "Встроенный"
            OfferSavedMarks(QString());
            return true;
        }

        // A quoted argument loses its first and its last character; nothing
        // else is trimmed.
        const std::u32string path = text.front() == U'"' ? text.substr(1, text.size() - 2) : text;
        if (path.size() < 5) return fail();

        // The name must end in ".cwd" (or the extension of another format the
        // program reads) in any letter case, with a name before it.
        const QString extension = Shown(path.substr(path.size() - 4)).toLower();
        // A collection's name (".nonpack", ".nonpack.gz") passes too.
        if (path[path.size() - 5] == Separator ||
            (!PuzzleExtensions.contains(extension) && !IsCollectionPath(EncodeArgument(path)))) {
            return fail();
        }

        const std::size_t cut = path.rfind(Separator);
        const std::u32string name = cut == std::u32string::npos ? path : path.substr(cut + 1);
        // A file of several puzzles: the list, until a usable one is chosen
        // or it is cancelled (the built-in puzzle, as a start without a file).
        const CollectionChoice choice =
            ChooseFromCollection(&form1, EncodeArgument(path), Shown(name), Shown(path), true);
        switch (choice.kind) {
            case CollectionChoice::Kind::NotCollection:
                break;
            case CollectionChoice::Kind::Cancelled:
                LoadBuiltInPuzzle();
                OfferSavedMarks(QString());
                return true;
            case CollectionChoice::Kind::Failed:
                return false;
            case CollectionChoice::Kind::Chosen: {
                const PuzzleClues& clues = *choice.entry.parsed.clues;
                if (clues.IsColour()) {
                    if (!InstallColourPuzzle(form1, clues)) return false;
                } else if (const std::optional<std::string> failure = InstallClues(clues)) {
                    ws.ShowMessage(MessageIcon::Error, "Ошибка", *failure);
                    return false;
                }
                form1.SetPuzzleName(choice.name, Shown(path));
                return true;
            }
        }

        std::optional<PuzzleClues> colour;
        if (!ReadPuzzleFile(EncodeArgument(path), ReaderWording::StartUp, &colour)) {
            return false;  // the reader has shown its message
        }
        if (colour && !InstallColourPuzzle(form1, *colour)) return false;

        form1.SetPuzzleName(Shown(name), Shown(path));
        // Marks are kept for black and white only.
        if (!colour) OfferSavedMarks(QFile::decodeName(QByteArray::fromStdString(EncodeArgument(path))));
        return true;
    } catch (...) {
        return fail();
    }
}

}  // namespace

// The argument text: every argument after the program's name, joined by
// single spaces, so that a path with spaces that reached the program as
// several words is one string again.

bool MainWindow::Form_Load(const QStringList& arguments) {
    return LoadFromArgumentText(*this, QFile::encodeName(arguments.join(u' ')).toStdString());
}

bool MainWindow::Form_Load(int count, const char* const* arguments) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text.push_back(' ');
        text += arguments[i];
    }
    return LoadFromArgumentText(*this, text);
}

}  // namespace plometa::mainwindow
