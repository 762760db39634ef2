#include "ide/search/gui/bookmarks/BookmarksWindow.h"

#include "core/FilePath.h"
#include "core/ProductIdentity.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/search/gui/BookmarkDragObject.h"
#include "ide/search/gui/BookmarkEditDialog.h"
#include "ide/search/gui/bookmarks/BookmarkItem.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestToolButton.h"
#include "kit/PaletteStrip.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "project/solution/SessionElement.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace {

const QString defaultFillKey = QStringLiteral("Environment/Bookmark Default Fill");

// Names the strip's colour buttons, so scripted runs can pick a colour by name.
void nameColourButtons(PaletteStrip *strip, const QString &prefix)
{
    for (QToolButton *button : strip->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        button->setObjectName(prefix + button->text());
}

// A file's text of a line as the "Text" column shows it: white space simplified.
QString lineText(CodeEdit *editor, int line)
{
    const CodeTextLine *record = editor ? editor->buffer().lineAt(line) : nullptr;
    return record ? record->text.simplified() : QString();
}

} // namespace

PropertyValue *BookmarksWindow::fillSetting() const
{
    EnvironmentSettings *settings = shell.environment();
    if (!settings)
        return nullptr;
    PropertyValue *value = settings->findSetting(defaultFillKey);
    return value ? value : settings->catalogueSetting(defaultFillKey);
}

// --- The list ------------------------------------------------------------------------------------

BookmarkListView::BookmarkListView(QWidget *parent) : KestListView(parent, QStringLiteral("bookmark-list"))
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setAcceptDrops(false);
}

QList<Bookmark> BookmarkListView::selectedLinks() const
{
    QList<Bookmark> links;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<BookmarkItem *>(topLevelItem(i)); row && row->isSelected() && !row->path().isNull())
            links << row->toLink();
    return links;
}

void BookmarkListView::linesMoved()
{
    // A move keeps the rows' order (a file's rows keep theirs among themselves, and other
    // files' rows do not move), so there is nothing to sort; only the texts are new.
    viewport()->update();
}

QStringList BookmarkListView::mimeTypes() const
{
    return {QLatin1String(Bookmark::dragMimeType), QStringLiteral("text/uri-list")};
}

QMimeData *BookmarkListView::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    QList<Bookmark> links;
    for (QTreeWidgetItem *item : items)
        if (auto *row = dynamic_cast<BookmarkItem *>(item); row && !row->path().isNull())
            links << row->toLink();
    return links.isEmpty() ? nullptr : new BookmarkDragObject(links);
}

void BookmarkListView::startDrag(Qt::DropActions)
{
    BookmarkDragObject::startDrag(this, selectedLinks());
}

// --- Construction --------------------------------------------------------------------------------

BookmarksWindow::BookmarksWindow(const QString &title, const QPixmap &icon, const QString &commandId,
                                 QWidget *mainWindow, const QString &objectName, ShellContext context)
    : KestDockWindow(title, icon, commandId, mainWindow, objectName), shell(std::move(context))
{
    // Asks before deleting every bookmark unless the user has said not to.
    QString caption = this->title();
    caption.remove(u'&');
    auto *confirmationClass = new PropertyClass(
        QStringLiteral("Windows/") + caption + QStringLiteral("/Autoconfirm Delete"), QStringLiteral("(Internal)"),
        QStringLiteral("(Internal)"), QStringLiteral("Confirm Delete All"),
        QStringLiteral("Whether to ask before deleting every bookmark."), true);
    EnvironmentSettings *settings = shell.environment();
    if (settings)
        settings->adoptClass(confirmationClass);
    confirmation = new EnvironmentPropertyValue(confirmationClass, EnvironmentSettings::VersionStore);
    if (!settings) {
        confirmation->setParent(this);
        connect(this, &QObject::destroyed, [confirmationClass] { delete confirmationClass; });
    }

    fillButton = new KestToolButton(this, QStringLiteral("bookmark-default-fill"));
    fillButton->hide();
    auto *fillMenu = new KestPopupMenu(fillButton, QStringLiteral("bookmark-default-fill-menu"));
    fillMenu->setSideMarginOff(true);
    auto *strip = new PaletteStrip(fillMenu, QStringLiteral("bookmark-default-fill-strip"), 1, false);
    nameColourButtons(strip, QStringLiteral("bookmark-default-fill-"));
    auto *stripItem = new QWidgetAction(fillMenu);
    stripItem->setDefaultWidget(strip);
    fillMenu->addAction(stripItem);
    connect(strip, qOverload<const QString &>(&PaletteStrip::selected), this, &BookmarksWindow::setDefaultBookmarkFill);
    connect(strip, qOverload<const QString &>(&PaletteStrip::selected), fillMenu, &QMenu::close);
    fillButton->setMenu(fillMenu);
    fillButton->setPopupMode(QToolButton::InstantPopup);
    fillButton->setAutoRaise(true);
    fillButton->setToolTip(QStringLiteral("Default Bookmark Fill"));
    fillButton->setIcon(QIcon(fillSwatch(defaultBookmarkFill())));
    GUIBuilder::registerObjectAs(fillButton, QStringLiteral("DefaultBookmarkWidget"));

    if (settings)
        connect(settings, &EnvironmentSettings::settingChanged, this, &BookmarksWindow::settingChanged);

    const struct {
        const char *command;
        void (BookmarksWindow::*slot)();
    } own[] = {{"BookmarkEdit", &BookmarksWindow::editBookmark},
               {"BookmarkGoTo", qOverload<>(&BookmarksWindow::goToBookmark)},
               {"BookmarkDelete", &BookmarksWindow::deleteBookmark}};
    for (const auto &binding : own)
        if (KestAction *command = GUIBuilder::findCommand(QLatin1String(binding.command)))
            connect(command, &KestAction::activated, this, binding.slot);

    if (GUIBuilder *builder = guiBuilder())
        builder->build(toolStrip(), QStringLiteral("BookmarkStrip"));
    toolStrip()->addWidget(fillButton);
    fillButton->show();

    list = new BookmarkListView(this);
    list->setEmptyText(QStringLiteral("No bookmarks"));
    list->setColumnCount(3);
    list->setHeaderLabels({QString(), QStringLiteral("File Location"), QStringLiteral("Text")});
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    list->header()->setSectionsClickable(true);
    list->setItemMargin(1);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setSorting(0, true);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    contentsLayout()->addWidget(list, 100);
    setFocusProxy(list);

    // Activation is a double click and Return alike.
    connect(list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *row) { goToBookmark(row); });
    connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        const QModelIndex index = list->indexAt(point);
        bookmarkContextMenuRequested(list->itemAt(point), list->viewport()->mapToGlobal(point), index.column());
    });
}

BookmarksWindow::~BookmarksWindow()
{
    // The rows go with the list; nothing of them is to be unmarked any more.
    suppressEditorUnmark = true;
}

QString BookmarksWindow::defaultDockSite(const QString &perspective) const
{
    return dockSites ? dockSites(perspective) : QStringLiteral("DockRightMiddle");
}

int BookmarksWindow::defaultBookmarkFill() const
{
    QString name;
    if (PropertyValue *value = fillSetting())
        name = value->value();
    const int id = colorIdForName(name);
    return id > 0 ? id : colorIdForName(QStringLiteral("Green"));
}

// --- Editors ---------------------------------------------------------------------------------------

CodeEdit *BookmarksWindow::editorOf(const QString &path) const
{
    for (QWidget *window : dockHostOf(this)->openWindows())
        if (auto *editor = qobject_cast<CodeEdit *>(window); editor && editor->fileName().path() == path)
            return editor;
    return nullptr;
}

CodeEdit *BookmarksWindow::activeEditor() const
{
    return qobject_cast<CodeEdit *>(dockHostOf(this)->activeDocument());
}

void BookmarksWindow::markEditorLine(const QString &path, int line, int color) const
{
    // The editor's own setter, which does not call back into this window.
    if (CodeEdit *editor = editorOf(path))
        editor->CodeEdit::setBookmark(line, color);
}

// --- The list's operations -------------------------------------------------------------------------

QList<BookmarkItem *> BookmarksWindow::rows() const
{
    QList<BookmarkItem *> all;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<BookmarkItem *>(list->topLevelItem(i)))
            all << row;
    return all;
}

void BookmarksWindow::sortRows()
{
    if (list->isSortingEnabled())
        list->sortItems(list->sortColumn(), list->header()->sortIndicatorOrder());
}

BookmarkItem *BookmarksWindow::addBookmark(const FilePath &file, int line, int column, int number, int color)
{
    if (color == 0)
        color = defaultBookmarkFill();
    const QString path = file.path();
    for (BookmarkItem *row : rows())
        if (row->path() == path && row->line() == line) {
            // The line's new mark follows at once: the editor keeps it.
            const bool suppressed = suppressEditorUnmark;
            suppressEditorUnmark = true;
            deleteItem(row);
            suppressEditorUnmark = suppressed;
            break;
        }
    QTreeWidgetItem *last = list->topLevelItemCount() ? list->topLevelItem(list->topLevelItemCount() - 1) : nullptr;
    auto *row = new BookmarkItem(list, last, file, line, column, color);
    row->setNumber(number >= 0 ? ++bookmarkSerial : number);
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
    list->scrollToItem(row);
    if (CodeEdit *editor = editorOf(path)) {
        editor->CodeEdit::setBookmark(line, color);
        row->setExtra(lineText(editor, line));
    }
    return row;
}

void BookmarksWindow::deleteItem(BookmarkItem *row)
{
    if (!row)
        return;
    if (!suppressEditorUnmark)
        markEditorLine(row->path(), row->line(), 0);
    const bool wasCurrent = row == current;
    delete row;
    if (wasCurrent)
        current = list->topLevelItemCount() ? dynamic_cast<BookmarkItem *>(list->topLevelItem(0)) : nullptr;
}

void BookmarksWindow::removeBookmarkAt(const FilePath &file, int line)
{
    const QString path = file.path();
    for (BookmarkItem *row : rows())
        if (row->path() == path && row->line() == line) {
            deleteItem(row);
            if (QTreeWidgetItem *first = list->topLevelItem(0)) {
                list->scrollToItem(first);
                list->setCurrentItem(first);
            }
            return;
        }
}

BookmarkList BookmarksWindow::bookmarksInDocument(const FilePath &file) const
{
    BookmarkList found;
    const QString path = file.path();
    for (BookmarkItem *row : rows())
        if (row->path() == path)
            found << row;
    std::stable_sort(found.begin(), found.end(), [](BookmarkItem *a, BookmarkItem *b) { return a->line() < b->line(); });
    return found;
}

BookmarkItem *BookmarksWindow::findNumbered(int number) const
{
    for (BookmarkItem *row : rows())
        if (row->number() == number)
            return row;
    return nullptr;
}

void BookmarksWindow::removeNumbered(int number) { deleteItem(findNumbered(number)); }

void BookmarksWindow::dropNumbered(int number)
{
    CodeEdit *editor = activeEditor();
    if (!editor)
        return;
    removeNumbered(number);
    const int fill = defaultBookmarkFill();
    editor->CodeEdit::setBookmark(editor->caret().line, fill);
    addBookmark(editor->fileName(), editor->caret().line, editor->caret().column, number, fill);
}

void BookmarksWindow::goToNumbered(int number)
{
    if (BookmarkItem *row = findNumbered(number))
        goToBookmark(row, QString());
}

// --- The editors' side -----------------------------------------------------------------------------

void BookmarksWindow::addBookmark(const FilePath &file, int line, int column, int fill)
{
    addBookmark(file, line - 1, column, 0, fill);
}

void BookmarksWindow::removeBookmark(const FilePath &file, int line) { removeBookmarkAt(file, line - 1); }

QList<QPair<int, int>> BookmarksWindow::bookmarksOf(const FilePath &file)
{
    QList<QPair<int, int>> marks;
    for (BookmarkItem *row : bookmarksInDocument(file))
        marks.append({row->line() + 1, row->color()});
    return marks;
}

// --- Jumps -----------------------------------------------------------------------------------------

void BookmarksWindow::goToBookmark() { goToBookmark(list->currentItem(), QString()); }

void BookmarksWindow::goToBookmark(QTreeWidgetItem *item) { goToBookmark(item, QString()); }

void BookmarksWindow::goToBookmark(QTreeWidgetItem *item, const QString &text)
{
    auto *row = dynamic_cast<BookmarkItem *>(item);
    if (!row)
        return;
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
    list->scrollToItem(row);
    current = row;
    Bookmark link = row->toLink();
    link.text = text.isEmpty() ? QStringLiteral("At '%1'").arg(row->locationText()) : text;
    emit locateBookmark(link);
}

void BookmarksWindow::firstBookmark()
{
    if (QTreeWidgetItem *first = list->topLevelItem(0))
        goToBookmark(first, QString());
    else
        emit message(QStringLiteral("No bookmarks"));
}

void BookmarksWindow::lastBookmark()
{
    if (const int count = list->topLevelItemCount())
        goToBookmark(list->topLevelItem(count - 1), QString());
    else
        emit message(QStringLiteral("No bookmarks"));
}

void BookmarksWindow::nextBookmark()
{
    const int count = list->topLevelItemCount();
    if (count == 0) {
        emit message(QStringLiteral("No bookmarks"));
        return;
    }
    if (!current) {
        goToBookmark(list->topLevelItem(0), QString());
        return;
    }
    const int at = list->indexOfTopLevelItem(current);
    if (QTreeWidgetItem *after = at >= 0 ? list->topLevelItem(at + 1) : nullptr;
        dynamic_cast<BookmarkItem *>(after)) {
        goToBookmark(after, QString());
        return;
    }
    const QString wrapped = QStringLiteral("Search wrapped, now at first bookmark");
    goToBookmark(list->topLevelItem(0), wrapped);
    emit message(wrapped);
}

void BookmarksWindow::prevBookmark()
{
    const int count = list->topLevelItemCount();
    if (count == 0) {
        emit message(QStringLiteral("No bookmarks"));
        return;
    }
    if (current) {
        const int at = list->indexOfTopLevelItem(current);
        if (QTreeWidgetItem *before = at > 0 ? list->topLevelItem(at - 1) : nullptr;
            dynamic_cast<BookmarkItem *>(before)) {
            goToBookmark(before, QString());
            return;
        }
    }
    const QString wrapped = QStringLiteral("Search wrapped, now at last bookmark");
    goToBookmark(list->topLevelItem(count - 1), wrapped);
    emit message(wrapped);
}

void BookmarksWindow::jumpInDocument(bool forward, bool wrapToEnd)
{
    CodeEdit *editor = activeEditor();
    if (!editor)
        return;
    const BookmarkList marks = bookmarksInDocument(editor->fileName());
    if (marks.isEmpty()) {
        emit message(QStringLiteral("No bookmarks in document"));
        return;
    }
    if (wrapToEnd) {
        goToBookmark(forward ? marks.front() : marks.back(), QString());
        return;
    }
    const int caretLine = editor->caret().line;
    if (forward) {
        for (BookmarkItem *row : marks)
            if (row->line() > caretLine) {
                goToBookmark(row, QString());
                return;
            }
    } else {
        for (auto it = marks.rbegin(); it != marks.rend(); ++it)
            if ((*it)->line() < caretLine) {
                goToBookmark(*it, QString());
                return;
            }
    }
    const QString wrapped = forward ? QStringLiteral("Search wrapped, now at first bookmark")
                                    : QStringLiteral("Search wrapped, now at last bookmark");
    goToBookmark(forward ? marks.front() : marks.back(), wrapped);
    emit message(wrapped);
}

void BookmarksWindow::nextBookmarkInDocument() { jumpInDocument(true, false); }
void BookmarksWindow::prevBookmarkInDocument() { jumpInDocument(false, false); }
void BookmarksWindow::firstBookmarkInDocument() { jumpInDocument(true, true); }
void BookmarksWindow::lastBookmarkInDocument() { jumpInDocument(false, true); }

// --- Deleting --------------------------------------------------------------------------------------

void BookmarksWindow::del() { deleteItem(dynamic_cast<BookmarkItem *>(list->currentItem())); }

void BookmarksWindow::clearBookmark()
{
    if (CodeEdit *editor = activeEditor())
        removeBookmarkAt(editor->fileName(), editor->caret().line);
}

void BookmarksWindow::clearAllBookmarksInDocument()
{
    if (CodeEdit *editor = activeEditor())
        for (BookmarkItem *row : bookmarksInDocument(editor->fileName()))
            deleteItem(row);
}

void BookmarksWindow::clearAllBookmarks(bool withoutAsking)
{
    if (list->topLevelItemCount() == 0)
        return;
    if (!withoutAsking) {
        QString caption = title();
        caption.remove(u'&');
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, this, productTitle(), QStringLiteral("Delete all bookmarks"),
            QStringLiteral("Are you sure you wish to delete all bookmarks from the ") + caption + QStringLiteral(" list?"),
            0x1001, 0x302, 0, confirmation);
        if (answer != 1)
            return;
    }
    while (QTreeWidgetItem *first = list->topLevelItem(0)) {
        if (auto *row = dynamic_cast<BookmarkItem *>(first))
            deleteItem(row);
        else
            delete first;
    }
}

// --- Line tracking ---------------------------------------------------------------------------------

void BookmarksWindow::editorLinesChanged(const FilePath &file, int line, int delta)
{
    if (delta > 0)
        linesInserted(file, line - 1, delta);
    else
        linesDeleted(file, line - 1, -delta);
}

void BookmarksWindow::linesInserted(const FilePath &file, int after, int count)
{
    const QString path = file.path();
    bool moved = false;
    for (BookmarkItem *row : rows())
        if (row->line() > after && row->path() == path) {
            row->shiftLine(count);
            moved = true;
        }
    if (moved)
        list->linesMoved();
}

void BookmarksWindow::linesDeleted(const FilePath &file, int first, int count)
{
    const QString path = file.path();
    bool moved = false;
    for (BookmarkItem *row : rows()) {
        if (row->line() < first || row->path() != path)
            continue;
        if (row->line() < first + count) {
            // The editor has removed those lines with their marks already.
            suppressEditorUnmark = true;
            deleteItem(row);
            suppressEditorUnmark = false;
        } else {
            row->shiftLine(-count);
            moved = true;
        }
    }
    if (moved)
        list->linesMoved();
}

// --- Session ---------------------------------------------------------------------------------------

namespace {

const char *const sessionAttributes[] = {"extra", "path", "line", "column", "number", "color"};

} // namespace

void BookmarksWindow::resetSessionState() { clearAllBookmarks(true); }

void BookmarksWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    for (BookmarkItem *row : rows()) {
        QDomElement written;
        writeSessionElement(document, element, row, written, "BookmarkItem");
    }
}

QStringList BookmarksWindow::sessionAttributeOrder(const QString &tag) const
{
    QStringList names;
    if (tag == QLatin1String("BookmarkItem"))
        for (const char *name : sessionAttributes)
            names << QLatin1String(name);
    return names;
}

void BookmarksWindow::restoreSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    clearAllBookmarks(true);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Elements of other kinds are not bookmarks: they leave no row behind.
        if (child.tagName() != QLatin1String("BookmarkItem"))
            continue;
        QTreeWidgetItem *last = list->topLevelItemCount() ? list->topLevelItem(list->topLevelItemCount() - 1) : nullptr;
        auto *row = new BookmarkItem(list, last);
        readSessionElement(document, child, row, "BookmarkItem");
        // An editor open already shows what the session brings back.
        if (!row->path().isEmpty())
            markEditorLine(row->path(), row->line(), row->color());
    }
    sortRows();
}

// --- Menus, colours and editing --------------------------------------------------------------------

KestPopupMenu *BookmarksWindow::makeContextMenu(QTreeWidgetItem *item, int column)
{
    if (!dynamic_cast<BookmarkItem *>(item))
        return nullptr;
    auto *menu = new KestPopupMenu(this, QStringLiteral("bookmark-context-menu"));
    auto addStrip = [this](KestPopupMenu *holder) {
        auto *strip = new PaletteStrip(holder, QStringLiteral("bookmark-flag-strip"), 1, false);
        nameColourButtons(strip, QStringLiteral("bookmark-flag-"));
        auto *action = new QWidgetAction(holder);
        action->setDefaultWidget(strip);
        holder->addAction(action);
        holder->setSideMarginOff(true);
        connect(strip, qOverload<const QString &>(&PaletteStrip::selected), this, &BookmarksWindow::setBookmarkFlag);
        connect(strip, qOverload<const QString &>(&PaletteStrip::selected), holder, [holder] {
            for (QWidget *menu = holder; qobject_cast<QMenu *>(menu); menu = menu->parentWidget())
                menu->close();
        });
    };
    if (column == 0) {
        addStrip(menu);
    } else {
        for (const char *name : {"BookmarkDelete", "BookmarkGoTo"})
            if (KestAction *command = GUIBuilder::findCommand(QLatin1String(name)))
                menu->addAction(command);
        menu->addSeparator();
        if (KestAction *command = GUIBuilder::findCommand(QStringLiteral("BookmarkClearAll")))
            menu->addAction(command);
        auto *flags = new KestPopupMenu(menu, QStringLiteral("bookmark-flag-menu"));
        flags->setTitle(QStringLiteral("Fla&g"));
        addStrip(flags);
        menu->addMenu(flags);
    }
    menu->clearAccelerators();
    return menu;
}

void BookmarksWindow::bookmarkContextMenuRequested(QTreeWidgetItem *row, const QPoint &point, int column)
{
    KestPopupMenu *menu = makeContextMenu(row, column);
    if (!menu)
        return;
    list->setCurrentItem(row);
    menu->exec(point);
    delete menu;
}

void BookmarksWindow::setBookmarkFlag(const QString &colorName)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    auto *row = selected.isEmpty() ? nullptr : dynamic_cast<BookmarkItem *>(selected.front());
    if (!row)
        return;
    row->setColor(colorIdForName(colorName));
    sortRows();
    markEditorLine(row->path(), row->line(), row->color());
}

void BookmarksWindow::setDefaultBookmarkFill(const QString &colorName)
{
    if (PropertyValue *value = fillSetting())
        value->setValue(colorName);
    // Without settings that report changes the button follows here.
    fillButton->setIcon(QIcon(fillSwatch(defaultBookmarkFill())));
}

void BookmarksWindow::settingChanged(const QString &key)
{
    // The dock window follows its own tool strip setting through its own connection.
    if (key == defaultFillKey)
        fillButton->setIcon(QIcon(fillSwatch(defaultBookmarkFill())));
}

void BookmarksWindow::editBookmark()
{
    auto *row = dynamic_cast<BookmarkItem *>(list->currentItem());
    if (!row)
        return;
    Bookmark link(row->path(), row->line() + 1, row->column() + 1, row->extra(), 0);
    link.fill = row->color();
    QPointer<BookmarkItem> edited = row;
    BookmarkEditDialog dialog(nullptr, link, this);
    const int result = runEditDialog ? runEditDialog(dialog) : dialog.exec();
    // The row may have gone while the dialog ran (line tracking, a session).
    if (result != QDialog::Accepted || !edited)
        return;
    const Bookmark changed = dialog.editedLink();
    // The title field shows the file name when the row has no text: only a typed title counts.
    if (changed.text != link.title())
        row->setExtra(changed.text);
    const QString path = FilePath(changed.location).path();
    if (!path.isEmpty() && path != row->path()) {
        markEditorLine(row->path(), row->line(), 0);
        row->setPath(path);
        markEditorLine(path, row->line(), row->color());
        sortRows();
    }
}

// --- What scripted runs read -----------------------------------------------------------------------

QString BookmarksWindow::rowsText() const
{
    QStringList texts;
    for (BookmarkItem *row : rows())
        texts << row->locationText() + u' ' + KestLinearGradient::fillName(row->color());
    return texts.join(QStringLiteral("; "));
}

QString BookmarksWindow::currentText() const { return current ? current->locationText() : QString(); }

QString BookmarksWindow::editorMarks() const
{
    QStringList editors;
    for (QWidget *window : dockHostOf(this)->openWindows())
        if (auto *editor = qobject_cast<CodeEdit *>(window))
            editors << editor->fileName().fileName() + QStringLiteral(": ") + editor->bookmarkedLinesText();
    return editors.join(QStringLiteral("; "));
}
