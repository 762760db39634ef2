#include "ide/search/gui/QuickOpenDialog.h"

#include "kit/KestLineEdit.h"
#include "kit/KestModelListView.h"
#include "kit/SearchBox.h"
#include "kit/WidgetStrip.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>

namespace {

// The entries of the store's current place whose names hold the typed text, in the store's
// order, the found part marked.
class PlaceEntries : public MatchIterator {
public:
    explicit PlaceEntries(const VirtualStore &store) : m_store(store) {}
    QList<MatchData> matches(const QString &text) override
    {
        const QString filter = text.toLower().simplified();
        QList<MatchData> found;
        found.reserve(m_store.entries().size());
        for (const MatchData &entry : m_store.entries()) {
            // The filter is in lower case: a search without regard to case finds it where the
            // lower-cased name has it, without making that name.
            const qsizetype at = entry.text.indexOf(filter, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            MatchData match = entry;
            match.start = int(at);
            match.length = int(filter.size());
            found.append(std::move(match));
        }
        return found;
    }

private:
    const VirtualStore &m_store;
};

// The full path of the row under the mouse as its tip.
class QuickOpenDynamicTip : public QObject {
public:
    explicit QuickOpenDynamicTip(ChoiceNarrowingWidget *chooser) : QObject(chooser), m_chooser(chooser)
    {
        chooser->list()->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        KestModelListView *list = m_chooser->list();
        const int row = list->rowAt(help->pos());
        const QString path = m_chooser->matchAt(row).badge;
        if (row >= 0 && !path.isEmpty())
            QToolTip::showText(help->globalPos(), path, list->viewport(), list->visualRowRect(row));
        else
            QToolTip::hideText();
        return true;
    }

private:
    ChoiceNarrowingWidget *m_chooser;
};

QIcon placeIcon(int kind)
{
    QStyle *style = QApplication::style();
    switch (kind) {
    case VirtualStorePlace::Home:
        return style->standardIcon(QStyle::SP_DirHomeIcon);
    case VirtualStorePlace::Computer:
        return style->standardIcon(QStyle::SP_ComputerIcon);
    case VirtualStorePlace::MacroDirectories:
        return style->standardIcon(QStyle::SP_DirLinkIcon);
    default:
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    }
}

QToolButton *stripButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

QuickOpenDialog::QuickOpenDialog(int initialPlace, const VirtualStoreSources *sources, QWidget *parent,
                                 const QString &name, Qt::WindowFlags flags)
    : ChoiceNarrowingWidget(new PlaceEntries(m_store), parent, name, flags, true), m_store(sources)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    m_strip = new WidgetStrip(this, QStringLiteral("QuickOpenPlaces"));
    for (int kind : {VirtualStorePlace::SolutionFiles, VirtualStorePlace::Home, VirtualStorePlace::Computer,
                     VirtualStorePlace::MacroDirectories}) {
        auto *action = new QAction(placeIcon(kind), VirtualStorePlace(kind).title(), this);
        m_places[kind] = action;
        connect(action, &QAction::triggered, this, &QuickOpenDialog::actionSelected);
        QToolButton *button = stripButton(m_strip);
        button->setDefaultAction(action);
        m_strip->addWidget(button);
    }
    m_strip->addStretch(100);
    m_up = new QAction(style()->standardIcon(QStyle::SP_FileDialogToParent), tr("Up"), this);
    connect(m_up, &QAction::triggered, this, &QuickOpenDialog::cdUp);
    QToolButton *up = stripButton(m_strip);
    up->setDefaultAction(m_up);
    m_strip->addWidget(up);
    m_strip->addSeparator();
    m_back = stripButton(m_strip);
    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_back->setToolTip(tr("Back"));
    connect(m_back, &QToolButton::clicked, &m_store, &VirtualStore::back);
    m_strip->addWidget(m_back);
    m_forward = stripButton(m_strip);
    m_forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_forward->setToolTip(tr("Forward"));
    connect(m_forward, &QToolButton::clicked, &m_store, &VirtualStore::forward);
    m_strip->addWidget(m_forward);
    if (initialPlace == VirtualStorePlace::OpenDocuments)
        m_strip->hide();
    else
        insertHeader(m_strip, 2);

    searchBox()->setButtonMode(SearchBox::NoButton);
    new QuickOpenDynamicTip(this);
    connect(&m_store, &VirtualStore::refreshVisuals, this, &QuickOpenDialog::refreshVisuals);
    m_store.changePlace(VirtualStorePlace(initialPlace, sources ? *sources : VirtualStoreSources::none()));
}

QuickOpenDialog::~QuickOpenDialog() = default;

QAction *QuickOpenDialog::placeAction(int kind) const
{
    return kind >= 0 && kind < int(m_places.size()) ? m_places[kind] : nullptr;
}

QString QuickOpenDialog::rowsText() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << list()->text(i);
    return texts.join(QLatin1Char('\n'));
}

QString QuickOpenDialog::badgeText() const
{
    return searchField()->badge();
}

void QuickOpenDialog::refill()
{
    m_filter = searchField()->text().toLower().simplified();
    ChoiceNarrowingWidget::refill(true);
}

void QuickOpenDialog::refreshVisuals()
{
    m_back->setEnabled(!m_store.backHistory().isEmpty());
    m_forward->setEnabled(!m_store.forwardHistory().isEmpty());
    m_up->setEnabled(!m_store.currentPlace().isVirtual());
    refill();
    searchBox()->setHintText(m_store.currentPlace().title());
}

void QuickOpenDialog::clearField()
{
    const QSignalBlocker blocker(searchField());
    searchField()->clear();
}

void QuickOpenDialog::textChanged()
{
    const QString text = searchField()->text();
    if (text == QLatin1String("$")) {
        clearField();
        m_store.changePlace(VirtualStorePlace(VirtualStorePlace::MacroDirectories));
    } else if (text == QLatin1String("~")) {
        clearField();
        m_store.changePlace(VirtualStorePlace(VirtualStorePlace::Home));
    } else {
        refill();
    }
}

void QuickOpenDialog::itemClicked(int row)
{
    if (row < 0)
        return;
    const MatchData match = matchAt(row);
    const QFileInfo info(match.badge);
    if (match.text.startsWith(QLatin1Char('$')) || (!match.badge.isEmpty() && info.isDir())) {
        clearField();
        searchField()->setFocus();
        m_store.changePlace(VirtualStorePlace::fromDirectory(match.badge));
    } else if (!match.badge.isEmpty() && info.exists()) {
        closeWithPopup();
        emit fileChosen(match.badge);
    }
}

void QuickOpenDialog::actionSelected()
{
    for (int kind = 0; kind < int(m_places.size()); ++kind)
        if (m_places[kind] && m_places[kind] == sender()) {
            m_store.changePlace(VirtualStorePlace(kind));
            return;
        }
}

void QuickOpenDialog::cdUp()
{
    const VirtualStorePlace &place = m_store.currentPlace();
    if (place.isVirtual())
        return;
    clearField();
    const QFileInfo directory(place.directory());
    if (place.directory().isEmpty() || directory.isRoot())
        m_store.changePlace(VirtualStorePlace(VirtualStorePlace::Computer));
    else
        m_store.changePlace(VirtualStorePlace::fromDirectory(directory.absolutePath()));
}

bool QuickOpenDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == searchField() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_O && key->modifiers() == Qt::ControlModifier) {
            key->accept();
            closeWithPopup();
            emit openDialogRequested();
            return true;
        }
    }
    return ChoiceNarrowingWidget::eventFilter(watched, event);
}
