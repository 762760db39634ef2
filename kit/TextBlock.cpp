#include "kit/TextBlock.h"

#include "kit/OfflineTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>

#include <cmath>

TextBlock::TextBlock(const QString &text, QWidget *parent) : TextBlock(0, text, parent) {}

TextBlock::TextBlock(int indent, const QString &text, QWidget *parent)
    : QWidget(parent), m_document(std::make_unique<OfflineTextDocument>()), m_indent(indent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_document->setDefaultFont(font());
    m_document->setDocumentMargin(0);
    m_document->setHtml(text);
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::Ignored);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

TextBlock::~TextBlock() = default;

int TextBlock::heightForWidth(int width) const
{
    m_document->setTextWidth(width - m_indent);
    return static_cast<int>(std::ceil(m_document->size().height()));
}

void TextBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Base));
    m_document->setTextWidth(width() - m_indent);
    painter.translate(m_indent, 0);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = QRectF(0, 0, width() - m_indent, height());
    painter.setClipRect(context.clip);
    m_document->documentLayout()->draw(&painter, context);
}

QPathListEdit::QPathListEdit(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    if (parent && parent->backgroundRole() != backgroundRole())
        setBackgroundRole(parent->backgroundRole());
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    m_label = new QLabel(this);
    m_label->hide();
    row->addWidget(m_label);
    row->addStretch(100);
    layout->addLayout(row);
    m_editor = new QTextEdit(this);
    m_editor->setAcceptRichText(false);
    m_editor->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_editor->setLineWidth(1);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);
}

QStringList QPathListEdit::paths() const
{
    return m_editor->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void QPathListEdit::setPaths(const QStringList &paths)
{
    m_editor->setPlainText(paths.join(QLatin1Char('\n')));
}

void QPathListEdit::setLabel(const QString &text)
{
    m_label->show();
    m_label->setText(text);
    m_label->setBuddy(m_editor);
}
