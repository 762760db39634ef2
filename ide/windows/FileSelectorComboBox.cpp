#include "ide/windows/FileSelectorComboBox.h"

#include "core/FilePath.h"
#include "ide/windows/FileMatcher.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"
#include "kit/SearchBox.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

FileSelectorComboBox::FileSelectorComboBox(bool directoryMode, QWidget *parent, const QString &name,
                                           Qt::WindowFlags flags)
    : KestFrame(parent, name, flags), m_directoryMode(directoryMode),
      m_matcher(new FileMatcher(directoryMode ? FileMatcher::FoldersOnly : FileMatcher::FilesAndFolders))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_search = new SearchBox(this, QString(), SearchBox::NoButton);
    m_search->setBadgeText(QStringLiteral("Browse"));
    layout->addWidget(m_search);
    // A window of its own that never takes the focus, so typing stays in the field while it shows.
    m_list = new KestListBox(nullptr, QStringLiteral("file-selector-completions"),
                             Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_list->setAttribute(Qt::WA_ShowWithoutActivating);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_list->setLineWidth(1);
    // Every completion is one line of the same height.
    m_list->setUniformItemSizes(true);
    m_list->hide();
    setFocusProxy(lineEdit());
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textChanged, this, &FileSelectorComboBox::textChanged);
    connect(m_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { itemHighlighted(item); });
    connect(m_list, &QListWidget::itemClicked, this, &FileSelectorComboBox::itemClicked);
    connect(m_search, &SearchBox::badgeClicked, this, &FileSelectorComboBox::browse);
}

FileSelectorComboBox::~FileSelectorComboBox()
{
    delete m_list;
    delete m_matcher;
}

KestLineEdit *FileSelectorComboBox::lineEdit() const { return m_search->lineEdit(); }

void FileSelectorComboBox::setPath(const QString &text)
{
    {
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(text);
    }
    m_list->hide();
}

QString FileSelectorComboBox::path() const { return lineEdit()->text(); }

void FileSelectorComboBox::putText(const QString &text)
{
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(text);
}

void FileSelectorComboBox::textChanged()
{
    refreshMatches();
    m_edited = true;
}

// The typed text is matched as typed: names compare case-sensitively here, so lower-casing it
// would miss every folder with a capital in its name.
void FileSelectorComboBox::refreshMatches()
{
    const QSignalBlocker blocker(m_list);
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    for (const MatchData &match : m_matcher->matches(lineEdit()->text()))
        new MatchListBoxItem(m_list, match);
    m_list->setUpdatesEnabled(true);
    if (m_list->count() == 0) {
        m_list->hide();
        return;
    }
    const int rows = qMin(m_list->count(), visibleCompletions);
    // At least as wide as the field, and as the longest completion, so that no path is cut.
    // Measuring every entry of a large folder costs more than listing it: the widest is found
    // among the entries with the most characters.
    std::vector<std::pair<qsizetype, int>> lengths;
    lengths.reserve(size_t(m_list->count()));
    for (int i = 0; i < m_list->count(); ++i)
        lengths.emplace_back(static_cast<MatchListBoxItem *>(m_list->item(i))->match().text.size(), i);
    const size_t measured = std::min(lengths.size(), size_t(64));
    std::partial_sort(lengths.begin(), lengths.begin() + qsizetype(measured), lengths.end(),
                      [](const auto &a, const auto &b) { return a.first > b.first; });
    const QFontMetrics metrics = m_list->fontMetrics();
    int widest = 0;
    for (size_t i = 0; i < measured; ++i)
        widest = qMax(widest, metrics.horizontalAdvance(
                                  static_cast<MatchListBoxItem *>(m_list->item(lengths[i].second))->match().text));
    const int scrollBar = m_list->count() > visibleCompletions ? m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    // 24 pixels before the text (the entry's icon column) and a few after it.
    const int wanted = widest + 24 + 6 + scrollBar + 2 * m_list->frameWidth();
    int shown = qMax(width(), wanted);
    if (const QScreen *at = screen())
        shown = qMin(shown, qMax(width(), at->availableGeometry().width()));
    m_list->resize(shown, rows * m_list->sizeHintForRow(0) + 2 * m_list->frameWidth());
    m_list->move(mapToGlobal(rect().bottomLeft()));
    // The list is a window of its own: it goes when the field's window moves, resizes or
    // stops being the active one, or it would float over what comes next.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    m_list->show();
    lineEdit()->setFocus();
}

void FileSelectorComboBox::select(int index)
{
    if (index < 0 || index >= m_list->count())
        return;
    m_list->setCurrentRow(index);
    m_list->scrollToItem(m_list->item(index));
}

void FileSelectorComboBox::itemHighlighted(QListWidgetItem *item)
{
    if (auto *match = dynamic_cast<MatchListBoxItem *>(item))
        putText(match->match().text);
}

void FileSelectorComboBox::itemClicked(QListWidgetItem *item)
{
    itemHighlighted(item);
    m_list->hide();
}

void FileSelectorComboBox::matchActivated(int index)
{
    if (index >= 0 && index < m_list->count())
        itemClicked(m_list->item(index));
}

bool FileSelectorComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && watched != lineEdit()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            m_list->hide();
            break;
        default:
            break;
        }
        return false;
    }
    // The focus leaving the line (to another field, a menu, another window) closes the list;
    // the list itself never takes the focus, so a click on it keeps the line focused.
    if (watched == lineEdit() && event->type() == QEvent::FocusOut) {
        m_list->hide();
        return false;
    }
    if (watched != lineEdit() || event->type() != QEvent::KeyPress)
        return KestFrame::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Escape) {
        // The dialog around the field still gets the key.
        m_list->hide();
        return false;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const int n = m_list->count();
        if (n > 0) {
            const int c = m_list->currentRow();
            if (key == Qt::Key_Tab)
                select(c + 1 >= n ? 0 : c + 1);
            else
                select(c <= 0 ? n - 1 : c - 1);
        }
        return true;
    }
    return false;
}

void FileSelectorComboBox::keyPressEvent(QKeyEvent *event)
{
    const int n = m_list->count();
    const int c = m_list->currentRow();
    const int v = qMax(1, m_list->isVisible() ? m_list->viewport()->height() / qMax(1, m_list->sizeHintForRow(0))
                                               : visibleCompletions);
    const bool popupOpen = m_list->isVisible();
    switch (event->key()) {
    case Qt::Key_Up:
        if (c > 0)
            select(c - 1);
        break;
    case Qt::Key_Down:
        if (c + 1 < n)
            select(c + 1);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (n > 0 && QApplication::focusWidget() != window())
            select(event->key() == Qt::Key_Home ? 0 : n - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no list open the key goes on to the dialog, whose default button takes it.
        if (!popupOpen) {
            event->ignore();
            return;
        }
        matchActivated(c);
        emit fileSelected();
        break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        if (n == 0)
            break;
        const int step = event->key() == Qt::Key_PageDown ? v : -v;
        select(qBound(0, c + step, n - 1));
        if (QScrollBar *bar = m_list->verticalScrollBar())
            bar->setValue(qBound(0, bar->value() + step, qMax(0, n - 1)));
        break;
    }
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void FileSelectorComboBox::hideEvent(QHideEvent *event)
{
    m_list->hide();
    KestFrame::hideEvent(event);
}

QString FileSelectorComboBox::askForPath(const QString &start)
{
    if (m_directoryMode)
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Browse"), start, QFileDialog::ShowDirsOnly);
    return QFileDialog::getOpenFileName(this, QStringLiteral("Browse"), start);
}

void FileSelectorComboBox::browse()
{
    const QString chosen = askForPath(path());
    if (chosen.isEmpty())
        return;
    setPath(chosen);
    m_edited = true;
}

FileSystemLocationSelectorComboBox::FileSystemLocationSelectorComboBox(PropertyValue *value, QWidget *parent,
                                                                       MacroSystem *macros,
                                                                       const QStringList &replaceMacros)
    : FileSelectorComboBox(value && value->propertyClass()->type() == PropertyClass::DirPath, parent),
      m_value(value), m_macros(macros), m_replaceMacros(replaceMacros)
{
}

void FileSystemLocationSelectorComboBox::setPath(const QString &text)
{
    auto *project = dynamic_cast<ProjectPropertyValue *>(m_value);
    ProjectSystem *system = project ? systemOf(project->node()) : nullptr;
    // A relative text is already relative to something the user chose; only an absolute one
    // (an initial value or a browsed file) is turned into a macro reference.
    if (!system || text.contains(QLatin1String("$(")) || !QFileInfo(text).isAbsolute()) {
        FileSelectorComboBox::setPath(text);
        return;
    }
    MacroMap macros;
    if (m_macros)
        macros = MacroSystem::mergeMacroMaps(m_macros->systemMacros(), m_macros->globalMacros());
    macros = MacroSystem::mergeMacroMaps(macros, system->macroValues(project->node(), project->configuration()));
    const QFileInfo info(text);
    const QString directory = info.path();
    QStringList names = m_replaceMacros;
    names.append(QStringLiteral("ProjectDir"));
    for (const QString &name : names) {
        const QString base = macros.value(name);
        QString relative;
        if (base.isEmpty() || !relativePath(base, directory, relative) || relative.startsWith(QLatin1String("..")))
            continue;
        const QString head = QStringLiteral("$(") + name + QStringLiteral(")/");
        FileSelectorComboBox::setPath(relative.isEmpty() ? head + info.fileName()
                                                         : head + relative + QLatin1Char('/') + info.fileName());
        return;
    }
    QString cleaned = text;
    cleanPath(cleaned, QLatin1Char('/'));
    FileSelectorComboBox::setPath(cleaned);
}

QString FileSystemLocationSelectorComboBox::path() const
{
    const QString text = FileSelectorComboBox::path();
    if (auto *project = dynamic_cast<ProjectPropertyValue *>(m_value))
        if (ProjectSystem *system = systemOf(project->node()))
            return system->expandMacros(project->node(), text, project->configuration());
    return text;
}
