#include "openfile/open_file_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <string>

#include "input/cwd_reader.h"
#include "model/model.h"
#include "model/window_system.h"
#include "openfile/open_file_lists.h"
#include "platform/file_names.h"
#include "platform/twips.h"

namespace plometa::openfile {

namespace {

// The window's inner size, twips.
constexpr int InnerWidth = 6255;
constexpr int InnerHeight = 4860;

struct Place {
    int left, top, width, height;  // twips
};

QLabel* AddLabel(QWidget* parent, const char* name, const char* text, Place p) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(platform::TwipsRectToPixels(p.left, p.top, p.width, p.height));
    return label;
}

template <typename Control>
Control* Placed(Control* control, const char* name, Place p) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(platform::TwipsRectToPixels(p.left, p.top, p.width, p.height));
    return control;
}

}  // namespace

OpenFileWindow::OpenFileWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Открытие файла"));
    // Fixed single border: a title bar with a close box, no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);  // closing it ends it; the next opening builds it anew
    setSizeGripEnabled(false);
    setFixedSize(platform::TwipsSizeToPixels(InnerWidth, InnerHeight));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    setFont(font);

    // Created in the order of the keyboard focus.
    AddLabel(this, "Label2", "Диск", {120, 120, 2895, 255});
    drive1_ = Placed(new DriveList(this), "Drive1", {120, 360, 2895, 315});
    AddLabel(this, "Label3", "Папка", {120, 870, 2895, 255});
    dir1_ = Placed(new FolderList(this), "Dir1", {120, 1110, 2895, 3015});
    AddLabel(this, "Label1", "Список файлов cwd", {3240, 135, 2895, 255});
    file1_ = Placed(new FileList(this), "File1", {3240, 345, 2895, 3795});
    command2_ = Placed(new QPushButton(QStringLiteral("Отмена"), this), "Command2", {360, 4320, 2415, 375});
    command1_ =
        Placed(new QPushButton(QStringLiteral("Загрузка"), this), "Command1", {3480, 4320, 2400, 390});
    command1_->setDefault(true);

    // The first drive and folder: the program's current folder.
    const QString start = QDir::currentPath();
    drive1_->Refresh(QString());
    drive1_->Refresh(drive1_->DriveOf(start));
    connect(dir1_, &FolderList::Change, this, [this] { Dir1_Change(); });
    connect(drive1_, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    dir1_->ShowNearest(start);

    // Centred on the screen.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) move(screen->geometry().center() - rect().center());
}

void OpenFileWindow::Drive1_Change() {
    const QString drive = drive1_->Drive();
    const QString folder = lastFolder_.value(drive, drive);
    const bool ready = DriveReady(drive) && (dir1_->SetPath(folder) || dir1_->SetPath(drive));
    if (ready) return;
    Ui().ShowMessage(MessageIcon::Error, "Ошибка", "Устройство не готово.");
    // Back to the drive of the folder still shown (a change of its own).
    drive1_->SetDrive(drive1_->DriveOf(dir1_->Path()));
}

void OpenFileWindow::Dir1_Change() {
    const QString folder = dir1_->Path();
    lastFolder_.insert(drive1_->DriveOf(folder), folder);
    file1_->SetPath(folder);
}

void OpenFileWindow::Command1_Click() {
    const QString name = file1_->FileName();
    if (name.isEmpty()) {
        Ui().ShowMessage(MessageIcon::Error, "Ошибка открытия", "Выберите файл из списка!");
        return;
    }
    // The name's own bytes reach the reader, also when they are not valid in
    // the local encoding; the path is shown as the system reads it.
    const QByteArray bytes = file1_->FilePath();
    const QString path = platform::DisplayFileName(bytes);
    Staging.PuzzleFilePath = bytes.toStdString();
    const std::string file = Staging.PuzzleFilePath;
    if (!ReadCwdFile(file, ReaderWording::OpenFile)) return;  // the message has been shown
    emit Loaded(name, path);
    hide();
}

void OpenFileWindow::Command2_Click() {
    emit Cancelled();
    hide();
}

void OpenFileWindow::Form_Unload() { Command2_Click(); }

void OpenFileWindow::reject() { command2_->click(); }

void OpenFileWindow::closeEvent(QCloseEvent* event) {
    if (isVisible()) Form_Unload();
    event->accept();
}

void OpenFileWindow::Open() {
    file1_->Refresh();
    dir1_->Refresh();
    show();
    activateWindow();
}

}  // namespace plometa::openfile
