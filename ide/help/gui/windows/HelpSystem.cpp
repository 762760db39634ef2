#include "HelpSystem.h"

#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"

#include <QFile>
#include <QFileInfo>

HelpSystem::HelpSystem(QWidget *mainWindow, const QPixmap &icon, HelpContentsHost host) : QObject(mainWindow)
{
    setObjectName(QStringLiteral("help-system"));
    host.loadContentsFile = [this](const QString &path, ContentsListViewItem *parent) { loadContentsFile(path, parent); };
    host.reload = [this] { initialize(); };
    m_window = new HelpContentsWindow(icon, mainWindow, std::move(host));
}

void HelpSystem::addContentsFile(const QString &path)
{
    if (!m_files.contains(path))
        m_files << path;
}

void HelpSystem::loadContentsFile(const QString &path, ContentsListViewItem *parent)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    HelpContents contents;
    // A damaged file still shows what could be read of its tree.
    const bool whole = readHelpContents(bytes, contents);
    if (!whole && contents.root.title.isNull() && contents.root.children.empty())
        return;
    m_window->readContents(contents, parent, QFileInfo(path).absolutePath());
}

void HelpSystem::initializeOnFirstUse()
{
    m_window->setContentsLoader([this] { initialize(); });
}

void HelpSystem::initialize()
{
    m_window->setContentsLoader(nullptr);
    m_window->clearContents();
    for (const QString &path : m_files) {
        const QString binary = contentsBinaryPath(path);
        if (QFileInfo::exists(binary))
            loadContentsFile(binary);
    }
    m_window->populatePackages();
}

void HelpSystem::showHelpOnKeyword(const QString &keyword)
{
    if (showWindow)
        showWindow(m_window);
    m_window->setSearchText(keyword.trimmed());
    m_window->doSearch();
    if (QTreeWidgetItem *first = m_window->resultList()->topLevelItem(0))
        m_window->resultClicked(first);
}
