#include "kit/ChoiceNarrowingWidget.h"

#include "kit/KestLineEdit.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestModelListView.h"
#include "kit/MatchListModel.h"
#include "kit/SearchBox.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>

namespace {

constexpr int maximumPopupRows = 20;

}  // namespace

ChoiceNarrowingWidget::ChoiceNarrowingWidget(MatchIterator *source, QWidget *parent, const QString &name,
                                             Qt::WindowFlags flags, bool popup)
    : KestFrame(parent, name, flags), m_source(source), m_popup(popup),
      m_noMatchText(tr("No match"))
{
    setFrameStyle(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    m_searchBox = new SearchBox(this, name, popup ? SearchBox::Popup : SearchBox::Embedded);
    m_searchField = m_searchBox->lineEdit();
    m_searchField->setShowDescriptionWhenFocused(true);
    m_searchField->installEventFilter(this);

    m_list = new KestModelListView(this);
    m_model = new MatchListModel(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new MatchRowDelegate(m_list));
    m_list->setHeaderHidden(true);
    m_list->setFocusPolicy(Qt::NoFocus);
    if (popup) {
        m_list->setFrameStyle(QFrame::NoFrame);
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_list->setMouseTracking(true);
        m_list->hide();
    } else {
        m_list->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_list->setLineWidth(1);
    }

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(popup ? QMargins(4, 4, 4, 4) : QMargins());
    m_layout->setSpacing(popup ? 0 : 5);
    m_layout->addWidget(m_searchBox, 0, Qt::AlignTop);
    m_layout->addWidget(m_list);

    connect(m_searchField, &QLineEdit::textChanged, this, &ChoiceNarrowingWidget::textChanged);
    if (popup) {
        connect(m_searchBox, &SearchBox::closeClicked, this, &KestFrame::closeWithPopup);
        connect(m_list, &KestModelListView::rowEntered, this, &ChoiceNarrowingWidget::listBoxOnItem);
    }
    setFocusProxy(m_searchField);
    m_searchField->setBadge(tr("Working"));
    connect(m_list, &KestModelListView::rowClicked, this, &ChoiceNarrowingWidget::itemClicked);
}

ChoiceNarrowingWidget::~ChoiceNarrowingWidget() = default;

void ChoiceNarrowingWidget::refill(bool keepDuplicates)
{
    const QString search = m_searchField->text().toLower().trimmed();
    QList<MatchData> found;
    if (m_source)
        found = m_source->matches(search);
    if (!keepDuplicates) {
        QSet<QString> seen;
        QList<MatchData> kept;
        kept.reserve(found.size());
        for (MatchData &match : found)
            if (!seen.contains(match.text)) {
                seen.insert(match.text);
                kept.append(std::move(match));
            }
        found = std::move(kept);
    }
    // The search text is lower-cased, so the entries are compared without case: typing "lib"
    // is to make "Library" current, not leave the first entry that merely contains it.
    int current = -1;
    for (int i = 0; i < found.size() && current < 0; ++i)
        if (found.at(i).text.startsWith(search, Qt::CaseInsensitive))
            current = i;
    if (current < 0 && !found.isEmpty())
        current = 0;
    const int size = int(found.size());
    m_model->setMatches(std::move(found));
    if (current >= 0)
        m_list->setCurrentRow(current);

    const int rows = qMin<int>(size, maximumPopupRows);
    const int h = rows > 0 ? rows * m_list->sizeHintForRow(0) : 0;
    if (m_popup) {
        m_list->setFixedHeight(h + 1);
        const QMargins margins = m_layout->contentsMargins();
        const int header = m_header && !m_header->isHidden() ? m_header->sizeHint().height() + m_headerSpacing : 0;
        setFixedHeight(header + m_searchBox->sizeHint().height() + margins.top() + margins.bottom() + h);
    }
    m_list->doItemsLayout();

    if (size > 0) {
        if (m_popup)
            m_list->show();
        m_searchField->setBadge(QString());
    } else {
        if (m_popup)
            m_list->hide();
        m_searchField->setBadge(m_noMatchText, KestLinearGradient(1 | KestLinearGradient::AllEdges));
    }
}

MatchData ChoiceNarrowingWidget::currentMatch() const
{
    return m_model->match(currentIndex());
}

MatchData ChoiceNarrowingWidget::matchAt(int row) const
{
    return m_model->match(row);
}

int ChoiceNarrowingWidget::currentIndex() const
{
    return m_list->currentRow();
}

void ChoiceNarrowingWidget::setCurrentIndex(int index)
{
    m_list->setCurrentRow(index);
}

int ChoiceNarrowingWidget::count() const
{
    return m_list->count();
}

void ChoiceNarrowingWidget::setMargin(int margin)
{
    m_layout->setContentsMargins(margin, margin, margin, margin);
}

void ChoiceNarrowingWidget::insertHeader(QWidget *header, int spacing)
{
    m_header = header;
    m_headerSpacing = spacing;
    m_layout->insertWidget(0, header);
    m_layout->insertSpacing(1, spacing);
}

void ChoiceNarrowingWidget::setNoMatchText(const QString &text)
{
    m_noMatchText = text;
    if (m_model->matches().isEmpty())
        m_searchField->setBadge(m_noMatchText, KestLinearGradient(1 | KestLinearGradient::AllEdges));
}

void ChoiceNarrowingWidget::textChanged()
{
    refill(true);
}

void ChoiceNarrowingWidget::matchActivated(int index)
{
    itemClicked(index >= 0 && index < m_list->count() ? index : -1);
}

void ChoiceNarrowingWidget::itemClicked(int) {}

void ChoiceNarrowingWidget::syncItem(int) {}

void ChoiceNarrowingWidget::listBoxOnItem(int row)
{
    m_list->setCurrentRow(row);
}

void ChoiceNarrowingWidget::clearBadge()
{
    m_searchField->setBadge(QString());
}

bool ChoiceNarrowingWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_searchField || event->type() != QEvent::KeyPress)
        return KestFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int n = m_list->count();
    switch (key->key()) {
    case Qt::Key_Escape:
        if (m_popup)
            closeWithPopup();
        return false;  // the field still sees the key
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (n > 0) {
            const int c = m_list->currentRow();
            const int next = key->key() == Qt::Key_Tab ? (c + 1 >= n ? 0 : c + 1) : (c <= 0 ? n - 1 : c - 1);
            m_list->setCurrentRow(next);
            syncItem(next);
        }
        return true;
    }
    default:
        return false;
    }
}

void ChoiceNarrowingWidget::movePage(int direction)
{
    const int n = m_list->count();
    if (n == 0)
        return;
    const int rowHeight = qMax(1, m_list->sizeHintForRow(0));
    const int page = qMax(1, m_list->viewport()->height() / rowHeight);
    const int c = qMax(0, m_list->currentRow());
    m_list->setCurrentRow(qBound(0, c + direction * page, n - 1));
    QScrollBar *bar = m_list->verticalScrollBar();
    bar->setValue(qBound(bar->minimum(), bar->value() + direction * page, bar->maximum()));
}

void ChoiceNarrowingWidget::keyPressEvent(QKeyEvent *event)
{
    const int c = m_list->currentRow();
    const int n = m_list->count();
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool fieldFocused = m_searchField->hasFocus();
    switch (event->key()) {
    case Qt::Key_Up:
        clearBadge();
        if (c > 0)
            m_list->setCurrentRow(c - 1);
        break;
    case Qt::Key_Down:
        clearBadge();
        if (c + 1 < n)
            m_list->setCurrentRow(c + 1);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Without Control they move the cursor in the field while it has the focus.
        if (!control && fieldFocused) {
            event->ignore();
            return;
        }
        clearBadge();
        if (n > 0)
            m_list->setCurrentRow(event->key() == Qt::Key_Home ? 0 : n - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        matchActivated(c);
        break;
    case Qt::Key_PageDown:
        clearBadge();
        movePage(1);
        break;
    case Qt::Key_PageUp:
        clearBadge();
        movePage(-1);
        break;
    case Qt::Key_Alt:
        if (!m_popup) {
            event->ignore();
            return;
        }
        closeWithPopup();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}
