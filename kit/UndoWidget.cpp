#include "kit/UndoWidget.h"

#include "kit/KestListBox.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Steps shown without scrolling; older ones are reached by the list's scroll bar.
constexpr int kVisibleSteps = 12;
constexpr int kListWidth = 170;

} // namespace

QUndoWidget::QUndoWidget(const QString &title, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_list = new QMyListBox(this, QStringLiteral("undo-list"));
    m_list->setFixedWidth(kListWidth);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_label = new QLabel(QMyListBox::actionsText(title, 1), this);
    m_list->setActionLabel(m_label);
    m_list->setVerb(title);
    layout->addWidget(m_list);
    layout->addWidget(m_label);
    connect(m_list, &QMyListBox::selected, this, &QUndoWidget::selected);
}

void QUndoWidget::setSteps(const QStringList &names)
{
    m_list->clear();
    m_list->addItems(names);
    const int rows = std::clamp(int(names.size()), 1, kVisibleSteps);
    const int rowHeight = std::max(m_list->sizeHintForRow(0), m_list->fontMetrics().height());
    m_list->setFixedHeight(rows * rowHeight + 2 * m_list->frameWidth());
    if (!names.isEmpty())
        m_list->item(0)->setSelected(true);
}
