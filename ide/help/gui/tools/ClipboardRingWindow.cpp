#include "ide/help/gui/tools/ClipboardRingWindow.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/help/gui/FontDialog.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const contentsKey = "Environment/Clipboard Ring/Contents";
const char *const maxEntriesKey = "Environment/Clipboard Ring/Max Entries";
const char *const saveKey = "Environment/Clipboard Ring/Save";

constexpr int shownLineCount = 3;

} // namespace

ClipboardScrollView::ClipboardScrollView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

ClipboardToolButton::ClipboardToolButton(const QString &text, QWidget *parent) : QToolButton(parent), m_text(text)
{
    setObjectName(QStringLiteral("clipboard-ring-button"));
    setCheckable(true);
    setAutoRaise(true);
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        m_lines.append(line);
    setFont(defaultFixedFont(-1));
    const int lines = std::max(1, int(std::min<qsizetype>(m_lines.size(), shownLineCount)));
    setFixedHeight(lines * fontMetrics().lineSpacing() + 4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(m_lines.mid(0, shownLineCount).join(QLatin1Char('\n')));

    m_menu = new QMenu(this);
    m_paste = m_menu->addAction(QStringLiteral("&Paste"));
    m_paste->setStatusTip(QStringLiteral("Pastes the item into the active document."));
    m_paste->setWhatsThis(QStringLiteral("<b>Paste&nbsp</b><p>Copies the contents of the clipboard ring item to "
                                         "the insertion point and removes any selection."));
    m_delete = m_menu->addAction(QStringLiteral("&Delete"));
    m_delete->setStatusTip(QStringLiteral("Removes the item from the clipboard ring."));
    m_delete->setWhatsThis(QStringLiteral("<b>Delete</b><p>Removes the item from the clipboard ring."));
}

void ClipboardToolButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    const QPixmap &ring = commandIcon(QStringLiteral("paste-all"));
    if (!ring.isNull())
        painter.drawPixmap(3, 2, ring.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    // The text stops short of the scroll bar, whatever this button's own width.
    int room = width() - 44;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            room = scroll->viewport()->width() - 44;
            break;
        }
    const QStringList lines = shownLines();
    for (int i = 0; i < lines.size(); ++i) {
        const QString shown = metrics.elidedText(lines.at(i).trimmed(), Qt::ElideRight, std::max(0, room));
        painter.drawText(24, metrics.ascent() + i * metrics.lineSpacing() + 1, shown);
    }
}

void ClipboardToolButton::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->exec(event->globalPos());
    event->accept();
}

ClipboardRingWindow::ClipboardRingWindow(const QString &title, const QPixmap &icon, const QString &commandId,
                                         QWidget *mainWindow, const QString &objectName, ShellContext context)
    : KestDockWindow(title, icon, commandId, mainWindow, objectName), m_shell(std::move(context))
{
    if (GUIBuilder *builder = guiBuilder())
        builder->build(toolStrip(), QStringLiteral("ClipboardRingStrip"));

    m_scroll = new ClipboardScrollView(this);
    m_groupFrame = new QFrame(m_scroll->viewport());
    m_groupFrame->setObjectName(QStringLiteral("clipboard-ring-group"));
    m_groupFrame->setFrameShape(QFrame::NoFrame);
    m_groupFrame->setFocusPolicy(Qt::StrongFocus);
    m_groupLayout = new QVBoxLayout(m_groupFrame);
    m_groupLayout->setContentsMargins(2, 2, 2, 2);
    m_groupLayout->setSpacing(4);
    m_groupLayout->setAlignment(Qt::AlignTop);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_scroll->setWidget(m_groupFrame);
    contentsLayout()->addWidget(m_scroll, 100);
    setFocusProxy(m_groupFrame);
}

ClipboardRingWindow::~ClipboardRingWindow()
{
    if (CodeEdit::clipboardRing() == this)
        CodeEdit::setClipboardRing(nullptr);
}

QString ClipboardRingWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockRightMiddle");
}

PropertyValue *ClipboardRingWindow::setting(const char *key) const
{
    EnvironmentSettings *settings = m_shell.environment();
    return settings ? settings->catalogueSetting(QLatin1String(key)) : nullptr;
}

QStringList ClipboardRingWindow::storedContents() const
{
    if (PropertyValue *value = setting(contentsKey))
        return value->toStringList(false);
    return m_localContents;
}

void ClipboardRingWindow::storeContents(const QStringList &texts)
{
    if (PropertyValue *value = setting(contentsKey))
        value->setValue(texts);
    else
        m_localContents = texts;
}

int ClipboardRingWindow::maxEntries() const
{
    PropertyValue *value = setting(maxEntriesKey);
    return value ? value->toInt() : 12;
}

ClipboardToolButton *ClipboardRingWindow::currentEntry() const
{
    return qobject_cast<ClipboardToolButton *>(m_group->checkedButton());
}

QString ClipboardRingWindow::currentText() const
{
    ClipboardToolButton *current = currentEntry();
    return current ? current->fullText() : QString();
}

QString ClipboardRingWindow::allItemsText() const
{
    QString all;
    for (ClipboardToolButton *entry : m_entries)
        all += entry->fullText();
    return all;
}

void ClipboardRingWindow::addClipboardItem(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("\n") || text == QLatin1String("\r"))
        return;
    if (ClipboardToolButton *current = currentEntry(); current && current->fullText() == text)
        return;
    // The check runs before the text goes in, so the ring holds one entry over the maximum.
    QStringList contents = storedContents();
    const int limit = maxEntries();
    while (contents.size() > limit) {
        contents.removeFirst();
        if (!m_entries.isEmpty())
            delete m_entries.takeFirst();
    }
    contents.append(text);
    storeContents(contents);

    auto *entry = new ClipboardToolButton(text, m_groupFrame);
    m_group->addButton(entry);
    m_groupLayout->insertWidget(0, entry);
    m_entries.append(entry);
    connect(entry, &QToolButton::clicked, this, &ClipboardRingWindow::fragmentClicked);
    connect(entry->pasteAction(), &QAction::triggered, this, &ClipboardRingWindow::fragmentPaste);
    connect(entry->deleteAction(), &QAction::triggered, this, &ClipboardRingWindow::fragmentDelete);
    entry->setChecked(true);
    entry->show();
}

void ClipboardRingWindow::clearRing()
{
    qDeleteAll(m_entries);
    m_entries.clear();
    storeContents({});
}

void ClipboardRingWindow::cycle()
{
    const int n = int(m_entries.size());
    if (n == 0)
        return;
    const int k = std::max(0, int(m_entries.indexOf(currentEntry())));
    m_entries.at((k + n - 1) % n)->setChecked(true);
}

ClipboardToolButton *ClipboardRingWindow::entryOfSender() const
{
    QObject *from = sender();
    if (auto *button = qobject_cast<ClipboardToolButton *>(from))
        return button;
    // A menu command: its menu belongs to the button.
    if (auto *action = qobject_cast<QAction *>(from))
        for (QObject *o = action->parent(); o; o = o->parent())
            if (auto *button = qobject_cast<ClipboardToolButton *>(o))
                return button;
    return nullptr;
}

void ClipboardRingWindow::fragmentClicked()
{
    if (ClipboardToolButton *entry = entryOfSender())
        emit pasteText(entry->fullText());
}

void ClipboardRingWindow::fragmentPaste()
{
    if (ClipboardToolButton *entry = entryOfSender())
        emit pasteText(entry->fullText());
}

void ClipboardRingWindow::fragmentDelete()
{
    ClipboardToolButton *entry = entryOfSender();
    const int index = int(m_entries.indexOf(entry));
    if (index < 0)
        return;
    m_entries.removeAt(index);
    // The stored list mirrors the entries, so the entry's own text sits at its index.
    QStringList contents = storedContents();
    if (index < contents.size() && contents.at(index) == entry->fullText())
        contents.removeAt(index);
    else
        contents.removeOne(entry->fullText());
    storeContents(contents);
    const bool wasCurrent = entry->isChecked();
    m_group->removeButton(entry);
    if (wasCurrent)
        entry->setChecked(false);
    entry->hide();
    // Its menu may still be closing.
    entry->deleteLater();
}

void ClipboardRingWindow::restoreContents()
{
    PropertyValue *save = setting(saveKey);
    const QStringList stored = storedContents();
    storeContents({});
    if (!save || !save->toBool())
        return;
    for (const QString &text : stored)
        addClipboardItem(text);
}
