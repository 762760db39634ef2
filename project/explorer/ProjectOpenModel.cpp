#include "project/explorer/ProjectOpenModel.h"

#include "core/Formatting.h"
#include "kit/KestModelListView.h"
#include "kit/KitIcons.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int iconSize = 16;
constexpr int shortNameLength = 40;

QPixmap styleIcon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(iconSize);
}

QPixmap providerIcon(const QFileInfo &info)
{
    // Rows normally bring the picture their place's store found; this is the rare rest.
    const QFileIconProvider provider;
    return provider.icon(info).pixmap(iconSize);
}

} // namespace

FileDisplay fileDisplay(const QFileInfo &info, int flags, const QPixmap &fallback)
{
    FileDisplay display;
    const QString absolute = info.absoluteFilePath();
    if (absolute == QLatin1String("//")) {
        display.name = QStringLiteral("Computer");
        display.icon = styleIcon(QStyle::SP_ComputerIcon);
        return display;
    }
    display.name = (flags & 1) && !info.fileName().isEmpty() ? info.fileName() : absolute;
    if (info.isDir() && info.isRoot())
        display.icon = styleIcon(QStyle::SP_DriveHDIcon);
    else if (info.isDir())
        display.icon = styleIcon(QStyle::SP_DirIcon);
    else {
        if (flags & 8)
            display.icon = providerIcon(info);
        if (display.icon.isNull())
            display.icon = fallback;
        if (display.icon.isNull())
            display.icon = kitIcon(KitIconId::Document);
    }
    display.name = QDir::toNativeSeparators(display.name);
    if ((flags & 2) && display.name.size() > shortNameLength)
        display.name = display.name.left(shortNameLength - 3) + QStringLiteral("...");
    return display;
}

QPixmap fileIcon(const QFileInfo &info, int flags, const QPixmap &fallback)
{
    return fileDisplay(info, flags, fallback).icon;
}

ProjectOpenRow::ProjectOpenRow(const QFileInfo &fileInfo, const QString &displayName, const QPixmap &picture)
    : info(fileInfo), icon(picture)
{
    QString name = displayName;
    // Only a root has no file name; asking the file system about every entry here would cost a
    // call per file at each listing, so sizes and times are read when they are shown or sorted.
    if (info.fileName().isEmpty() && info.isDir() && info.isRoot()) {
        const FileDisplay display = fileDisplay(info, 1, QPixmap());
        if (name.isEmpty())
            name = display.name;
        icon = display.icon;
    } else if (icon.isNull()) {
        icon = fileIcon(info, 8, kitIcon(KitIconId::Document));
    }
    fileText = name.isEmpty() ? info.fileName() : name;
    lowerText = fileText.toLower();
}

qint64 ProjectOpenRow::size() const
{
    return info.isFile() ? info.size() : -1;
}

qint64 ProjectOpenRow::modified() const
{
    return info.lastModified().toMSecsSinceEpoch();
}

ProjectOpenModel::ProjectOpenModel(QObject *parent, int unitMode) : QAbstractTableModel(parent), m_unitMode(unitMode) {}

void ProjectOpenModel::setRows(std::vector<ProjectOpenRow> rows)
{
    m_readUnitMode = m_unitMode >= 0 ? m_unitMode
                                     : environmentSettingText(EnvironmentSettings::SizeDisplayUnit, "1").toInt();
    beginResetModel();
    m_rows = std::move(rows);
    sortRows();
    narrow();
    endResetModel();
}

void ProjectOpenModel::setFilter(const QString &pattern)
{
    beginResetModel();
    m_filter = pattern;
    narrow();
    endResetModel();
}

const ProjectOpenRow *ProjectOpenModel::row(int shown) const
{
    return shown >= 0 && shown < int(m_shown.size()) ? &m_rows[size_t(m_shown[size_t(shown)].row)] : nullptr;
}

void ProjectOpenModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged();
    // The current row and the selection stay on their files.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> files;
    files.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        files.push_back(index.isValid() && index.row() < int(m_shown.size()) ? m_shown[size_t(index.row())].row : -1);
    m_sortColumn = column;
    m_sortOrder = order;
    sortRows();
    narrow();
    std::vector<int> shownAt(m_rows.size(), -1);
    for (size_t i = 0; i < m_shown.size(); ++i)
        shownAt[size_t(m_shown[i].row)] = int(i);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int file = files[size_t(i)];
        const int at = file >= 0 ? shownAt[size_t(file)] : -1;
        after.append(at >= 0 ? index(at, before.at(i).column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void ProjectOpenModel::sortRows()
{
    const int column = m_sortColumn;
    m_order.resize(m_rows.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = int(i);
    // A descending sort keeps equal rows in the order an ascending one gives them, as the
    // item lists did.
    const auto less = [column, this](int left, int right) {
        const ProjectOpenRow &a = m_rows[size_t(left)];
        const ProjectOpenRow &b = m_rows[size_t(right)];
        if (column == SizeColumn && a.size() != b.size())
            return a.size() < b.size();
        if (column == ModifiedColumn && a.modified() != b.modified())
            return a.modified() < b.modified();
        return a.fileText.localeAwareCompare(b.fileText) < 0;
    };
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(), less);
    else
        std::stable_sort(m_order.begin(), m_order.end(), [&less](int a, int b) { return less(b, a); });
}

void ProjectOpenModel::narrow()
{
    m_shown.clear();
    m_shown.reserve(m_rows.size());
    m_firstStarting = -1;
    for (const int i : m_order) {
        const int at = m_filter.isEmpty() ? -1 : int(m_rows[size_t(i)].lowerText.indexOf(m_filter));
        if (at < 0 && !m_filter.isEmpty())
            continue;
        if (m_firstStarting < 0 && at <= 0)
            m_firstStarting = int(m_shown.size());
        m_shown.push_back({i, at});
    }
}

int ProjectOpenModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int ProjectOpenModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant ProjectOpenModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_shown.size()))
        return {};
    const Shown &shown = m_shown[size_t(index.row())];
    const ProjectOpenRow &row = m_rows[size_t(shown.row)];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // The texts of the rows on screen only, made when they are painted.
        switch (column) {
        case FileColumn:
            return row.fileText;
        case SizeColumn:
            return row.size() < 0 ? QString()
                                  : formatByteSize(quint64(row.size()), m_readUnitMode, QStringLiteral("bytes"),
                                                 QStringLiteral("B"), true, true) +
                                      QLatin1Char(' ');
        case ModifiedColumn:
            return QString(QLatin1Char(' ') + formatDateTime(row.info.lastModified()));
        default:
            return QString();
        }
    case Qt::DecorationRole:
        return column == FileColumn ? QVariant(row.icon) : QVariant();
    case KestModelListView::HighlightStartRole:
        return column == FileColumn && shown.highlight >= 0 ? shown.highlight : -1;
    case KestModelListView::HighlightLengthRole:
        return column == FileColumn && shown.highlight >= 0 ? int(m_filter.size()) : 0;
    default:
        return {};
    }
}

QVariant ProjectOpenModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        static const char *const titles[] = {"File", "Size", "Modified", "Path"};
        return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QString();
    }
    if (role == Qt::TextAlignmentRole && section == SizeColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}
