#include "HelpContentsWindow.h"

#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/search/gui/BookmarkDragObject.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/SearchBox.h"
#include "kit/KestLineEdit.h"
#include "kit/WidgetStrip.h"

#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

QString resolveHelpURL(const QString &location, const QString &installationDirectory)
{
    const QUrl url(location);
    if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("file"))
        return location;
    // A drive letter reads as a scheme of one letter: such a path is absolute already.
    const QString path = url.scheme().isEmpty() ? location.section(QLatin1Char('#'), 0, 0).section(QLatin1Char('?'), 0, 0)
                                                : url.path();
    QString result = location;
    const bool absolute = path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))
                          || (path.size() > 1 && path[0].isLetter() && path[1] == QLatin1Char(':'));
    if (!path.isEmpty() && !absolute)
        result = QDir(installationDirectory).absolutePath() + QStringLiteral("/html/") + path;
    else if (url.scheme() == QLatin1String("file"))
        result = url.toLocalFile() + (url.hasFragment() ? QLatin1Char('#') + url.fragment() : QString());
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(result);
}

namespace {

bool externalLocation(const QString &location)
{
    return location.startsWith(QLatin1String("external-file:")) || location.endsWith(QLatin1String(".pdf"));
}

const char *const kGroupTitles[3] = {"Libraries", "CPU Support", "Board Support"};

QPixmap bookPicture(bool open)
{
    static const QPixmap pictures[2] = {[] {
                                            QPixmap p(16, 16);
                                            p.fill(Qt::transparent);
                                            QPainter g(&p);
                                            g.setPen(QColor(40, 60, 120));
                                            g.setBrush(QColor(90, 120, 190));
                                            g.drawRect(3, 2, 10, 12);
                                            g.setPen(Qt::white);
                                            g.drawLine(5, 4, 5, 12);
                                            return p;
                                        }(),
                                        [] {
                                            QPixmap p(16, 16);
                                            p.fill(Qt::transparent);
                                            QPainter g(&p);
                                            g.setPen(QColor(40, 60, 120));
                                            g.setBrush(Qt::white);
                                            g.drawPolygon(QPolygon({{1, 3}, {8, 5}, {8, 14}, {1, 12}}));
                                            g.drawPolygon(QPolygon({{15, 3}, {8, 5}, {8, 14}, {15, 12}}));
                                            return p;
                                        }()};
    return pictures[open ? 1 : 0];
}

QPixmap pagePicture(const QColor &mark)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(110, 110, 110));
    g.setBrush(Qt::white);
    g.drawRect(3, 1, 10, 14);
    g.fillRect(5, 4, 6, 2, mark);
    g.fillRect(5, 8, 6, 1, QColor(160, 160, 160));
    g.fillRect(5, 10, 6, 1, QColor(160, 160, 160));
    return p;
}

} // namespace

// ---- Items

ContentsListViewItem::ContentsListViewItem(QTreeWidget *view, const QString &title, const QString &location,
                                           const QString &installationDirectory)
    : KestListViewItem(static_cast<QTreeWidget *>(nullptr)), m_installation(installationDirectory)
{
    view->insertTopLevelItem(0, this);
    setText(0, title);
    setLocation(location);
    m_external = externalLocation(location);
    setItemStyle(TitleRow);
    setExpanded(true);
}

ContentsListViewItem::ContentsListViewItem(QTreeWidgetItem *parent, const QString &title, const QString &location,
                                           const QString &installationDirectory)
    : KestListViewItem(static_cast<QTreeWidgetItem *>(nullptr)), m_installation(installationDirectory)
{
    parent->insertChild(0, this);
    setText(0, title);
    setLocation(location);
    m_external = externalLocation(location);
    setItemStyle(SpecialRow);
}

ContentsListViewItem::ContentsListViewItem(QTreeWidgetItem *parent, const Bookmark &link,
                                           const QString &installationDirectory)
    : ContentsListViewItem(parent, link.text, link.location, installationDirectory)
{
    m_link = link;
    setDragEnabled(false);
}

void ContentsListViewItem::setLocation(const QString &location)
{
    m_location = location;
    m_resolvedKnown = false;
    setText(1, location);
    updatePicture();
}

QString ContentsListViewItem::url(bool resolved) const
{
    if (!resolved)
        return m_location;
    if (!m_resolvedKnown) {
        m_resolved = m_location.isEmpty() ? QString() : resolveHelpURL(m_location, m_installation);
        m_resolvedKnown = true;
    }
    return m_resolved;
}

void ContentsListViewItem::setDragEnabled(bool on)
{
    setFlags(on ? flags() | Qt::ItemIsDragEnabled : flags() & ~Qt::ItemIsDragEnabled);
}

void ContentsListViewItem::read(const HelpContentsNode &node, const QString &baseDirectory)
{
    setText(0, node.title);
    const QUrl url(node.location);
    m_external = url.scheme() == QLatin1String("http") || node.location.endsWith(QLatin1String(".pdf"));
    QString location = node.location;
    if (!m_external && !location.isEmpty())
        location = baseDirectory + QLatin1Char('/') + location;
    setLocation(location);
    m_nodeNumber = node.nodeNumber;
    for (const HelpContentsNode &child : node.children) {
        auto *item = new ContentsListViewItem(this, QString(), QString(), m_installation);
        item->read(child, baseDirectory);
    }
    updatePicture();
}

void ContentsListViewItem::updatePicture()
{
    if (!parent()) {
        setPixmap(0, QPixmap());
        return;
    }
    if (childCount() > 0) {
        setPixmap(0, bookPicture(isExpanded()));
        return;
    }
    const QUrl url(m_location);
    const QString path = url.path();
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("dynamic"))
        setPixmap(0, pagePicture(QColor(60, 150, 60)));
    else if (path.endsWith(QLatin1String(".htm")) || path.endsWith(QLatin1String(".html")))
        setPixmap(0, pagePicture(m_external ? QColor(200, 120, 30) : QColor(63, 82, 156)));
    else if (path.endsWith(QLatin1String(".pdf")))
        setPixmap(0, pagePicture(QColor(190, 30, 30)));
    else if (scheme.isEmpty() || scheme == QLatin1String("file")) {
        QPixmap picture;
        if (auto *view = qobject_cast<ContentsListView *>(treeWidget()); view && !m_location.isEmpty())
            picture = view->fileTypePicture(url.isLocalFile() ? url.toLocalFile() : m_location);
        setPixmap(0, picture.isNull() ? pagePicture(QColor(150, 150, 150)) : picture);
    } else {
        setPixmap(0, pagePicture(QColor(150, 150, 150)));
    }
}

void ContentsListViewItem::setOpen(bool open)
{
    KestListViewItem::setOpen(open);
    if (childCount() > 0 && parent())
        setPixmap(0, bookPicture(open));
}

void ContentsListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    KestListViewItem::paintCell(painter, palette, column, width, alignment);
    if (!m_group || column != 0)
        return;
    QFont font = treeWidget() ? treeWidget()->font() : painter->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    const QString badge = QStringLiteral("%1 installed").arg(childCount());
    QFontMetrics titleMetrics(treeWidget() ? treeWidget()->font() : painter->font());
    const int x = titleMetrics.horizontalAdvance(text(0)) + 12;
    painter->save();
    painter->setFont(font);
    painter->setPen(palette.color(QPalette::Mid));
    painter->drawText(QRect(x, 0, std::max(0, width - x), height()), Qt::AlignLeft | Qt::AlignVCenter, badge);
    painter->restore();
}

HelpSearchListItem::HelpSearchListItem(QTreeWidget *view, QTreeWidgetItem *after, const QString &title,
                                       const QString &location)
    : KestListViewItem(view, after, {title, location})
{
    setPixmap(0, pagePicture(QColor(220, 170, 30)));
}

// ---- Lists

bool contentsLinkLess(ContentsListViewItem *const &a, ContentsListViewItem *const &b) { return a->url() < b->url(); }

ContentsListView::ContentsListView(QWidget *parent, const HelpContentsHost &host)
    : KestListView(parent, QStringLiteral("help-contents-list")), m_host(host)
{
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Title")});
    header()->hide();
    header()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSorting(-1);
    setViewFlags(512);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showContextMenu(itemAt(pos), viewport()->mapToGlobal(pos), 0); });
}

void ContentsListView::clear()
{
    invalidateLookup();
    KestListView::clear();
}

QList<ContentsListViewItem *> ContentsListView::allItems() const
{
    QList<ContentsListViewItem *> items;
    std::vector<QTreeWidgetItem *> walk;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        walk.push_back(topLevelItem(i));
    while (!walk.empty()) {
        QTreeWidgetItem *item = walk.back();
        walk.pop_back();
        if (auto *contents = dynamic_cast<ContentsListViewItem *>(item))
            items << contents;
        for (int i = item->childCount() - 1; i >= 0; --i)
            walk.push_back(item->child(i));
    }
    return items;
}

ContentsListViewItem *ContentsListView::findItemByURL(const QString &resolved)
{
    if (m_lookup.empty()) {
        const QList<ContentsListViewItem *> items = allItems();
        m_lookup.assign(items.begin(), items.end());
        std::sort(m_lookup.begin(), m_lookup.end(), contentsLinkLess);
    }
    auto it = std::lower_bound(m_lookup.begin(), m_lookup.end(), resolved,
                               [](const ContentsListViewItem *item, const QString &key) { return item->url() < key; });
    return it != m_lookup.end() && (*it)->url() == resolved ? *it : nullptr;
}

ContentsListViewItem *ContentsListView::findItemByNumber(qint32 number) const
{
    if (m_byNumber.isEmpty())
        for (ContentsListViewItem *item : allItems())
            if (item->nodeNumber() && !m_byNumber.contains(*item->nodeNumber()))
                m_byNumber.insert(*item->nodeNumber(), item);
    return m_byNumber.value(number);
}

void ContentsListView::showContextMenu(QTreeWidgetItem *item, const QPoint &pos, int)
{
    if (!item)
        return;
    setCurrentItem(item);
    auto *contents = dynamic_cast<ContentsListViewItem *>(item);
    KestPopupMenu menu(this);
    if (contents && !contents->url().isEmpty()) {
        const QUrl url(contents->url());
        const QString scheme = url.scheme().isEmpty() ? QStringLiteral("file") : url.scheme();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("file"))
            menu.addAction(QStringLiteral("&Open With External Browser"), this, &ContentsListView::openWithExternalBrowser);
    }
    if (!menu.actions().isEmpty())
        menu.exec(pos);
}

void ContentsListView::openWithExternalBrowser()
{
    if (auto *contents = dynamic_cast<ContentsListViewItem *>(currentItem()))
        if (m_host.externalBrowserShowURL)
            m_host.externalBrowserShowURL(contents->url());
}

QStringList ContentsListView::mimeTypes() const
{
    return BookmarkDragObject({}).formats();
}

QMimeData *ContentsListView::mimeData(const QList<QTreeWidgetItem *> &) const
{
    auto *contents = dynamic_cast<ContentsListViewItem *>(currentItem());
    if (!contents || contents->url().isEmpty())
        return nullptr;
    return new BookmarkDragObject({contents->link()});
}

HelpSearchList::HelpSearchList(QWidget *parent) : KestListView(parent, QStringLiteral("help-search-list"))
{
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Topic")});
    header()->hide();
    header()->setStretchLastSection(true);
    setSorting(-1);
}

// ---- Window

HelpContentsWindow::HelpContentsWindow(const QPixmap &icon, QWidget *parent, HelpContentsHost host)
    : KestDockWindow(QStringLiteral("&Contents"), icon, QStringLiteral("HelpContentsWindow"), parent,
                     QStringLiteral("$ide_help_window")),
      m_host(std::move(host))
{
    m_search = new SearchBox(this, QStringLiteral("help-search-line-edit:flat"), SearchBox::ClearButton);
    m_search->setHintText(QStringLiteral("Search Help"));
    m_search->setMinimumWidth(150);
    WidgetStrip *strip = toolStrip();
    for (KestAction *command : {m_host.previousTopic, m_host.nextTopic}) {
        if (!command)
            continue;
        auto *button = new QToolButton(strip);
        button->setAutoRaise(true);
        button->setDefaultAction(command);
        strip->addWidget(button);
    }
    strip->addSpacing(20);
    strip->addStretch(100);
    strip->addWidget(m_search);

    m_stack = new QStackedWidget(this);
    m_contents = new ContentsListView(m_stack, m_host);
    m_results = new HelpSearchList(m_stack);
    m_results->setEmptyText(QStringLiteral("No results"));
    m_stack->addWidget(m_contents);
    m_stack->addWidget(m_results);
    m_stack->setCurrentWidget(m_contents);
    contentsLayout()->addWidget(m_stack);
    setFocusProxy(m_contents);
    m_search->setTargetList(m_results);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &HelpContentsWindow::populatePackages);
    connect(m_search->lineEdit(), &QLineEdit::textChanged, this, &HelpContentsWindow::searchTextChanged);
    connect(m_search->lineEdit(), &QLineEdit::returnPressed, this, &HelpContentsWindow::doSearch);
    connect(m_results, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { resultClicked(item); });
    connect(m_results, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { resultClicked(item); });
    connect(m_contents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { contentsClicked(item); });
    connect(m_contents, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { contentsDoubleClicked(item); });
    connect(m_contents, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *item) {
        if (auto *contents = dynamic_cast<ContentsListViewItem *>(item))
            contents->updatePicture();
    });
    connect(m_contents, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *item) {
        if (auto *contents = dynamic_cast<ContentsListViewItem *>(item))
            contents->updatePicture();
    });
    if (m_host.documentedFiles)
        connect(m_host.documentedFiles, &HistoryManager::changed, this, &HelpContentsWindow::deferredPopulatePackages);
}

HelpContentsWindow::~HelpContentsWindow() = default;

QString HelpContentsWindow::defaultDockSite(const QString &perspective) const
{
    if (perspective == QLatin1String("Help") || perspective == QLatin1String("Standard"))
        return QStringLiteral("*DockRightTop");
    return QStringLiteral("DockRightTop");
}

bool HelpContentsWindow::showsResults() const { return m_stack->currentWidget() == m_results; }

void HelpContentsWindow::ensureContents() const
{
    if (!m_loader)
        return;
    const std::function<void()> loader = std::move(m_loader);
    m_loader = nullptr;
    loader();
    auto *self = const_cast<HelpContentsWindow *>(this);
    if (!self->m_pendingEntry.isEmpty())
        self->syncContents(std::exchange(self->m_pendingEntry, QString()));
}

void HelpContentsWindow::showEvent(QShowEvent *event)
{
    ensureContents();
    KestDockWindow::showEvent(event);
}

void HelpContentsWindow::selectEntry(const QString &address)
{
    if (m_loader && !isVisible()) {
        m_pendingEntry = address;
        return;
    }
    syncContents(address);
}

QString HelpContentsWindow::topLevelTitles() const
{
    ensureContents();
    QStringList titles;
    for (int i = 0; i < m_contents->topLevelItemCount(); ++i)
        titles << m_contents->topLevelItem(i)->text(0);
    return titles.join(QLatin1Char('|'));
}

QString HelpContentsWindow::resultTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_results->topLevelItemCount(); ++i)
        titles << m_results->topLevelItem(i)->text(0);
    return titles.join(QLatin1Char('|'));
}

void HelpContentsWindow::treeChanged()
{
    ++m_generation;
    m_contents->invalidateLookup();
}

void HelpContentsWindow::clearContents()
{
    m_contents->clear();
    m_index.clear();
    for (ContentsListViewItem *&group : m_groups)
        group = nullptr;
    treeChanged();
}

void HelpContentsWindow::readContents(const HelpContents &contents, ContentsListViewItem *parent,
                                      const QString &baseDirectory)
{
    ContentsListViewItem *root =
        parent ? new ContentsListViewItem(parent, QString(), QString(), m_host.installationDirectory)
               : new ContentsListViewItem(m_contents, QString(), QString(), m_host.installationDirectory);
    root->read(contents.root, baseDirectory);
    root->setExpanded(true);
    root->updatePicture();
    treeChanged();
    for (const HelpIndexWord &word : contents.words) {
        const QString key = word.word.toLower();
        std::shared_ptr<HelpIndexWordList> &list = m_index[key];
        // A word several sets index finds the pages of all of them, not only the last one's.
        if (!list)
            list = std::make_shared<HelpIndexWordList>(HelpIndexWordList{word.word, {}});
        for (const HelpIndexPageEntry &page : word.pages)
            list->pages.push_back({page.nodeNumber, page.frequency, nullptr, 0});
    }
}

HelpIndexWordList *HelpContentsWindow::lookupWord(const QString &word)
{
    ensureContents();
    auto it = m_index.find(word.toLower());
    return it == m_index.end() ? nullptr : it->get();
}

ContentsListViewItem *HelpContentsWindow::itemForURL(const QString &location)
{
    ensureContents();
    return m_contents->findItemByURL(resolveHelpURL(location, m_host.installationDirectory));
}

ContentsListViewItem *HelpContentsWindow::syncContents(const QString &location)
{
    ContentsListViewItem *item = itemForURL(location);
    if (!item) {
        const qsizetype hash = location.indexOf(QLatin1Char('#'));
        if (hash < 0) {
            updateNavigation();
            return nullptr;
        }
        item = m_contents->findItemByURL(location.left(hash));
        if (!item)
            item = itemForURL(location.left(hash));
        if (!item) {
            updateNavigation();
            return nullptr;
        }
    }
    m_search->lineEdit()->clear();
    m_contents->setCurrentItem(item);
    m_contents->scrollToItem(item);
    updateNavigation();
    return item;
}

QStringList HelpContentsWindow::trailForItem(QTreeWidgetItem *item) const
{
    QStringList trail;
    for (QTreeWidgetItem *p = item; p; p = p->parent()) {
        auto *contents = dynamic_cast<ContentsListViewItem *>(p);
        trail.prepend(contents ? contents->url() : p->text(1));
        trail.prepend(p->text(0));
    }
    return trail;
}

HelpContentsEntry HelpContentsWindow::findEntry(const QString &address) const
{
    auto *self = const_cast<HelpContentsWindow *>(this);
    ContentsListViewItem *item = self->itemForURL(address);
    if (!item) {
        const qsizetype hash = address.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            item = self->itemForURL(address.left(hash));
    }
    if (!item)
        return {};
    return {item->title(), item->url()};
}

void HelpContentsWindow::reloadContents()
{
    if (m_host.reload)
        m_host.reload();
}

QTreeWidgetItem *HelpContentsWindow::step(bool down) const
{
    ensureContents();
    QTreeWidget *list = showsResults() ? static_cast<QTreeWidget *>(m_results) : m_contents;
    QTreeWidgetItem *item = list->currentItem() ? list->currentItem() : list->topLevelItem(0);
    if (!item)
        return nullptr;
    for (;;) {
        do
            item = down ? list->itemBelow(item) : list->itemAbove(item);
        while (item && (item->isHidden() || item->isDisabled()));
        if (!item || showsResults())
            return item;
        auto *contents = dynamic_cast<ContentsListViewItem *>(item);
        if (contents && !contents->url().isEmpty())
            return item;
    }
}

QTreeWidgetItem *HelpContentsWindow::nextTopicItem() const { return step(true); }
QTreeWidgetItem *HelpContentsWindow::previousTopicItem() const { return step(false); }

void HelpContentsWindow::updateNavigation()
{
    if (m_host.previousTopic)
        m_host.previousTopic->setEnabled(previousTopicItem() != nullptr);
    if (m_host.nextTopic)
        m_host.nextTopic->setEnabled(nextTopicItem() != nullptr);
}

void HelpContentsWindow::setSearchText(const QString &text) { m_search->lineEdit()->setText(text); }

void HelpContentsWindow::find() { focusSearchEdit(); }

void HelpContentsWindow::focusSearchEdit()
{
    if (m_host.focusWindow)
        m_host.focusWindow(this);
    m_search->lineEdit()->clear();
    m_search->lineEdit()->setFocus();
}

void HelpContentsWindow::showContentsPage()
{
    m_stack->setCurrentWidget(m_contents);
    updateNavigation();
}

void HelpContentsWindow::doSearch()
{
    ensureContents();
    const QStringList words = tokenizeSearchText(m_search->lineEdit()->text());
    if (words.isEmpty()) {
        showContentsPage();
        return;
    }
    m_results->clear();
    struct Result {
        QString title;
        QString location;
        qint64 score = 0;
        int hits = 0;
    };
    std::vector<Result> results;
    for (const QString &word : words) {
        HelpIndexWordList *list = lookupWord(word);
        if (!list)
            continue;
        for (HelpIndexPage &page : list->pages) {
            if (page.generation != m_generation) {
                page.item = m_contents->findItemByNumber(page.nodeNumber);
                page.generation = m_generation;
            }
            if (!page.item)
                continue;
            const QString location = page.item->url();
            auto it = std::lower_bound(results.begin(), results.end(), location,
                                       [](const Result &r, const QString &key) { return r.location < key; });
            if (it == results.end() || it->location != location)
                it = results.insert(it, Result{page.item->title(), location, 0, 0});
            it->score += page.frequency;
            ++it->hits;
        }
    }
    std::stable_sort(results.begin(), results.end(), [](const Result &a, const Result &b) { return a.score > b.score; });
    QTreeWidgetItem *after = nullptr;
    for (const Result &result : results)
        after = new HelpSearchListItem(m_results, after, result.title, result.location);
    if (m_results->topLevelItemCount() > 0)
        m_results->setCurrentItem(m_results->topLevelItem(0));
    m_stack->setCurrentWidget(m_results);
    m_results->setFocus();
    updateNavigation();
}

void HelpContentsWindow::searchTextChanged()
{
    if (tokenizeSearchText(m_search->lineEdit()->text()).isEmpty())
        showContentsPage();
}

void HelpContentsWindow::nextTopic() { setTopic(nextTopicItem()); }
void HelpContentsWindow::previousTopic() { setTopic(previousTopicItem()); }

void HelpContentsWindow::resultClicked(QTreeWidgetItem *item)
{
    if (item && m_host.linkClicked)
        m_host.linkClicked(item->text(1));
    updateNavigation();
}

void HelpContentsWindow::contentsClicked(QTreeWidgetItem *item)
{
    updateNavigation();
    auto *contents = dynamic_cast<ContentsListViewItem *>(item);
    if (!contents || contents->url().isEmpty() || contents->isExternal())
        return;
    const QString resolved = contents->url();
    const qsizetype dot = resolved.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && resolved.mid(dot + 1) == QLatin1String("kxp")) {
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, this, m_host.productTitle, QStringLiteral("Change solution?"),
            QStringLiteral("You selected a solution file.  Continue and load '%1'?").arg(contents->title()), 1, 0x102);
        if (answer != 1)
            return;
    }
    if (m_host.linkClicked)
        m_host.linkClicked(resolved);
}

void HelpContentsWindow::contentsDoubleClicked(QTreeWidgetItem *item)
{
    auto *contents = dynamic_cast<ContentsListViewItem *>(item);
    if (contents && !contents->url().isEmpty() && contents->isExternal() && m_host.linkClicked)
        m_host.linkClicked(contents->url());
}

void HelpContentsWindow::setTopic(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (!showsResults() && item->treeWidget() == m_contents) {
        m_contents->setCurrentItem(item);
        m_contents->scrollToItem(item);
        contentsClicked(item);
    } else if (showsResults() && item->treeWidget() == m_results) {
        m_results->setCurrentItem(item);
        m_results->scrollToItem(item);
        resultClicked(item);
    }
    updateNavigation();
}

void HelpContentsWindow::deferredPopulatePackages() { m_timer->start(1000); }

void HelpContentsWindow::makeGroupItem(int index, const QString &title)
{
    ContentsListViewItem *&group = m_groups[index];
    if (group) {
        qDeleteAll(group->takeChildren());
        return;
    }
    group = new ContentsListViewItem(m_contents, title, QStringLiteral("dynamic://packages"), m_host.installationDirectory);
    group->setExpanded(true);
    group->setGroup(true);
}

void HelpContentsWindow::populatePackages()
{
    m_timer->stop();
    // The loader fills the groups when it reads the contents.
    if (m_loader)
        return;
    for (int i = 0; i < 3; ++i)
        makeGroupItem(i, QString::fromLatin1(kGroupTitles[i]));
    treeChanged();
    QList<Bookmark> links;
    if (m_host.documentedFiles)
        links = m_host.documentedFiles->query(BookmarkQuery{17, 9, 1}, 9999);
    if (links.isEmpty()) {
        for (ContentsListViewItem *&group : m_groups) {
            delete group;
            group = nullptr;
        }
        treeChanged();
        return;
    }
    ContentsListViewItem *package = nullptr;
    QString packageTag;
    QString packageName;
    ContentsListViewItem *category = nullptr;
    QString categoryKey;
    for (const Bookmark &link : links) {
        if (!package || link.tag != packageTag) {
            packageTag = link.tag;
            packageName = link.tag.section(QLatin1Char(';'), 0, 0);
            const QString kind = link.tag.section(QLatin1Char(';'), 1, 1);
            Bookmark copy = link;
            copy.text = packageName;
            copy.location = QStringLiteral("dynamic://packages/docs/") + packageName;
            int group = 0;
            if (kind.contains(QLatin1String("Board Support")))
                group = 2;
            else if (kind.contains(QLatin1String("CPU Support")) || kind.contains(QLatin1String("Core Support")))
                group = 1;
            package = new ContentsListViewItem(m_groups[group], copy, m_host.installationDirectory);
            package->setDragEnabled(true);
            category = nullptr;
        }
        if (link.location.endsWith(QLatin1String("contents.bin"))) {
            if (m_host.loadContentsFile)
                m_host.loadContentsFile(link.location, package);
            continue;
        }
        const QString key = link.category.isEmpty() ? QStringLiteral("Uncategorized") : link.category;
        if (!category || key != categoryKey) {
            categoryKey = key;
            const QString shown = key == QLatin1String("ZZ") ? QStringLiteral("Other Files") : key;
            Bookmark copy = package->link();
            copy.location = key == QLatin1String("Package Documentation")
                                ? QStringLiteral("dynamic://packages/docs/") + packageName
                                : QString();
            copy.text = shown;
            copy.category = shown;
            category = new ContentsListViewItem(package, copy, m_host.installationDirectory);
            category->setExpanded(true);
            category->setDragEnabled(!copy.location.isNull());
        }
        auto *document = new ContentsListViewItem(category, link, m_host.installationDirectory);
        document->setDragEnabled(!link.location.isNull());
    }
    treeChanged();
}

void HelpContentsWindow::spotlightSearch(const QString &text, HistoryManager &results)
{
    ensureContents();
    const QString needle = text.toLower();
    for (ContentsListViewItem *item : m_contents->allItems()) {
        if (!item->title().toLower().contains(needle) || item->url().isEmpty())
            continue;
        QString title = item->title();
        qsizetype start = 0;
        while (start < title.size() && (title[start].isDigit() || title[start] == QLatin1Char('.')))
            ++start;
        title = title.mid(start).trimmed();
        Bookmark link(item->url(), -1, -1, title, 1);
        link.fill = 0;
        link.importance = 0;
        link.project = QStringLiteral("Contents");
        link.span = 0;
        results.recordVisit(link);
    }
}
