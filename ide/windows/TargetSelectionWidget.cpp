#include "ide/windows/TargetSelectionWidget.h"

#include "kit/KestLineEdit.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestListBox.h"
#include "kit/KitIcons.h"
#include "kit/SearchBox.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

TargetSelectionWidget::TargetSelectionWidget(bool framed, bool fitHeight, bool singleClick, const QStringList &texts,
                                             const QStringList &groups, QWidget *parent, const QString &name,
                                             Qt::WindowFlags flags)
    : KestFrame(parent, name, flags), m_fitHeight(fitHeight), m_singleClick(singleClick)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(1, 1, 1, 1);
    if (framed) {
        setLineWidth(1);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        m_layout->setSpacing(0);
    } else {
        setFrameStyle(QFrame::NoFrame);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        m_layout->setSpacing(2);
    }
    m_searchBox = new SearchBox(this, QString(), singleClick ? SearchBox::CloseButton : SearchBox::ClearButton);
    m_searchBox->setHintText(QStringLiteral("Search"));
    if (framed)
        m_searchBox->setFrameStyle(QFrame::NoFrame);
    m_lineEdit = m_searchBox->lineEdit();
    m_lineEdit->installEventFilter(this);
    setFocusProxy(m_lineEdit);
    m_searchBox->setBadgeText(QStringLiteral("Working"));
    m_list = new KestListBox(this);
    m_list->setFrameStyle(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->hide();
    m_layout->addWidget(m_searchBox, 0, Qt::AlignTop);
    if (framed) {
        m_separator = new QFrame(this);
        m_separator->setFrameStyle(QFrame::HLine | QFrame::Plain);
        m_layout->addWidget(m_separator, 0, Qt::AlignTop);
    }
    m_layout->addWidget(m_list, 100, Qt::AlignTop);
    if (!fitHeight)
        m_layout->addStretch(100);

    connect(m_lineEdit, &QLineEdit::textChanged, this, &TargetSelectionWidget::textChanged);
    connect(m_searchBox, &SearchBox::closeClicked, this, &TargetSelectionWidget::close);
    connect(m_list, &QListWidget::itemClicked, this, &TargetSelectionWidget::itemClicked);
    if (singleClick) {
        m_list->setMouseTracking(true);
        connect(m_list, &QListWidget::itemEntered, this, &TargetSelectionWidget::listBoxOnItem);
    } else {
        connect(m_list, &QListWidget::itemDoubleClicked, this, &TargetSelectionWidget::itemDoubleClicked);
    }
    for (qsizetype i = 0; i < texts.size(); ++i)
        m_choices.append({groups.isEmpty() ? QString() : groups.value(i), texts.at(i)});
    for (const auto &choice : m_choices)
        m_lowerTexts.append(choice.second.toLower());
}

bool TargetSelectionWidget::isTitleItem(const QListWidgetItem *item) const
{
    return dynamic_cast<const ListBoxTitle *>(item) != nullptr;
}

bool TargetSelectionWidget::isTitle(int index) const { return isTitleItem(m_list->item(index)); }

QString TargetSelectionWidget::currentText() const
{
    QListWidgetItem *item = m_list->currentItem();
    return item && !isTitleItem(item) ? item->text().trimmed() : QString();
}

void TargetSelectionWidget::setMargin(int margin) { m_layout->setContentsMargins(margin, margin, margin, margin); }

void TargetSelectionWidget::clearBadge() { m_searchBox->setBadgeText(QString()); }

void TargetSelectionWidget::filterChoices(const QString &preferred)
{
    const QString filter = m_lineEdit->text().toLower().trimmed();
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    m_groups.clear();
    for (qsizetype i = 0; i < m_choices.size(); ++i)
        if (!m_choices.at(i).second.isEmpty() && m_lowerTexts.at(i).contains(filter))
            m_groups[m_choices.at(i).first].append(m_choices.at(i).second);
    if (m_icon.isNull())
        m_icon = QIcon(kitIcon(KitIconId::MemoryChip).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (!it.key().isEmpty())
            new ListBoxTitle(m_list, it.key());
        QStringList texts = it.value();
        texts.sort();
        for (const QString &text : texts)
            new QListWidgetItem(m_icon, QLatin1Char(' ') + text, m_list);
    }
    m_list->setUpdatesEnabled(true);
    const int count = m_list->count();
    if (count > 0) {
        int current = -1;
        if (!preferred.isEmpty())
            for (int i = 0; i < count && current < 0; ++i)
                if (m_list->item(i)->text().contains(preferred, Qt::CaseInsensitive))
                    current = i;
        if (current < 0 && isTitle(0) && count > 1)
            current = 1;
        if (current >= 0) {
            m_list->setCurrentRow(current);
            m_list->scrollToItem(m_list->item(current));
        }
    }
    const int rowHeight = count > 0 ? m_list->sizeHintForRow(0) : 0;
    const int listHeight = std::min(maxRows, count) * rowHeight;
    m_list->setFixedHeight(listHeight);
    if (m_fitHeight)
        setFixedHeight((m_separator ? m_separator->sizeHint().height() : 0) + 2 * frameWidth()
                       + m_searchBox->sizeHint().height() + listHeight);
    if (count > 0) {
        m_list->show();
        clearBadge();
    } else {
        m_list->hide();
        m_searchBox->setBadge(QStringLiteral("No match"), KestLinearGradient(3841));
    }
}

void TargetSelectionWidget::textChanged() { filterChoices(QString()); }

void TargetSelectionWidget::matchActivated(int index) { itemClicked(m_list->item(index)); }

void TargetSelectionWidget::itemClicked(QListWidgetItem *item)
{
    if (!item || isTitleItem(item))
        return;
    if (m_searchBox->buttonMode() == SearchBox::CloseButton)
        close();
    m_current = item->text().trimmed();
    if (m_singleClick)
        emit selected(m_current);
}

void TargetSelectionWidget::itemDoubleClicked(QListWidgetItem *item)
{
    if (!item || isTitleItem(item))
        return;
    if (m_searchBox->buttonMode() == SearchBox::CloseButton)
        close();
    m_current = item->text().trimmed();
    emit selected(m_current);
}

void TargetSelectionWidget::syncItem(int) {}

void TargetSelectionWidget::listBoxOnItem(QListWidgetItem *item)
{
    if (item && !isTitleItem(item))
        m_list->setCurrentItem(item);
}

void TargetSelectionWidget::close()
{
    QWidget::close();
    if (auto *menu = qobject_cast<QMenu *>(parentWidget()))
        menu->close();
}

void TargetSelectionWidget::setCurrentSkippingTitles(int index, int direction)
{
    const int count = m_list->count();
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    if (isTitle(index)) {
        int at = index;
        while (at >= 0 && at < count && isTitle(at))
            at += direction > 0 ? 1 : -1;
        if (at < 0 || at >= count)
            return;
        index = at;
    }
    m_list->setCurrentRow(index);
}

void TargetSelectionWidget::keyPressEvent(QKeyEvent *event)
{
    const int count = m_list->count();
    const int cur = m_list->currentRow();
    const int rowHeight = count > 0 ? std::max(1, m_list->sizeHintForRow(0)) : 1;
    const int visible = std::max(1, m_list->viewport()->height() / rowHeight);
    switch (event->key()) {
    case Qt::Key_Up:
        clearBadge();
        setCurrentSkippingTitles(cur - 1, -1);
        return;
    case Qt::Key_Down:
        clearBadge();
        setCurrentSkippingTitles(cur + 1, 1);
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (m_lineEdit->hasFocus())
            break;
        clearBadge();
        if (event->key() == Qt::Key_Home)
            setCurrentSkippingTitles(0, 1);
        else
            setCurrentSkippingTitles(count - 1, -1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (cur >= 0 && !isTitle(cur))
            matchActivated(cur);
        return;
    case Qt::Key_PageUp:
        clearBadge();
        setCurrentSkippingTitles(std::max(cur - visible, 0), -1);
        return;
    case Qt::Key_PageDown:
        clearBadge();
        setCurrentSkippingTitles(std::min(cur + visible, count - 1), 1);
        return;
    case Qt::Key_Alt:
        if (m_searchBox->buttonMode() == SearchBox::CloseButton)
            close();
        return;
    default:
        break;
    }
    event->ignore();
}

bool TargetSelectionWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lineEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int count = m_list->count();
        const int cur = m_list->currentRow();
        switch (key->key()) {
        case Qt::Key_Escape:
            close();
            return false;
        case Qt::Key_Tab:
            if (count > 0)
                m_list->setCurrentRow(cur + 1 >= count ? 0 : cur + 1);
            return true;
        case Qt::Key_Backtab:
            if (count > 0)
                m_list->setCurrentRow(cur < 1 ? count - 1 : cur - 1);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            keyPressEvent(key);
            return true;
        default:
            break;
        }
    }
    return KestFrame::eventFilter(watched, event);
}
