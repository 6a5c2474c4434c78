/*
 * A dialog for typing a puzzle's row and column clues: one ClueField per line, built once for
 * MaxSize rows and MaxSize columns, two spin boxes choosing how many are shown, and a palette bar
 * whose second colour turns the puzzle into a colour one. Each edit runs Check, which reads every
 * shown line through CheckLine or CheckColourLine, marks the lines that cannot stand, compares the
 * totals per colour and runs FinalCheck before it enables "Решить" and "Сохранить как...".
 * ClueField passes Enter, multi-line pastes, Ctrl+Z and Ctrl+Y to the window as signals. The
 * window keeps its own undo_ and redo_ stacks of ClueTexts snapshots for pastes. filling_ holds
 * Check off while many fields are set at once, and unchanged_ keeps a Reading() that reject uses
 * to decide whether to ask about saving.
 */
#include "cluewindow/clue_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <cctype>
#include <cstdlib>

#include "cluewindow/clue_line.h"
#include "input/format_readers.h"
#include "model/window_system.h"
#include "platform/discard_question.h"
#include "platform/palette_bar.h"

namespace plometa::cluewindow {

namespace {

// These index the two halves of fields_, numberLabels_, coloured_ and the totals arrays.
constexpr int Rows = 0;
constexpr int Columns = 1;

// A marked line: a light red that keeps dark text readable.
const QColor ProblemColour(255, 205, 205);
// The text colour of the totals comparison while the sums differ.
const QColor DifferenceColour(170, 0, 0);

// The lines of a pasted text: line ends of any system, without the empty
// line after the last line end.
QStringList PastedLines(QString text) {
    // "\r\n" is replaced before a lone '\r', so that it becomes one line end and not two; in the
    // other order, "3\r\n" would give an empty line between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Only one final line end is dropped: "1 2\r\n3\r\n" gives ["1 2", "3"], while "1\n\n" gives
    // ["1", ""], and the empty line still fills a field.
    if (text.endsWith(u'\n')) text.chop(1);
    return text.split(u'\n');
}

// Whether a character can stand for a colour in typed clues: not a digit,
// which would run on into the number, nor a separator.
bool UsableLetter(char c) {
    // The cast to unsigned char keeps isgraph defined for bytes above 127. Spaces and control
    // characters are not graphic, so 'b' passes while ' ', '7' and ',' do not.
    return std::isgraph(static_cast<unsigned char>(c)) != 0 && !(c >= '0' && c <= '9') && c != ',';
}

// The final word on clues that pass the window's own checks: the checks a
// file gets.  A colour puzzle goes through the .non reader, which checks it
// whole as it checks a file.
std::optional<std::string> FinalCheck(const PuzzleClues& clues) {
    // In black and white, StageClues gives the failure text or nothing. A colour puzzle is written
    // out as .non text and read back, and any failure of that reading becomes the answer.
    if (!clues.IsColour()) return StageClues(clues);
    ParsedPuzzle parsed = ParsePuzzleText(WriteNon(clues), PuzzleFormat::Non);
    if (!parsed.clues) return parsed.failure;
    return std::nullopt;
}

}  // namespace

// The one swatch a window starts with; with a single swatch, Letters() is empty and every line is
// read as black and white.
PaletteColour FirstColour() { return {"чёрный", 'a', 0x000000}; }

// A status text of the window that keeps its height whatever it says, so
// that the lists above it stay where they are as one types: a fixed number
// of lines, each cut short with "..." where it is too long, and then all of
// it in the tooltip.  text() keeps the whole text.
class StatusLines : public QLabel {
public:
    // lines_ is the number of lines that are drawn, and it fixes the height.
    StatusLines(int lines, QWidget* parent) : QLabel(parent), lines_(lines) {
        setTextFormat(Qt::PlainText);  // drawn as it stands, line by line
        // Ignored across lets long text shrink to any width instead of widening the dialog; Fixed
        // down, together with sizeHint, keeps the height whatever the text.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void Show(const QString& text) {
        setText(text);
        UpdateToolTip();
    }

    // Width 0: the layout gives the width, and the height is always lines_ lines.
    QSize sizeHint() const override { return {0, Height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The label paints itself so that each line is cut on its own; lines past lines_ are not drawn
    // at all.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        const int spacing = fontMetrics().lineSpacing();
        const QStringList lines = text().split(u'\n');
        for (int i = 0; i < lines.size() && i < lines_; ++i) {
            // A line wider than the contents ends in "..." at the right.
            const QString shown = fontMetrics().elidedText(lines[i], Qt::ElideRight, area.width());
            style()->drawItemText(&painter,
                                  QRect(area.left(), area.top() + i * spacing, area.width(), spacing),
                                  static_cast<int>(alignment()) | Qt::AlignVCenter, palette(), isEnabled(),
                                  shown, foregroundRole());
        }
    }

    // A new width can cut a line that fitted before, or let it fit, so the tooltip is worked out
    // again.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        UpdateToolTip();
    }

private:
    int Height() const {
        const QMargins margins = contentsMargins();
        return lines_ * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
    }

    // The tooltip is set only when something is hidden: with lines_ at 3, a fourth line, or one
    // line wider than the contents, makes the whole text the tooltip. Otherwise it is cleared.
    void UpdateToolTip() {
        const QStringList lines = text().split(u'\n');
        bool cut = lines.size() > lines_;
        for (const QString& line : lines) {
            cut = cut || fontMetrics().horizontalAdvance(line) > contentsRect().width();
        }
        setToolTip(cut ? text() : QString());
    }

    int lines_;
};

// Newer Qt names the action; here its text tells it (in whatever
// language Qt speaks, since the same translation made it).
QAction* StandardAction(const QMenu& menu, const char* name, const char* text) {
    // An action matches by its object name, or by its text up to the tab that starts the shortcut,
    // compared with QLineEdit's translation of the same source text. nullptr when neither is
    // found.
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String(name) ||
            action->text().section(u'\t', 0, 0) == QLineEdit::tr(text)) {
            return action;
        }
    }
    return nullptr;
}

QAction* PasteAction(const QMenu& menu) { return StandardAction(menu, "edit-paste", "&Paste"); }

// ---- The field ------------------------------------------------------------

void ClueField::keyPressEvent(QKeyEvent* event) {
    // Enter is taken here so that it never reaches QDialog, where it would press a button; the
    // window moves the focus on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();  // never the dialog's default button
        emit NextRequested();
        return;
    }
    // The clipboard is read here so that text of several lines can fill several fields; a
    // read-only field is left to QLineEdit.
    if (event == QKeySequence::Paste && !isReadOnly()) {
        event->accept();
        PasteClipboard();
        return;
    }
    // Both go to the window, which either steps a whole paste back or forward, or hands the key
    // back to this field's own undo and redo.
    if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
        event->accept();
        if (event == QKeySequence::Undo) {
            emit UndoRequested();
        } else {
            emit RedoRequested();
        }
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ClueField::focusInEvent(QFocusEvent* event) {
    // The base class runs first, so the field has the focus by the time the window scrolls it into
    // view.
    QLineEdit::focusInEvent(event);
    emit FocusReceived();
}

void ClueField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu's "Paste", "Undo" and "Redo" go the same way as Ctrl+V,
    // Ctrl+Z and Ctrl+Y.
    const auto reroute = [this](QAction* action, auto signal) {
        // An action not found keeps QLineEdit's own behaviour.
        if (action == nullptr) return;
        // Every existing connection of triggered is cut, so that QLineEdit's own slot does not
        // also run, for instance undoing the field's text while the window restores a paste.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, signal);
    };
    reroute(PasteAction(*menu), &ClueField::PasteClipboard);
    QAction* undo = StandardAction(*menu, "edit-undo", "&Undo");
    QAction* redo = StandardAction(*menu, "edit-redo", "&Redo");
    reroute(undo, &ClueField::UndoRequested);
    reroute(redo, &ClueField::RedoRequested);
    // QLineEdit::setText clears a field's own undo history, so after a paste the standard menu
    // would show Undo disabled; it is enabled when the window can step the paste back, and Redo
    // likewise.
    if (undo != nullptr && pasteStepAvailable && pasteStepAvailable(true)) undo->setEnabled(true);
    if (redo != nullptr && pasteStepAvailable && pasteStepAvailable(false)) redo->setEnabled(true);
    // The popup does not block, so the menu is deleted when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ClueField::PasteClipboard() {
    const QString text = QGuiApplication::clipboard()->text();
    const QStringList lines = PastedLines(text);
    // One line, or none, is an ordinary paste into this field, which keeps QLineEdit's undo for
    // it. "3 1\n2\n" gives two lines and goes to the window.
    if (lines.size() > 1) {
        emit LinesPasted(lines);
    } else {
        paste();
    }
}

// ---- The window -----------------------------------------------------------

ClueWindow::ClueWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormOfClues"));
    setWindowTitle(QStringLiteral("Новый кроссворд"));
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);

    auto* sizes = new QHBoxLayout;
    // Each spin box runs from MinSize to MaxSize, starts at 10, and is the buddy of its label, so
    // the label's mnemonic focuses it.
    const auto addSize = [&](const char* name, const QString& caption, QSpinBox*& box) {
        auto* label = new QLabel(caption, this);
        box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(MinSize, MaxSize);
        box->setValue(10);
        label->setBuddy(box);
        sizes->addWidget(label);
        sizes->addWidget(box);
        sizes->addSpacing(16);
    };
    addSize("RowCount", QStringLiteral("Строк:"), rowCount_);
    addSize("ColCount", QStringLiteral("Столбцов:"), colCount_);
    auto* coloursCaption = new QLabel(QStringLiteral("Цвета:"), this);
    palette_ = new platform::PaletteBar(this);
    // Users may add and remove colours up to MaxPaletteColours.
    palette_->SetEditable(true, MaxPaletteColours);
    // A new swatch is labelled with the first letter that is not yet in use (see FreeLetter).
    palette_->SetNewLabel([this] { return FreeLetter(); });
    coloursCaption->setToolTip(
        QStringLiteral("Второй цвет делает кроссворд цветным: \"+\" добавляет цвет, \"−\" удаляет "
                       "выбранный, двойной щелчок меняет цвет и его название."));
    sizes->addWidget(coloursCaption);
    sizes->addWidget(palette_, 1);
    layout->addLayout(sizes);

    auto* hint = new QLabel(
        QStringLiteral("Цифры линии пишите через пробел или запятую, у пустой линии - 0. Enter и Tab "
                       "переходят к следующей линии; вставка нескольких строк заполняет линии подряд "
                       "(строки или столбцы, добавляя их, если не хватает), Ctrl+Z её отменяет."),
        this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    colourHint_ = new QLabel(
        QStringLiteral("В цветном кроссворде за числом пишите букву его цвета с палитры (3a 1b 2), "
                       "число без буквы - первого цвета. Блоки разных цветов могут стоять вплотную."),
        this);
    colourHint_->setObjectName(QStringLiteral("ColourHint"));
    colourHint_->setWordWrap(true);
    layout->addWidget(colourHint_);

    auto* lists = new QHBoxLayout;
    // Rows on the left, columns on the right, with equal stretch.
    lists->addWidget(BuildList(true), 1);
    lists->addWidget(BuildList(false), 1);
    layout->addLayout(lists, 1);

    auto* totals = new QHBoxLayout;
    rowTotal_ = new QLabel(this);
    rowTotal_->setObjectName(QStringLiteral("RowTotal"));
    colTotal_ = new QLabel(this);
    colTotal_->setObjectName(QStringLiteral("ColTotal"));
    totals->addWidget(rowTotal_, 1);
    totals->addWidget(colTotal_, 1);
    layout->addLayout(totals);
    // One line is enough for the comparison of the totals.
    compared_ = new StatusLines(1, this);
    compared_->setObjectName(QStringLiteral("TotalsCompared"));
    compared_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(compared_);
    // At most three things stand in the way: the first marked line, the
    // count of marked lines, and the lines not yet filled.
    result_ = new StatusLines(3, this);
    result_->setObjectName(QStringLiteral("CheckResult"));
    layout->addWidget(result_);

    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        // Without this, a button with the focus would become the default and take Enter.
        button->setAutoDefault(false);  // Enter in a field moves on instead
        return button;
    };
    save_ = addButton("SavePuzzle", QStringLiteral("Сохранить как..."));
    solve_ = addButton("SolvePuzzle", QStringLiteral("Решить"));
    cancel_ = addButton("CancelClues", QStringLiteral("Отмена"));
    buttons->addWidget(save_);
    buttons->addStretch(1);
    buttons->addWidget(solve_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    connect(save_, &QPushButton::clicked, this, &ClueWindow::Save_Click);
    connect(solve_, &QPushButton::clicked, this, &ClueWindow::Solve_Click);
    connect(cancel_, &QPushButton::clicked, this, &ClueWindow::reject);
    // Any change of the palette can change Letters() and so how every line reads, so the whole
    // window is checked again.
    for (auto signal : {&platform::PaletteBar::SwatchAdded, &platform::PaletteBar::SwatchRemoved,
                        &platform::PaletteBar::SwatchEdited}) {
        connect(palette_, signal, this, [this] { Check(); });
    }
    for (QSpinBox* box : {rowCount_, colCount_}) {
        // A new size changes which fields are shown and how long every line of the other side is.
        // ShowSizes runs in every case; Check is left to whoever is filling, who runs it once at
        // the end.
        connect(box, &QSpinBox::valueChanged, this, [this] {
            ShowSizes();
            if (!filling_) Check();
        });
    }

    // The window starts in black and white.
    ShowPalette({FirstColour()});
    ShowSizes();
    Check();
    // Taken after the first Check, so a window that has not been touched counts as unchanged.
    unchanged_ = Reading();
    resize(720, 620);
}

QWidget* ClueWindow::BuildList(bool row) {
    // side selects the half of fields_ and numberLabels_ that this list fills.
    const int side = row ? Rows : Columns;
    auto* box = new QGroupBox(row ? QStringLiteral("Строки (сверху вниз; цифры слева направо)")
                                  : QStringLiteral("Столбцы (слева направо; цифры сверху вниз)"),
                              this);
    auto* scroll = new QScrollArea(box);
    // The scroll area takes no focus, so Tab goes from one field straight to the next.
    scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes from field to field, never to the list itself
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    auto* grid = new QGridLayout(inner);
    grid->setVerticalSpacing(2);
    // All MaxSize fields are made here once, and ShowSizes only hides those past the count. Text
    // in a hidden field stays, and comes back if the count grows again.
    for (int i = 0; i < MaxSize; ++i) {
        auto* number = new QLabel(QString::number(i + 1), inner);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* field = new ClueField(inner);
        field->setObjectName(QStringLiteral("%1%2").arg(row ? u"RowClues" : u"ColClues").arg(i + 1));
        grid->addWidget(number, i, 0);
        grid->addWidget(field, i, 1);
        numberLabels_[side][i] = number;
        fields_[side][i] = field;
        // textChanged also fires on setText, so bulk fills set filling_ to hold Check off until
        // they are done.
        connect(field, &QLineEdit::textChanged, this, [this] {
            if (!filling_) Check();
        });
        connect(field, &ClueField::NextRequested, this, [this, field] { FocusNext(field); });
        connect(field, &ClueField::LinesPasted, this,
                [this, field](const QStringList& lines) { PasteLines(field, lines); });
        // The field calls this when it builds its context menu, to learn whether a paste can be
        // stepped back or forward.
        field->pasteStepAvailable = [this](bool back) { return PasteStepAvailable(back); };
        connect(field, &ClueField::UndoRequested, this, [this, field] { StepThroughPastes(field, true); });
        connect(field, &ClueField::RedoRequested, this, [this, field] { StepThroughPastes(field, false); });
        // The field in view as Tab, Enter or a paste reaches it.
        connect(field, &ClueField::FocusReceived, scroll,
                [scroll, field] { scroll->ensureWidgetVisible(field); });
    }
    // The stretch in the row after the last field keeps the fields at the top when few are shown.
    grid->setRowStretch(MaxSize, 1);
    grid->setColumnStretch(1, 1);
    scroll->setWidget(inner);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(4, 4, 4, 4);
    boxLayout->addWidget(scroll);
    return box;
}

ClueField* ClueWindow::field(bool row, int line) const { return fields_[row ? Rows : Columns][line - 1]; }

void ClueWindow::ShowSizes() {
    const int counts[2] = {rowCount_->value(), colCount_->value()};
    for (int side = Rows; side <= Columns; ++side) {
        for (int i = 0; i < MaxSize; ++i) {
            // Only the fields and their numbers within the count are shown; the rest are hidden
            // but keep their text.
            fields_[side][i]->setVisible(i < counts[side]);
            numberLabels_[side][i]->setVisible(i < counts[side]);
        }
    }
}

std::vector<ClueField*> ClueWindow::FieldsShown() const {
    std::vector<ClueField*> shown;
    // Rows come first and then columns, so moving on from the last row goes to column 1.
    for (int i = 0; i < rowCount_->value(); ++i) shown.push_back(fields_[Rows][i]);
    for (int i = 0; i < colCount_->value(); ++i) shown.push_back(fields_[Columns][i]);
    return shown;
}

void ClueWindow::FocusNext(ClueField* from) {
    const std::vector<ClueField*> shown = FieldsShown();
    // i + 1 < size() stops before the last field, which has no next one, and also handles an empty
    // list without unsigned underflow. With 10 rows and 5 columns, Enter in row 10 (index 9) goes
    // to shown[10], column 1.
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        if (shown[i] == from) {
            shown[i + 1]->setFocus(Qt::TabFocusReason);
            shown[i + 1]->selectAll();
            return;
        }
    }
    // After the last column: the button that comes next.
    (solve_->isEnabled() ? solve_ : cancel_)->setFocus(Qt::TabFocusReason);
}

void ClueWindow::PasteLines(ClueField* into, const QStringList& lines) {
    // The side is the half of fields_ that holds the field; the field's index there is the first
    // line to fill.
    const int side =
        std::find(fields_[Rows].begin(), fields_[Rows].end(), into) != fields_[Rows].end() ? Rows : Columns;
    const auto first =
        static_cast<int>(std::find(fields_[side].begin(), fields_[side].end(), into) - fields_[side].begin());
    QSpinBox* count = side == Rows ? rowCount_ : colCount_;
    // A paste is dropped if it starts on a field past the shown count.
    if (first >= MaxSize || first >= count->value()) return;
    // The snapshot is taken before the count or any text changes, so undo also restores the count.
    const ClueTexts before = Texts();
    const auto needed = static_cast<long long>(first) + lines.size();
    filling_ = true;
    // The count grows only as far as MaxSize. With 10 rows shown, a paste of 5 lines into row 8
    // (first 7) needs 12, so the count becomes 12 if MaxSize allows it.
    if (needed > count->value()) count->setValue(static_cast<int>(std::min<long long>(needed, MaxSize)));
    // Lines that would go past MaxSize are dropped, and each line is trimmed before it is set.
    for (int i = 0; i < lines.size() && first + i < MaxSize; ++i) {
        fields_[side][first + i]->setText(lines[i].trimmed());
    }
    filling_ = false;
    Check();
    // The focus goes to the last field filled: index min(needed, MaxSize) - 1, row 12 in the
    // example above.
    ClueField* last = fields_[side][static_cast<int>(std::min<long long>(needed, MaxSize)) - 1];
    last->setFocus(Qt::OtherFocusReason);
    // A new paste empties the redo stack, since the steps held there no longer follow from this
    // state.
    undo_.push_back({before, Texts(), into});
    redo_.clear();
    if (needed > MaxSize) {
        // left is the number of lines that found no field, which the message reports.
        const long long left = needed - MaxSize;
        Ui().ShowMessage(
            MessageIcon::Information, windowTitle().toStdString(),
            (side == Rows ? QStringLiteral("Не поместилось строк: %1 (в кроссворде не больше %2 строк).")
                          : QStringLiteral("Не поместилось столбцов: %1 (в кроссворде не больше %2 "
                                           "столбцов)."))
                .arg(left)
                .arg(MaxSize)
                .toStdString());
    }
}

ClueTexts ClueWindow::Texts() const {
    ClueTexts texts;
    texts.rows = rowCount_->value();
    texts.cols = colCount_->value();
    for (int side = Rows; side <= Columns; ++side) {
        // Hidden fields are kept as well, so restoring a snapshot also brings back text the count
        // hid.
        for (int i = 0; i < MaxSize; ++i) texts.lines[side][i] = fields_[side][i]->text();
    }
    // Palette and background belong to the snapshot, so equality in PasteStepAvailable needs them
    // to match too.
    texts.palette = Palette();
    texts.background = background_;
    return texts;
}

void ClueWindow::Restore(const ClueTexts& texts, ClueField* focus) {
    // filling_ holds off the Check that each setText and setValue would start; one Check runs at
    // the end instead.
    filling_ = true;
    ShowPalette(texts.palette);
    background_ = texts.background;
    rowCount_->setValue(texts.rows);
    colCount_->setValue(texts.cols);
    for (int side = Rows; side <= Columns; ++side) {
        for (int i = 0; i < MaxSize; ++i) fields_[side][i]->setText(texts.lines[side][i]);
    }
    filling_ = false;
    ShowSizes();
    Check();
    // Only a visible field gets the focus; a hidden one cannot take it.
    if (focus != nullptr && focus->isVisible()) focus->setFocus(Qt::OtherFocusReason);
}

void ClueWindow::StartAfresh() {
    // Loading or replacing everything forgets the paste history and takes the current reading as
    // the unchanged state, which counts as not saved.
    undo_.clear();
    redo_.clear();
    unchanged_ = Reading();
    unchangedSaved_ = false;
}

void ClueWindow::SetTexts(const ClueTexts& texts) {
    Restore(texts, nullptr);
    StartAfresh();
}

// A paste is undone where the fields are as it left them (and done again
// where they are as it found them); otherwise Ctrl+Z and Ctrl+Y act on what
// was typed since, in the field, as a field does.
bool ClueWindow::PasteStepAvailable(bool back) const {
    const std::vector<PasteStep>& from = back ? undo_ : redo_;
    // Only the top step is looked at. A paste is undone only if the window is still as the paste
    // left it, and redone only if it is as the paste found it; one key typed since makes the
    // snapshots unequal.
    return !from.empty() && (back ? from.back().after : from.back().before) == Texts();
}

void ClueWindow::StepThroughPastes(ClueField* field, bool back) {
    std::vector<PasteStep>& from = back ? undo_ : redo_;
    std::vector<PasteStep>& to = back ? redo_ : undo_;
    if (PasteStepAvailable(back)) {
        // The step is copied before pop_back, which would otherwise free what back() refers to.
        const PasteStep step = from.back();
        from.pop_back();
        to.push_back(step);
        // Undoing restores the state before the paste, redoing the state after it; either way the
        // focus goes back to the field the paste went into.
        Restore(back ? step.before : step.after, step.into);
    } else if (back) {
        // With no paste to step, the key acts as the field's own undo or redo.
        field->undo();
    } else {
        field->redo();
    }
}

QStringList ClueWindow::Reading() const {
    // The reading is the two counts, then one entry per colour in colour puzzles only, then one
    // entry per shown line. Hidden lines are left out, so text kept there does not count as a
    // change.
    QStringList reading = {QString::number(rowCount_->value()), QString::number(colCount_->value())};
    const QString letters = Letters();
    if (!letters.isEmpty()) {
        for (const PaletteColour& colour : Palette()) {
            reading.append(QStringLiteral("%1 %2 %3")
                               .arg(QChar::fromLatin1(colour.character))
                               .arg(colour.rgb)
                               .arg(QString::fromStdString(colour.name)));
        }
    }
    for (int side = Rows; side <= Columns; ++side) {
        const int shown = side == Rows ? rowCount_->value() : colCount_->value();
        for (int i = 0; i < shown; ++i) {
            const QString text = fields_[side][i]->text();
            const CheckedLine line = Read(side, i, letters);
            const QString read =
                letters.isEmpty() ? LineText(line.clues) : ColourLineText(line.clues, line.colours, letters);
            // A line that reads without a problem gives its clues written in the window's own
            // form, so "1,  2" and " 1 2" give the same reading. Any other line gives its trimmed
            // text as typed.
            reading.append(line.filled && line.problem.isEmpty() ? read : text.trimmed());
        }
    }
    return reading;
}

void ClueWindow::Saved() {
    // The current state becomes the unchanged one and is marked as saved, which reject reports in
    // closing_.
    unchanged_ = Reading();
    unchangedSaved_ = true;
}

void ClueWindow::reject() {
    // While the save question is open, another Esc or Cancel does nothing.
    if (asking_) return;
    if (!Changed()) {
        // An unchanged window closes without asking; closing_ tells whether what it shows was
        // saved.
        closing_ = unchangedSaved_ ? Closing::Saved : Closing::Left;
        QDialog::reject();
        return;
    }
    asking_ = true;
    // When saving is not possible, the first line of the check result tells why.
    const QString whyNot = result_->text().section(u'\n', 0, 0);
    const platform::SaveQuestion question{
        valid_ ? QStringLiteral("Если не сохранить, изменения пропадут.")
               : QStringLiteral("Сохранить пока нельзя: не всё сходится.\n") + whyNot,
        valid_};
    platform::AskToSaveChanges(this, question, [this](platform::DiscardAnswer answer) {
        asking_ = false;
        if (answer == platform::DiscardAnswer::Save) {
            Save_Click();
            // Save_Click only emits SaveRequested. The window closes only if Changed() no longer
            // holds afterwards, which Saved() brings about; otherwise it stays open.
            if (Changed()) return;  // not saved after all: the window stays
            closing_ = Closing::Saved;
        } else if (answer == platform::DiscardAnswer::Discard) {
            closing_ = Closing::Discarded;
        } else {
            // Any other answer leaves the window open.
            return;
        }
        QDialog::reject();
    });
}

void ClueWindow::SetClues(const PuzzleClues& clues) {
    filling_ = true;
    // Sizes outside MinSize to MaxSize are brought into the range.
    rowCount_->setValue(std::clamp(clues.rows, MinSize, MaxSize));
    colCount_->setValue(std::clamp(clues.cols, MinSize, MaxSize));
    // A black-and-white puzzle gets the default background and the single FirstColour swatch.
    background_ = clues.IsColour() ? clues.background : PuzzleClues{}.background;
    std::vector<PaletteColour> palette = clues.IsColour() ? clues.palette : std::vector{FirstColour()};
    // A colour whose character cannot be typed after a number gets a letter
    // that can.
    std::string taken(1, background_.character);
    for (const PaletteColour& colour : palette) taken += colour.character;
    for (PaletteColour& colour : palette) {
        // A colour keeps its character if it can be typed after a number and is not the
        // background's. Otherwise it gets the first letter of kColourLetters not yet taken; if
        // none is free, it keeps its own. A colour whose character is '3' would read as part of
        // the number and gets a letter.
        if (UsableLetter(colour.character) && colour.character != background_.character) continue;
        for (const char letter : kColourLetters) {
            if (taken.find(letter) == std::string::npos) {
                colour.character = letter;
                taken += letter;
                break;
            }
        }
    }
    ShowPalette(palette);
    const QString letters = Letters();
    for (int side = Rows; side <= Columns; ++side) {
        const auto& lists = side == Rows ? clues.rowClues : clues.colClues;
        const auto& colours = side == Rows ? clues.rowColours : clues.colColours;
        for (int i = 0; i < MaxSize; ++i) {
            const auto index = static_cast<std::size_t>(i);
            QString text;
            if (index < lists.size()) {
                // Colour text is written only when the window has letters and the puzzle has
                // colours for that line; a field past the lists is emptied.
                text = letters.isEmpty() || index >= colours.size()
                           ? LineText(lists[index])
                           : ColourLineText(lists[index], colours[index], letters);
            }
            fields_[side][i]->setText(text);
        }
    }
    // info_ is kept as it is and given back by Clues().
    info_ = clues.info;
    filling_ = false;
    ShowSizes();
    Check();
    // A loaded puzzle counts as unchanged and forgets the paste history.
    StartAfresh();
}

PuzzleClues ClueWindow::Clues() const {
    PuzzleClues clues;
    clues.rows = rowCount_->value();
    clues.cols = colCount_->value();
    const QString letters = Letters();
    for (int side = Rows; side <= Columns; ++side) {
        // Only shown lines go in, and they are read as typed, problems or not; Check only calls
        // FinalCheck on clues whose lines all passed.
        for (int i = 0; i < (side == Rows ? clues.rows : clues.cols); ++i) {
            CheckedLine line = Read(side, i, letters);
            (side == Rows ? clues.rowClues : clues.colClues).push_back(std::move(line.clues));
            if (!letters.isEmpty()) {
                (side == Rows ? clues.rowColours : clues.colColours).push_back(std::move(line.colours));
            }
        }
    }
    // Palette and background are set only for a colour puzzle; a black-and-white one keeps the
    // defaults of PuzzleClues.
    if (!letters.isEmpty()) {
        clues.palette = Palette();
        clues.background = background_;
    }
    clues.info = info_;
    return clues;
}

// Every line shown is checked, marked when it cannot stand, and the totals
// compared; "Решить" and "Сохранить как..." are offered only when nothing
// is left to correct.
void ClueWindow::Check() {
    const int counts[2] = {rowCount_->value(), colCount_->value()};
    const QString letters = Letters();
    std::vector<QColor> colours;
    // colours[k] is the colour of swatch k, which is colour k + 1 in the read lines.
    for (const platform::PaletteBar::Swatch& swatch : palette_->Swatches()) colours.push_back(swatch.colour);
    // Totals per colour from 1 ([1] alone in black and white).
    const std::size_t colourCount = letters.isEmpty() ? 1 : static_cast<std::size_t>(letters.size());
    // Index 0 is unused, so a colour numbered from 1 indexes straight into the vector; index
    // colourCount is the last colour.
    std::array<std::vector<long long>, 2> totals = {std::vector<long long>(colourCount + 1, 0),
                                                    std::vector<long long>(colourCount + 1, 0)};
    QStringList marked;  // "строка 3", "столбец 12"
    int unfilled = 0;
    QString firstProblem;
    for (int side = Rows; side <= Columns; ++side) {
        const bool row = side == Rows;
        for (int i = 0; i < MaxSize; ++i) {
            ClueField* f = fields_[side][i];
            const CheckedLine line = Read(side, i, letters);
            const bool shown = i < counts[side];
            const bool problem = shown && !line.problem.isEmpty();
            QPalette palette = f->palette();
            // Every field, shown or not, gets its mark set or cleared, so a line hidden by a
            // smaller count loses its red.
            palette.setColor(QPalette::Base,
                             problem ? ProblemColour : QApplication::palette(f).color(QPalette::Base));
            f->setPalette(palette);
            f->setToolTip(problem ? line.problem : QString());
            if (!shown) continue;
            ShowColours(side, i, line, colours);
            // Every shown line adds to the totals, including lines that have a problem.
            for (std::size_t k = 0; k < line.clues.size(); ++k) {
                const int colour = letters.isEmpty() ? 1 : line.colours[k];
                totals[side][static_cast<std::size_t>(colour)] += line.clues[k];
            }
            if (problem) {
                const QString name = QStringLiteral("%1 %2").arg(row ? u"строка" : u"столбец").arg(i + 1);
                if (firstProblem.isEmpty()) {
                    // The first marked line heads the result: "Строка 3: " followed by its problem
                    // with the first letter lowered.
                    firstProblem = name.left(1).toUpper() + name.mid(1) + ": " +
                                   line.problem.left(1).toLower() + line.problem.mid(1);
                }
                marked.append(name);
            } else if (!line.filled) {
                ++unfilled;
            }
        }
    }
    colourHint_->setVisible(!letters.isEmpty());
    const QString totalsDiffer = ShowTotals(totals, letters);

    QStringList result;
    if (!marked.isEmpty()) {
        result.append(firstProblem);
        if (marked.size() > 1) {
            result.append(QStringLiteral("Отмечено линий с ошибками: %1 (%2).")
                              .arg(marked.size())
                              .arg(marked.size() > 6 ? marked.mid(0, 6).join(QStringLiteral(", ")) + ", ..."
                                                     : marked.join(QStringLiteral(", "))));
        }
    }
    if (unfilled > 0) {
        result.append(QStringLiteral("Не заполнено линий: %1 (у пустой линии пишите 0).").arg(unfilled));
    }
    // Unequal totals count only when no line is marked, since a marked line may have been read
    // wrongly.
    if (!totalsDiffer.isEmpty() && marked.isEmpty()) result.append(totalsDiffer);
    if (!letters.isEmpty()) {
        // The files name each colour (and the background) by its name.
        QStringList names = {QString::fromStdString(background_.name)};
        for (const platform::PaletteBar::Swatch& swatch : palette_->Swatches()) {
            if (names.contains(swatch.name)) {
                result.append(QStringLiteral("Два цвета называются одинаково: «%1». Дважды щёлкните "
                                             "по одному из них, чтобы назвать его иначе.")
                                  .arg(swatch.name));
                break;
            }
            names.append(swatch.name);
        }
    }
    // The final check runs only when the window itself found nothing, so Clues() is built only
    // from lines that passed.
    valid_ = result.isEmpty();
    if (valid_) {
        // The final word: the same checks as a file gets.
        if (const std::optional<std::string> failure = FinalCheck(Clues())) {
            valid_ = false;
            result.append(QString::fromStdString(*failure));
        }
    }
    result_->Show(valid_ ? QStringLiteral("Всё сходится: можно решать.") : result.join(u'\n'));
    // Both buttons depend on the same result: solving and saving need clues that pass every check.
    solve_->setEnabled(valid_);
    save_->setEnabled(valid_);
}

QString ClueWindow::ShowTotals(const std::array<std::vector<long long>, 2>& totals, const QString& letters) {
    QPalette comparedPalette = compared_->palette();
    // The text colour goes back to the application's when the totals are equal, and becomes
    // DifferenceColour when they differ.
    const auto showCompared = [&](const QString& text, bool equal) {
        comparedPalette.setColor(
            QPalette::WindowText,
            equal ? QApplication::palette(compared_).color(QPalette::WindowText) : DifferenceColour);
        compared_->setPalette(comparedPalette);
        compared_->Show(text);
    };
    if (letters.isEmpty()) {
        // In black and white, every clue was added to colour 1. Rows summing to 55 against columns
        // summing to 52 show "Сумма строк больше на 3".
        rowTotal_->setText(QStringLiteral("Сумма цифр строк: %1").arg(totals[Rows][1]));
        colTotal_->setText(QStringLiteral("Сумма цифр столбцов: %1").arg(totals[Columns][1]));
        const long long difference = totals[Rows][1] - totals[Columns][1];
        if (difference == 0) {
            showCompared(QStringLiteral("Суммы равны."), true);
            return {};
        }
        showCompared(
            difference > 0
                ? QStringLiteral("Сумма строк больше на %1, а суммы должны быть равны.").arg(difference)
                : QStringLiteral("Сумма столбцов больше на %1, а суммы должны быть равны.").arg(-difference),
            false);
        // The returned text goes into the check result; the empty return above means the totals
        // agree.
        return QStringLiteral("Суммы строк и столбцов не равны.");
    }

    // In colour: the whole and each colour's, and the colours that disagree.
    const auto perColour = [&](int side) {
        QStringList parts;
        long long all = 0;
        for (int c = 1; c <= letters.size(); ++c) {
            const long long total = totals[side][static_cast<std::size_t>(c)];
            all += total;
            parts.append(QStringLiteral("%1: %2").arg(letters[c - 1]).arg(total));
        }
        return QStringLiteral("%1 (%2)").arg(all).arg(parts.join(QStringLiteral(", ")));
    };
    rowTotal_->setText(QStringLiteral("Сумма цифр строк: %1").arg(perColour(Rows)));
    colTotal_->setText(QStringLiteral("Сумма цифр столбцов: %1").arg(perColour(Columns)));
    QStringList differences;
    QStringList differing;
    // Each colour is compared on its own. With rows a 10, b 4 and columns a 10, b 6, only b
    // differs: "Сумма столбцов больше на 2 у цвета b".
    for (int c = 1; c <= letters.size(); ++c) {
        const auto index = static_cast<std::size_t>(c);
        const long long difference = totals[Rows][index] - totals[Columns][index];
        if (difference == 0) continue;
        differing.append(letters[c - 1]);
        differences.append((difference > 0 ? QStringLiteral("сумма строк больше на %1 у цвета %2")
                                           : QStringLiteral("сумма столбцов больше на %1 у цвета %2"))
                               .arg(std::abs(difference))
                               .arg(letters[c - 1]));
    }
    if (differing.isEmpty()) {
        showCompared(QStringLiteral("Суммы равны."), true);
        return {};
    }
    const QString text = differences.join(QStringLiteral(", "));
    showCompared(
        text.left(1).toUpper() + text.mid(1) + QStringLiteral(", а суммы каждого цвета должны быть равны."),
        false);
    // The wording picks "цвета" or "цветов" from the number of colours that differ.
    return (differing.size() == 1 ? QStringLiteral("Суммы строк и столбцов не равны у цвета %1.")
                                  : QStringLiteral("Суммы строк и столбцов не равны у цветов %1."))
        .arg(differing.join(QStringLiteral(", ")));
}

// ---- Colours ----------------------------------------------------------------

void ClueWindow::ShowPalette(const std::vector<PaletteColour>& palette) {
    std::vector<platform::PaletteBar::Swatch> swatches;
    for (const PaletteColour& colour : palette) {
        // Each swatch takes its colour from rgb, its name, and the colour's character as its
        // label.
        swatches.push_back({QColor::fromRgb(static_cast<QRgb>(colour.rgb)),
                            QString::fromStdString(colour.name),
                            QString(QChar::fromLatin1(colour.character))});
    }
    palette_->SetSwatches(swatches);
}

std::vector<PaletteColour> ClueWindow::Palette() const {
    std::vector<PaletteColour> palette;
    for (const platform::PaletteBar::Swatch& swatch : palette_->Swatches()) {
        // A swatch with no label gets '?'. The colour keeps only its 24 bits of red, green and
        // blue; the alpha byte is dropped.
        palette.push_back({swatch.name.toStdString(),
                           swatch.label.isEmpty() ? '?' : swatch.label[0].toLatin1(),
                           static_cast<std::uint32_t>(swatch.colour.rgb() & 0xffffff)});
    }
    return palette;
}

QString ClueWindow::Letters() const {
    const std::vector<platform::PaletteBar::Swatch>& swatches = palette_->Swatches();
    // Zero or one swatch means black and white, shown by an empty string; otherwise there is one
    // letter per swatch, in order, with '?' for an empty label.
    if (swatches.size() <= 1) return {};
    QString letters;
    for (const platform::PaletteBar::Swatch& swatch : swatches) {
        letters += swatch.label.isEmpty() ? QChar(u'?') : swatch.label[0];
    }
    return letters;
}

QString ClueWindow::FreeLetter() const {
    // The first letter of kColourLetters used neither by the background nor by any swatch label;
    // empty when all are taken.
    QString taken = QChar::fromLatin1(background_.character);
    for (const platform::PaletteBar::Swatch& swatch : palette_->Swatches()) taken += swatch.label;
    for (const char letter : kColourLetters) {
        if (!taken.contains(QChar::fromLatin1(letter))) return QString(QChar::fromLatin1(letter));
    }
    return {};
}

CheckedLine ClueWindow::Read(int side, int line, const QString& letters) const {
    const QString text = fields_[side][line]->text();
    // A line runs across the other side: with 10 rows and 15 columns, a row has 15 cells and a
    // column 10.
    const int length = side == Rows ? colCount_->value() : rowCount_->value();
    return letters.isEmpty() ? CheckLine(text, length, side == Rows)
                             : CheckColourLine(text, length, side == Rows, letters);
}

// The field's text keeps its clues in their colours as formats of its text
// layout, which a line edit takes from an input method event: each clue on
// its colour, in black or white, whichever reads better there, as on the
// swatches.  The event's positions count from the cursor.
void ClueWindow::ShowColours(int side, int line, const CheckedLine& read,
                             const std::vector<QColor>& colours) {
    QList<QInputMethodEvent::Attribute> attributes;
    ClueField* field = fields_[side][line];
    const int cursor = field->cursorPosition();
    for (const ClueSpan& span : read.spans) {
        // Spans whose colour is 0 (no colour, or unreadable) or beyond the palette are left
        // unformatted.
        if (span.colour < 1 || span.colour > static_cast<int>(colours.size())) continue;
        const QColor& colour = colours[static_cast<std::size_t>(span.colour - 1)];
        // A weighted brightness from 0 to 1; above 0.55 the text is black, otherwise white.
        const double light = 0.299 * colour.redF() + 0.587 * colour.greenF() + 0.114 * colour.blueF();
        QTextCharFormat format;
        format.setBackground(colour);
        format.setForeground(light > 0.55 ? QColor(Qt::black) : QColor(Qt::white));
        // The start counts from the cursor: with the cursor at 5, a clue starting at 2 is given
        // -3.
        attributes.append({QInputMethodEvent::TextFormat, span.start - cursor, span.length, format});
    }
    // The event is sent only when there are formats to show, or when the field still shows old
    // ones; an event with no attributes clears them.
    if (attributes.isEmpty() && !coloured_[side][line]) return;
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(field, &event);
    coloured_[side][line] = !attributes.isEmpty();
}

void ClueWindow::Solve_Click() {
    // Check refreshes valid_ from the fields as they are now.
    Check();
    if (!valid_) return;
    const PuzzleClues clues = Clues();
    if (const std::optional<std::string> failure = FinalCheck(clues)) {
        Ui().ShowMessage(MessageIcon::Error, "Ошибка", *failure);
        return;
    }
    // closing_ is set before the signal and accept, so it already says Solved when they run.
    closing_ = Closing::Solved;
    emit SolveRequested(clues);
    accept();
}

void ClueWindow::Save_Click() {
    Check();
    if (!valid_) return;
    // The window saves nothing itself; whoever receives SaveRequested writes the file, and calls
    // Saved() so that it counts as unchanged.
    emit SaveRequested(Clues());
}

// Enter presses the button that has the focus and nothing else; Esc is the
// dialog's own (reject: "Отмена").
void ClueWindow::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            if (button->isEnabled()) button->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace plometa::cluewindow
