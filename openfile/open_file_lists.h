// The three lists of the open-file window: the drives (mounted volumes), the
// folders of the chosen drive, and the puzzle files of the chosen folder.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

class QPainter;

namespace plometa::openfile {

// Joins a folder and a file name with one "/" between them.  A root folder's
// path already ends in "/": when the plain join holds "//" anywhere, the name
// follows the folder directly.
QString JoinFolderAndFile(const QString& folder, const QString& name);
// The same join for names as the file system gives them (bytes).
QByteArray JoinFolderAndFile(const QByteArray& folder, const QByteArray& name);

// True when the folder exists and its entries can be listed now.
bool FolderReadable(const QString& folder);

// The drives offered: the root file system, the volumes of the home folder
// and of the program's current folder, and everything mounted under /media,
// /mnt and /run/media (removable media; listed also when not ready).  Root
// paths, "/" first.
QStringList MountedDrives();

// True when the drive rooted at root is mounted, ready and its root folder
// can be listed.
bool DriveReady(const QString& root);

// Drive1: the drive list.  Each item's data is its root path.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent);

    // Lists the mounted drives again; keep stays chosen (and listed, even
    // when it is no longer mounted).  No change is signalled.
    void Refresh(const QString& keep);

    // Root path of the chosen drive.
    QString Drive() const;

    // Chooses the drive rooted at root, adding it to the list when missing.
    // A different choice is a change (currentIndexChanged).
    void SetDrive(const QString& root);

    // The listed drive a folder lies on: the one with the longest root path
    // that contains it ("/" contains every folder).
    QString DriveOf(const QString& folder) const;

protected:
    // Media inserted or removed since the last look show up when the list
    // is opened.
    void showPopup() override;
};

// Dir1: the folder list.  It shows the chain of folders from "/" down to the
// current folder, and the current folder's subfolders below it; opening any
// of them (double-click) makes it the current folder.  Enter is left to the
// window, whose default button it presses.
class FolderList : public QTreeWidget {
    Q_OBJECT

public:
    explicit FolderList(QWidget* parent);

    QString Path() const { return path_; }

    // Makes folder the current folder; a different folder is a change.  A
    // folder that cannot be read is refused: the result is false and the
    // current folder stays.
    bool SetPath(const QString& folder);

    // Makes folder, or when it cannot be read its nearest readable parent,
    // the current folder, and lists it anew; a different folder is a change.
    void ShowNearest(const QString& folder);

    // Lists the current folder again (ShowNearest of the current folder).
    void Refresh() { ShowNearest(path_); }

    // The folder an item stands for.
    static QString ItemPath(const QTreeWidgetItem* item);
    // The item of a subfolder of the current folder named name, or nullptr.
    QTreeWidgetItem* SubfolderItem(const QString& name) const;

    // Opens the folder of item, as a double-click does.  A folder that
    // vanished or cannot be read is not opened and drops out of the list;
    // nothing is said.
    void Open(QTreeWidgetItem* item);

signals:
    void Change();

protected:
    // Every folder of the chain is always open: no expand or collapse marks.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    void Fill();

    QString path_;
};

// File1: the files of one folder whose names match "*.cwd" in any letter
// case, sorted by name.  A file is chosen by selecting it.  Each item keeps
// its name's bytes as the file system gives them; the text shown is that
// name as the system reads it (platform::DisplayFileName), so that a name
// that is not valid in the local encoding is listed, readable, and can be
// loaded.
class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent);

    QString Path() const { return path_; }
    void SetPath(const QString& folder);
    void Refresh();

    // The selected file's name (no folder) as shown, or empty when none is
    // selected.
    QString FileName() const;
    // The selected file's path as the file system names it (the folder, "/"
    // and the name's own bytes), or empty when none is selected.
    QByteArray FilePath() const;

    static constexpr const char* Pattern = "*.cwd";

private:
    QString path_;
};

}  // namespace plometa::openfile
