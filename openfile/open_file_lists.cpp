#include "openfile/open_file_lists.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "platform/file_names.h"

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace plometa::openfile {

namespace {

constexpr int PathRole = Qt::UserRole;

// An absolute path without "." and ".." parts and without a trailing "/"
// (except the root itself).
QString CleanFolder(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

QString ParentFolder(const QString& folder) {
    const qsizetype cut = folder.lastIndexOf(QLatin1Char('/'));
    return cut <= 0 ? QStringLiteral("/") : folder.left(cut);
}

bool Contains(const QString& root, const QString& folder) {
    return root == QLatin1String("/") || folder == root || folder.startsWith(root + QLatin1Char('/'));
}

QString DriveText(const QString& root) {
    const QStorageInfo info(root);
    if (info.isValid() && info.isReady() && info.rootPath() == root && !info.name().isEmpty()) {
        return root + QStringLiteral("  [") + info.name() + QLatin1Char(']');
    }
    return root;
}

}  // namespace

QString JoinFolderAndFile(const QString& folder, const QString& name) {
    const QString joined = folder + QLatin1Char('/') + name;
    if (joined.contains(QLatin1String("//"))) return folder + name;
    return joined;
}

QByteArray JoinFolderAndFile(const QByteArray& folder, const QByteArray& name) {
    const QByteArray joined = folder + '/' + name;
    if (joined.contains("//")) return folder + name;
    return joined;
}

bool FolderReadable(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir()) return false;
#ifdef Q_OS_UNIX
    // Permission bits alone do not tell (the superuser reads anything, a
    // vanished medium still has its mount point): try to list it.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) return false;
    ::closedir(dir);
    return true;
#else
    return info.isReadable();
#endif
}

QStringList MountedDrives() {
    QStringList roots = {QStringLiteral("/")};
    const auto add = [&roots](const QString& root) {
        if (!root.isEmpty() && !roots.contains(root)) roots.append(root);
    };
    for (const QString& folder : {QDir::homePath(), QDir::currentPath()}) {
        const QStorageInfo info(folder);
        if (info.isValid()) add(info.rootPath());
    }
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        for (const char* media : {"/media/", "/mnt/", "/run/media/"}) {
            if (root.startsWith(QLatin1String(media))) add(root);
        }
    }
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

bool DriveReady(const QString& root) {
    const QStorageInfo info(root);
    // A medium that was taken out leaves its mount point behind: the folder
    // is then part of the volume above it.
    if (!info.isValid() || !info.isReady() || info.rootPath() != root) return false;
    return FolderReadable(root);
}

// ---- Drive1 ---------------------------------------------------------------

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {}

void DriveList::Refresh(const QString& keep) {
    const QSignalBlocker quiet(this);
    clear();
    QStringList roots = MountedDrives();
    if (!keep.isEmpty() && !roots.contains(keep)) roots.append(keep);
    for (const QString& root : roots) addItem(DriveText(root), root);
    setCurrentIndex(std::max(0, findData(keep)));
}

QString DriveList::Drive() const { return currentData(PathRole).toString(); }

void DriveList::SetDrive(const QString& root) {
    int index = findData(root);
    if (index < 0) {
        {
            const QSignalBlocker quiet(this);
            addItem(DriveText(root), root);
        }
        index = count() - 1;
    }
    setCurrentIndex(index);
}

QString DriveList::DriveOf(const QString& folder) const {
    QString best = QStringLiteral("/");
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i, PathRole).toString();
        if (Contains(root, folder) && root.size() > best.size()) best = root;
    }
    return best;
}

void DriveList::showPopup() {
    Refresh(Drive());
    QComboBox::showPopup();
}

// ---- Dir1 -----------------------------------------------------------------

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(10);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long names scroll sideways instead of being cut.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { Open(item); });
}

bool FolderList::SetPath(const QString& folder) {
    const QString clean = CleanFolder(folder);
    if (!FolderReadable(clean)) return false;
    if (clean == path_) return true;
    path_ = clean;
    Fill();
    emit Change();
    return true;
}

void FolderList::ShowNearest(const QString& start) {
    QString folder = start.isEmpty() ? QStringLiteral("/") : CleanFolder(start);
    while (folder != QLatin1String("/") && !FolderReadable(folder)) folder = ParentFolder(folder);
    const bool changed = folder != path_;
    path_ = folder;
    Fill();
    if (changed) emit Change();
}

QString FolderList::ItemPath(const QTreeWidgetItem* item) {
    return item == nullptr ? QString() : item->data(0, PathRole).toString();
}

QTreeWidgetItem* FolderList::SubfolderItem(const QString& name) const {
    const QString wanted = JoinFolderAndFile(path_, name);
    QTreeWidgetItemIterator it(const_cast<FolderList*>(this));
    for (; *it != nullptr; ++it) {
        if (ItemPath(*it) == wanted) return *it;
    }
    return nullptr;
}

void FolderList::Open(QTreeWidgetItem* item) {
    const QString folder = ItemPath(item);
    if (folder.isEmpty() || folder == path_) return;
    if (!SetPath(folder)) Fill();  // refused: list what is there now
}

void FolderList::Fill() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the root down to the current folder.
    auto* item = new QTreeWidgetItem(this, {QStringLiteral("/")});
    item->setIcon(0, open);
    item->setData(0, PathRole, QStringLiteral("/"));
    QString folder = QStringLiteral("/");
    for (const QString& part : path_.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        folder = JoinFolderAndFile(folder, part);
        item = new QTreeWidgetItem(item, {part});
        item->setIcon(0, open);
        item->setData(0, PathRole, folder);
    }
    QTreeWidgetItem* current = item;

    // The current folder's subfolders.
    const QStringList names = QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                    QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : names) {
        auto* sub = new QTreeWidgetItem(current, {name});
        sub->setIcon(0, closed);
        sub->setData(0, PathRole, JoinFolderAndFile(path_, name));
    }

    expandAll();
    setCurrentItem(current);
    scrollToItem(current);
}

// ---- File1 ----------------------------------------------------------------

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FileList::SetPath(const QString& folder) {
    path_ = folder;
    Refresh();
}

namespace {

// The names of the folder's regular files (or links to them) that match the
// pattern in any letter case, hidden files left out, as the file system gives
// them: a name that is not valid in the local encoding keeps its bytes.
QList<QByteArray> MatchingFileNames(const QString& folder) {
    QList<QByteArray> names;
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (dir == nullptr) return names;
    const QByteArray suffix = QByteArray(FileList::Pattern).mid(1);  // ".cwd"
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') || !name.toLower().endsWith(suffix)) continue;
        struct stat info {};
        const QByteArray full = JoinFolderAndFile(path, name);
        if (::stat(full.constData(), &info) == 0 && S_ISREG(info.st_mode)) names.append(name);
    }
    ::closedir(dir);
#else
    const QDir dir(folder, QString::fromLatin1(FileList::Pattern), QDir::NoSort, QDir::Files);
    for (const QString& name : dir.entryList()) names.append(QFile::encodeName(name));
#endif
    return names;
}

}  // namespace

void FileList::Refresh() {
    clear();
    if (path_.isEmpty()) return;
    struct Entry {
        QString shown;
        QByteArray name;
    };
    std::vector<Entry> entries;
    for (const QByteArray& name : MatchingFileNames(path_))
        entries.push_back({platform::DisplayFileName(name), name});
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(entries.begin(), entries.end(),
              [&order](const Entry& a, const Entry& b) { return order.compare(a.shown, b.shown) < 0; });
    for (const Entry& entry : entries) {
        auto* item = new QListWidgetItem(entry.shown, this);
        item->setData(PathRole, entry.name);
    }
}

QString FileList::FileName() const {
    const QList<QListWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

QByteArray FileList::FilePath() const {
    const QList<QListWidgetItem*> chosen = selectedItems();
    if (chosen.isEmpty()) return {};
    return JoinFolderAndFile(QFile::encodeName(path_), chosen.first()->data(PathRole).toByteArray());
}

}  // namespace plometa::openfile
