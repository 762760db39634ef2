#include "kit/HTMLView.h"

#include "core/FindParameters.h"
#include "core/SearchPattern.h"
#include "kit/KitHost.h"
#include "kit/OfflineTextDocument.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QStringDecoder>
#include <QTextBlock>
#include <QWheelEvent>

namespace {

const QString ideName = QStringLiteral("Kestrum");
const QString processorName = QStringLiteral("MSP430");

// Whether a block whose directive has this head and list is blanked out; `known` is false
// for a head that is not a directive, which leaves the text alone.
bool blockRemoved(QStringView head, QStringView list, bool &known)
{
    bool names[2] = {false, false};
    qsizetype from = 0;
    while (from <= list.size()) {
        qsizetype comma = list.indexOf(QLatin1Char(','), from);
        if (comma < 0)
            comma = list.size();
        const QStringView entry = list.mid(from, comma - from);
        names[0] = names[0] || entry == ideName;
        names[1] = names[1] || entry == processorName;
        from = comma + 1;
    }
    known = true;
    if (head == u"#htmlif ide=" || head == u"#htmlif ")
        return !names[0];
    if (head == u"#htmlif platform=")
        return !names[1];
    if (head == u"#htmlifnot ide=" || head == u"#htmlifnot ")
        return names[0];
    if (head == u"#htmlifnot platform=")
        return names[1];
    known = false;
    return false;
}

// The next `what` at or after `from`, remembered between calls: positions only grow, so each
// part of the text is searched once.
struct NextOf {
    QStringView what;
    qsizetype found = -2;
    qsizetype at(const QString &text, qsizetype from)
    {
        if (found == -1 || (found >= from && found != -2))
            return found;
        found = text.indexOf(what, from);
        return found;
    }
};

}  // namespace

void applyHtmlIf(QString &text)
{
    NextOf open{u"("}, close{u")"}, end{u"#endhtmlif"};
    qsizetype position = 0;
    for (;;) {
        const qsizetype i = text.indexOf(QStringLiteral("#htmlif"), position);
        if (i < 0)
            return;
        position = i + 7;
        const qsizetype paren = open.at(text, i);
        if (paren < 0)
            continue;
        const qsizetype closing = close.at(text, paren + 1);
        if (closing < 0)
            continue;
        bool known = false;
        const QStringView all(text);
        if (!blockRemoved(all.mid(i, paren - i), all.mid(paren + 1, closing - paren - 1), known) || !known)
            continue;
        const qsizetype e = end.at(text, i);
        if (e < 0)
            return;
        const qsizetype stop = e + 10;
        QChar *data = text.data();
        for (qsizetype k = i; k < stop; ++k)
            data[k] = QLatin1Char(' ');
        position = e;
    }
}

HTMLView::HTMLView(QWidget *parent) : QTextBrowser(parent)
{
    ensurePolished();
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Link, QColor(19, 100, 196));
    setPalette(p);
    setReadOnly(true);
    setFrameStyle(QFrame::NoFrame);
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) { emitLinkClicked(link.toString()); });
    connect(this, qOverload<const QUrl &>(&QTextBrowser::highlighted), this,
            [this](const QUrl &link) { emitHighlighted(link.toString()); });
}

void HTMLView::emitLinkClicked(const QString &link)
{
    emit linkClicked(link);
}

void HTMLView::emitHighlighted(const QString &link)
{
    emit highlighted(link);
}

void HTMLView::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    if (name.isLocalFile()) {
        const QString directory = QFileInfo(name.toLocalFile()).absolutePath();
        m_currentDirectory = FilePath(directory);
        QStringList paths = searchPaths();
        if (!paths.contains(directory)) {
            paths << directory;
            setSearchPaths(paths);
        }
    }
    setUpdatesEnabled(false);
    QTextBrowser::doSetSource(name, type);
    setUpdatesEnabled(true);
}

QVariant HTMLView::loadResource(int type, const QUrl &name)
{
    const QVariant data = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::HtmlResource)
        return data;
    QString text;
    if (!data.isValid()) {
        qWarning("QTextBrowser: no mimesource for %s", qPrintable(name.toString()));
    } else if (data.typeId() == QMetaType::QString) {
        text = data.toString();
    } else {
        const QByteArray bytes = data.toByteArray();
        QStringDecoder decoder(QStringConverter::encodingForHtml(bytes).value_or(QStringConverter::Utf8));
        text = decoder.decode(bytes);
        if (decoder.hasError()) {
            qWarning("QTextBrowser: cannot decode %s", qPrintable(name.toString()));
            text.clear();
        }
    }
    applyHtmlIf(text);
    // An empty page would draw the toolkit's own complaint on top of ours.
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

void HTMLView::highlightMatch(int paragraphFrom, int indexFrom, int paragraphTo, int indexTo)
{
    ++m_highlightCount;
    const QTextBlock from = document()->findBlockByNumber(paragraphFrom);
    const QTextBlock to = document()->findBlockByNumber(paragraphTo);
    if (!from.isValid() || !to.isValid())
        return;
    QTextEdit::ExtraSelection match;
    match.cursor = QTextCursor(document());
    match.cursor.setPosition(from.position() + indexFrom);
    match.cursor.setPosition(to.position() + indexTo, QTextCursor::KeepAnchor);
    match.format.setBackground(QColor(0, 0, 128));
    match.format.setForeground(Qt::white);
    QList<QTextEdit::ExtraSelection> all = extraSelections();
    all << match;
    setExtraSelections(all);
}

void HTMLView::clearHighlights()
{
    setExtraSelections({});
    m_highlightCount = 0;
}

void HTMLView::find() { kitRunFindDialog(this, this); }

bool HTMLView::find(SearchRegExp &pattern, bool backward, const FindParameters &options)
{
    const QTextCursor caret = textCursor();
    int paragraph = caret.blockNumber();
    int index = caret.positionInBlock();
    // Left at its last match, the caret moves on past it, so that finding again goes on.
    if (paragraph == m_lastParagraph && index == m_lastIndex)
        index += backward ? -1 : 1;
    const int start = paragraph;
    const int blocks = document()->blockCount();
    const bool wholeWord = options.flags & FindParameters::WholeWord;
    clearHighlights();
    m_lastParagraph = m_lastIndex = -1;
    setUpdatesEnabled(false);
    bool wrapped = false;
    for (;;) {
        const QTextBlock block = document()->findBlockByNumber(paragraph);
        const QString text = block.text();
        QString matched;
        const int at = findPatternMatch(pattern, text, index, !backward, wholeWord, matched);
        if (at >= 0) {
            highlightMatch(paragraph, at, paragraph, at + int(matched.size()));
            QTextCursor moved(document());
            moved.setPosition(block.position() + at);
            setTextCursor(moved);
            m_lastParagraph = paragraph;
            m_lastIndex = at;
            ensureCursorVisible();
            setUpdatesEnabled(true);
            return true;
        }
        if (wrapped && paragraph == start)
            break;
        if (!backward) {
            if (++paragraph >= blocks) {
                paragraph = 0;
                wrapped = true;
            }
            index = 0;
        } else {
            if (--paragraph < 0) {
                paragraph = blocks - 1;
                wrapped = true;
            }
            index = int(document()->findBlockByNumber(paragraph).text().size());
        }
    }
    setUpdatesEnabled(true);
    return false;
}

bool HTMLView::navigationButton(QMouseEvent *event, bool activate)
{
    const Qt::MouseButton button = event->button();
    if (button != Qt::BackButton && button != Qt::ForwardButton)
        return false;
    event->accept();
    if (activate)
        kitActivateNavigationCommand(this, button == Qt::ForwardButton);
    return true;
}

void HTMLView::mousePressEvent(QMouseEvent *event)
{
    if (!navigationButton(event, true))
        QTextBrowser::mousePressEvent(event);
}

void HTMLView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!navigationButton(event, false))
        QTextBrowser::mouseReleaseEvent(event);
}

void HTMLView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!navigationButton(event, true))
        QTextBrowser::mouseDoubleClickEvent(event);
}

void HTMLView::wheelEvent(QWheelEvent *event)
{
    // Alt with the wheel belongs to the window around the view.
    if (event->modifiers() & Qt::AltModifier) {
        event->ignore();
        return;
    }
    QTextBrowser::wheelEvent(event);
}

void HTMLView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    emit contextMenuRequested(event->globalPos());
}

SimpleTextBrowser::SimpleTextBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // Its text comes from outside: it may name nothing that would be fetched.
    setDocument(new OfflineTextDocument(this));
    setFrameStyle(QFrame::NoFrame);
    setReadOnly(true);
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &SimpleTextBrowser::openLink);
}

void SimpleTextBrowser::openLink(const QUrl &link)
{
    const QString text = link.toString();
    if (!kitShowExternalUrl(this, text))
        emit linkRefused(text);
}
