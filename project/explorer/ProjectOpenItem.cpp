#include "project/explorer/ProjectOpenItem.h"

#include "core/Formatting.h"
#include "kit/KestListView.h"
#include "kit/KitIcons.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QStyle>

#include <typeinfo>

namespace {

constexpr int iconSize = 16;
constexpr int shortNameLength = 40;

QPixmap styleIcon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(iconSize);
}

QPixmap providerIcon(const QFileInfo &info)
{
    // Made once: the provider is costly, and the dialog asks for every row.
    static QFileIconProvider provider;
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

ProjectOpenItem::ProjectOpenItem(KestListView *view, const QFileInfo &info, const QString &displayName,
                                 const QPixmap &icon, int unitMode)
    : KestListViewItem(view), m_info(info), m_displayName(displayName), m_icon(icon)
{
    if (info.isDir() && info.isRoot()) {
        const FileDisplay display = fileDisplay(info, 1, QPixmap());
        if (m_displayName.isEmpty())
            m_displayName = display.name;
        m_icon = display.icon;
    } else if (m_icon.isNull()) {
        m_icon = fileIcon(info, 8, kitIcon(KitIconId::Document));
    }
    m_fileText = m_displayName.isEmpty() ? info.fileName() : m_displayName;
    m_modified = info.lastModified().toMSecsSinceEpoch();
    setText(FileColumn, m_fileText);
    if (info.isFile()) {
        m_size = info.size();
        if (unitMode < 0)
            unitMode = environmentSettingText(EnvironmentSettings::SizeDisplayUnit, "1").toInt();
        setText(SizeColumn, formatByteSize(quint64(info.size()), unitMode, QStringLiteral("bytes"),
                                           QStringLiteral("B"), true, true) +
                                QLatin1Char(' '));
    }
    setText(ModifiedColumn, QLatin1Char(' ') + formatDateTime(info.lastModified()));
    setText(PathColumn, m_path);
    setPixmap(FileColumn, m_icon);
}

int ProjectOpenItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    // The exact type, not a cast: the sort asks this for every pair it compares.
    if (!other || typeid(*other) != typeid(ProjectOpenItem))
        return KestListViewItem::compare(other, column, ascending);
    const auto *row = static_cast<const ProjectOpenItem *>(other);
    if (row->sortGroup() != sortGroup())
        return KestListViewItem::compare(other, column, ascending);
    if (column == SizeColumn && m_size != row->m_size)
        return m_size < row->m_size ? -1 : 1;
    if (column == ModifiedColumn && m_modified != row->m_modified)
        return m_modified < row->m_modified ? -1 : 1;
    const int c = m_fileText.localeAwareCompare(row->m_fileText);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
