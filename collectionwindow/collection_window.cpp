/*
 * Builds the chooser for a collection's puzzles: one row per entry, with the entry's place in the
 * collection kept as user data on the Number column, so that hiding rows while filtering never
 * changes what a row stands for. The filter field hides the rows that do not match and moves the
 * current row to the first one still shown, and a key filter passes the arrow and page keys from
 * that field on to the list. Choose writes the stored place into chosen_ and into the user's
 * settings, under a key made from the path, and then accepts. The constructor reads that value
 * back through Remembered, so the window opens on the same row next time.
 */
#include "collectionwindow/collection_window.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace plometa::collectionwindow {

namespace {

// Column indices, in the order the header labels are set; ColumnCount ends the list and bounds
// every loop over all the columns.
enum Column { Number, Title, Author, Size, Colour, ColumnCount };

// The settings kept by the windows: the user's, by the program's name.
QSettings Settings() {
    // Ini format in the user scope, with "plometa" as both organisation and application name, so
    // each fresh object opens the same file: Choose writes through one and Remembered reads
    // through another.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("plometa"),
                     QStringLiteral("plometa"));
}

// A path as a key of its own: its slashes would otherwise make groups.
QString Key(const QString& path) {
    // The path is encoded as UTF-8 and then percent-encoded, so each slash becomes %2F and the
    // whole path stays one key inside the group; "/a/b.txt" gives
    // "CollectionChoices/%2Fa%2Fb.txt". Non-ASCII bytes also become escapes, which is why Latin-1
    // is enough to turn the result back into a QString.
    return QStringLiteral("CollectionChoices/") + QString::fromLatin1(path.toUtf8().toPercentEncoding());
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The keys that move through the list, sent on to it from the filter field,
// so that the user can type a few letters and go down to the line at once.
class ListKeys : public QObject {
public:
    ListKeys(QTreeWidget* list, QObject* parent) : QObject(parent), list_(list) {}

protected:
    // Only Up, Down, PageUp and PageDown are taken. A copy of the press, with the same key,
    // modifiers and text, goes straight to the list, and returning true keeps the filter field
    // from handling the original. Every other event passes through, so letters, Home and End still
    // edit the filter.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                key == Qt::Key_PageDown) {
                const auto* press = static_cast<QKeyEvent*>(event);
                QKeyEvent copy(QEvent::KeyPress, press->key(), press->modifiers(), press->text());
                // Focus moves to the list first, so the keys that follow, Enter included, reach
                // the list directly and no longer pass through this filter.
                list_->setFocus();
                QCoreApplication::sendEvent(list_, &copy);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget* list_;
};

}  // namespace

CollectionWindow::CollectionWindow(const PuzzleCollection& collection, const QString& path, QWidget* parent)
    : QDialog(parent), path_(path) {
    setObjectName(QStringLiteral("CollectionWindow"));
    setWindowTitle(QStringLiteral("Сборник кроссвордов"));

    auto* layout = new QVBoxLayout(this);
    auto* find = new QLabel(QStringLiteral("&Найти:"), this);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("CollectionFilter"));
    filter_->setPlaceholderText(QStringLiteral("номер, название или автор"));
    filter_->setClearButtonEnabled(true);
    find->setBuddy(filter_);
    layout->addWidget(find);
    layout->addWidget(filter_);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("CollectionList"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHeaderLabels({QStringLiteral("№"), QStringLiteral("Название"), QStringLiteral("Автор"),
                            QStringLiteral("Размер"), QStringLiteral("Цвет")});
    // The brush for disabled text in the window's palette greys the entries whose clues could not
    // be read.
    const QBrush greyed = palette().brush(QPalette::Disabled, QPalette::Text);
    for (std::size_t i = 0; i < collection.entries.size(); ++i) {
        const CollectionEntry& entry = collection.entries[i];
        auto* item = new QTreeWidgetItem(list_);
        // entry.index is the number shown and the one the filter compares; the row's place in
        // collection.entries is stored separately below and need not equal it.
        item->setText(Number, QString::number(entry.index));
        item->setTextAlignment(Number, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(Title, Text(entry.title));
        item->setText(Author, Text(entry.author));
        // The size stays empty when either count is zero or negative.
        if (entry.rows > 0 && entry.cols > 0) {
            item->setText(Size, QStringLiteral("%1 × %2").arg(entry.rows).arg(entry.cols));
        }
        item->setText(Colour, entry.colour ? QStringLiteral("цветной") : QStringLiteral("чёрно-белый"));
        // The place in entries, from 0, which Choose hands out as Chosen().
        item->setData(Number, Qt::UserRole, static_cast<int>(i));
        // An unreadable entry stays listed and can still be chosen; only its colour differs, and
        // every column carries parsed.failure as its tooltip.
        if (!entry.parsed.clues) {
            for (int column = 0; column < ColumnCount; ++column) {
                item->setForeground(column, greyed);
                item->setToolTip(column, Text(entry.parsed.failure));
            }
        }
    }
    // Each column is sized to its content once, and then only Title takes up the spare width,
    // since the last section no longer stretches.
    for (int column = 0; column < ColumnCount; ++column) list_->resizeColumnToContents(column);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(Title, QHeaderView::Stretch);
    layout->addWidget(list_, 1);

    auto* buttons = new QDialogButtonBox(this);
    open_ = buttons->addButton(QStringLiteral("Открыть"), QDialogButtonBox::AcceptRole);
    open_->setObjectName(QStringLiteral("OpenChosen"));
    open_->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelCollection"));
    layout->addWidget(buttons);

    connect(filter_, &QLineEdit::textChanged, this, &CollectionWindow::Filter);
    filter_->installEventFilter(new ListKeys(list_, this));
    // Enter in the list both activates the line and reaches the default
    // button: either way the line is chosen once.
    connect(list_, &QTreeWidget::itemActivated, this, &CollectionWindow::Choose);
    connect(open_, &QPushButton::clicked, this, &CollectionWindow::Choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Открыть follows the current row: it is disabled when there is none or when that row is
    // hidden.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        open_->setEnabled(current != nullptr && !current->isHidden());
    });

    // A remembered place outside the list, or -1 when there is none, starts on the first row; an
    // empty collection leaves no current row and Открыть disabled.
    const int remembered = Remembered(path_);
    QTreeWidgetItem* start =
        list_->topLevelItem(remembered >= 0 && remembered < list_->topLevelItemCount() ? remembered : 0);
    list_->setCurrentItem(start);
    if (start != nullptr) list_->scrollToItem(start, QAbstractItemView::PositionAtCenter);
    open_->setEnabled(start != nullptr);
    list_->setFocus();
    resize(640, 420);
}

// A missing key or a value that is not a number fails toInt and gives -1. The value is not checked
// against any collection size here; the constructor does that.
int CollectionWindow::Remembered(const QString& path) {
    bool ok = false;
    const int index = Settings().value(Key(path)).toInt(&ok);
    return ok ? index : -1;
}

void CollectionWindow::Filter(const QString& text) {
    // The text is trimmed, and an empty one shows every row. The number must match exactly, so "1"
    // shows entry 1 but not 12, while title and author match any case-insensitive substring.
    const QString wanted = text.trimmed();
    QTreeWidgetItem* firstShown = nullptr;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        const bool shown = wanted.isEmpty() || item->text(Number) == wanted ||
                           item->text(Title).contains(wanted, Qt::CaseInsensitive) ||
                           item->text(Author).contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && firstShown == nullptr) firstShown = item;
    }
    QTreeWidgetItem* current = list_->currentItem();
    // The current row stays if it is still shown; otherwise the first shown row becomes current,
    // or none when nothing matches.
    if (current == nullptr || current->isHidden()) list_->setCurrentItem(firstShown);
    open_->setEnabled(list_->currentItem() != nullptr && !list_->currentItem()->isHidden());
}

void CollectionWindow::Choose() {
    QTreeWidgetItem* current = list_->currentItem();
    // result() turns Accepted only once accept() below has run, so a second call for the same key
    // press returns here.
    if (current == nullptr || current->isHidden() || result() == QDialog::Accepted) return;
    chosen_ = current->data(Number, Qt::UserRole).toInt();
    // Written before accept(), under the same key that Remembered reads.
    Settings().setValue(Key(path_), chosen_);
    accept();
}

}  // namespace plometa::collectionwindow
