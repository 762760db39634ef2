#include "HelpBrowser.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/help/contents/HelpContentsFile.h"
#include "kit/HTMLView.h"
#include "kit/OfflineTextDocument.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kTextSize = QStringLiteral("Environment/Browser/Text Size");
const QString kUnderline = QStringLiteral("Environment/Browser/Underline Web Links");
const QString kSeparator = QStringLiteral(" > ");

} // namespace

// ---- Header

HelpHeader::HelpHeader(QWidget *parent)
    : QFrame(parent), m_titleFont(QStringLiteral("Verdana"), 16), m_trailFont(QStringLiteral("Verdana"), 8)
{
    setObjectName(QStringLiteral("help-header"));
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setFixedHeight(QFontMetrics(m_titleFont).height() + QFontMetrics(m_trailFont).height() + 20);
}

QString HelpHeader::trailText() const
{
    QStringList titles;
    for (qsizetype i = 0; i + 1 < m_trail.size(); i += 2)
        titles << m_trail[i];
    return titles.join(kSeparator);
}

void HelpHeader::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

void HelpHeader::setTrail(const QStringList &given)
{
    QStringList trail = given;
    while (!trail.isEmpty() && trail.size() < 4) {
        trail << trail.value(0);
        trail << trail.value(1);
    }
    if (trail == m_trail)
        return;
    m_trail = trail;
    m_links.clear();
    m_hovered = -1;
    const QFontMetrics metrics(m_trailFont);
    int x = 10;
    const int pairs = int(m_trail.size() / 2);
    for (int i = 0; i + 1 < pairs; ++i) {
        const int width = metrics.horizontalAdvance(m_trail[2 * i]);
        m_links.emplace_back(x, contentsRect().top() + 5, width, metrics.height());
        x += width + metrics.horizontalAdvance(kSeparator) + 1;
    }
    update();
}

void HelpHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics trail(m_trailFont);
    for (size_t i = 0; i < m_links.size(); ++i) {
        QFont font = m_trailFont;
        const bool hovered = int(i) == m_hovered;
        font.setUnderline(hovered);
        painter.setFont(font);
        painter.setPen(hovered ? QColor(19, 100, 196) : palette().color(QPalette::Shadow));
        painter.drawText(m_links[i], Qt::AlignLeft | Qt::AlignTop, m_trail[2 * qsizetype(i)]);
        if (i + 1 < m_links.size()) {
            painter.setFont(m_trailFont);
            painter.setPen(palette().color(QPalette::Shadow));
            painter.drawText(QPoint(m_links[i].right() + 1, m_links[i].top() + trail.ascent()), kSeparator);
        }
    }
    painter.setFont(m_titleFont);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics titleMetrics(m_titleFont);
    const int top = contentsRect().top() + trail.height() + 10;
    painter.drawText(QRect(10, top, width() - 9 - 10, titleMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
                     titleMetrics.elidedText(m_title, Qt::ElideRight, width() - 9 - 10));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void HelpHeader::hover(const QPoint &pos)
{
    int found = -1;
    for (size_t i = 0; i < m_links.size(); ++i)
        if (m_links[i].contains(pos) && !m_trail.value(2 * qsizetype(i) + 1).isEmpty())
            found = int(i);
    if (found == m_hovered)
        return;
    m_hovered = found;
    update();
    setCursor(found >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    emit linkHighlighted(found >= 0 ? m_trail.value(2 * found + 1) : QString());
}

void HelpHeader::mouseMoveEvent(QMouseEvent *event) { hover(event->position().toPoint()); }

void HelpHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    hover(event->position().toPoint());
    if (m_hovered >= 0)
        emit linkClicked(m_trail.value(2 * m_hovered + 1));
}

void HelpHeader::leaveEvent(QEvent *)
{
    if (m_hovered >= 0) {
        m_hovered = -1;
        update();
    }
    unsetCursor();
}

// ---- View

HelpView::HelpView(QWidget *parent, EnvironmentSettings *settings) : QWidget(parent), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Browser"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new HelpHeader(this);
    m_browser = new HTMLView(this);
    m_browser->setObjectName(QStringLiteral("help-view-browser"));
    layout->addWidget(m_header);
    layout->addWidget(m_browser);
    m_header->hide();
    m_browser->viewport()->setMouseTracking(true);
    m_browser->setReadOnly(true);
    m_header->setFocusProxy(m_browser);
    setFocusProxy(m_browser);
    applyStyleSheet();
    setHelpTextSize(setting(kTextSize, QStringLiteral("2")).toInt());
    connect(m_browser, &HTMLView::linkClicked, this, &HelpView::linkClicked);
    connect(m_browser, &HTMLView::highlighted, this, &HelpView::highlighted);
    connect(m_browser, &HTMLView::contextMenuRequested, this, &HelpView::contextMenuRequested);
    connect(m_header, &HelpHeader::linkClicked, this, &HelpView::linkClicked);
    connect(m_header, &HelpHeader::linkHighlighted, this, &HelpView::highlighted);
    // The signal comes before the browser's own source is the new one.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpView::updateHeaderFor);
    if (m_settings)
        connect(m_settings, &EnvironmentSettings::settingChanged, this, &HelpView::settingChanged);
}

HelpView::~HelpView() = default;

void HelpView::useOfflineDocument()
{
    m_browser->setDocument(new OfflineTextDocument(m_browser));
    applyStyleSheet();
    setHelpTextSize(setting(kTextSize, QStringLiteral("2")).toInt());
}

QString HelpView::setting(const QString &key, const QString &fallback) const
{
    PropertyValue *value = m_settings ? m_settings->findSetting(key) : nullptr;
    return value ? value->value() : fallback;
}

QString HelpView::sourceText() const { return m_browser->source().toString(); }

int HelpView::highlightCount() const { return int(m_browser->extraSelections().size()); }

int HelpView::pointSizeFor(int index)
{
    static const int sizes[5] = {6, 7, 8, 10, 12};
    return sizes[std::clamp(index, 0, 4)];
}

void HelpView::applyStyleSheet()
{
    const QString colour = QStringLiteral("color: rgb(63, 82, 156);");
    const int ul = 40;
    const bool underline = setting(kUnderline, QStringLiteral("Yes")) != QLatin1String("No")
                           && setting(kUnderline, QStringLiteral("Yes")) != QLatin1String("0");
    QString css = QStringLiteral("p { margin-left: 5px; }\n");
    css += QStringLiteral("h1 { margin: 25px 5px 25px 5px; %1 }\n").arg(colour);
    css += QStringLiteral("h2, h3 { margin: 15px 5px 15px 5px; %1 }\n").arg(colour);
    css += QStringLiteral("h4 { margin-left: 5px; margin-right: 5px; %1 }\n").arg(colour);
    css += QStringLiteral("h5 { margin: 15px 5px 15px 5px; font-size: medium; %1 }\n").arg(colour);
    css += QStringLiteral("h6 { display: block; font-weight: bold; font-size: medium; margin: 15px 5px 15px 5px; %1 }\n")
               .arg(colour);
    css += QStringLiteral("dt { margin-top: 4px; margin-bottom: 3px; margin-left: %1px; margin-right: 5px; }\n").arg(ul);
    css += QStringLiteral("dd { margin-top: 3px; margin-bottom: 4px; margin-left: %1px; margin-right: 10px; }\n")
               .arg(ul * 3 / 2);
    css += QStringLiteral("pre, table { margin-left: 5px; margin-right: 5px; }\n");
    css += QStringLiteral("li { margin-top: 4px; margin-bottom: 4px; }\nul { list-style-type: square; }\n");
    css += QStringLiteral("a { text-decoration: %1; }\n").arg(underline ? QStringLiteral("underline") : QStringLiteral("none"));
    m_browser->document()->setDefaultStyleSheet(css);
}

void HelpView::setHelpTextSize(int index)
{
    QFont font = m_browser->font();
    font.setPointSize(pointSizeFor(index));
    m_browser->setFont(font);
    m_browser->document()->setDefaultFont(font);
}

void HelpView::settingChanged(const QString &key)
{
    if (key == kUnderline) {
        applyStyleSheet();
        m_browser->viewport()->update();
    } else if (key == kTextSize) {
        const int index = setting(kTextSize, QStringLiteral("2")).toInt();
        setHelpTextSize(index);
        static const char *const commands[5] = {"BrowserSmallestTextSize", "BrowserSmallerTextSize", "BrowserMediumTextSize",
                                                "BrowserLargerTextSize", "BrowserLargestTextSize"};
        if (index >= 0 && index <= 4)
            if (KestAction *command = GUIBuilder::findCommand(QLatin1String(commands[index])))
                command->setChecked(true);
    }
}

void HelpView::findWords(const QStringList &words, bool caseSensitive)
{
    if (words.isEmpty()) {
        findNextWord();
        return;
    }
    m_browser->viewport()->setUpdatesEnabled(false);
    m_browser->clearHighlights();
    QStringList lowered;
    for (const QString &word : words)
        lowered << word.toLower();
    int paragraph = 0;
    for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next(), ++paragraph) {
        const QByteArray text = block.text().toLatin1();
        qsizetype start = -1;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool wordCharacter = i < text.size() && isHelpWordCharacter(uchar(text[i]));
            if (wordCharacter && start < 0) {
                start = i;
            } else if (!wordCharacter && start >= 0) {
                const QString word = QString::fromLatin1(text.mid(start, i - start));
                if (caseSensitive ? words.contains(word) : lowered.contains(word.toLower()))
                    m_browser->highlightMatch(paragraph, int(start), paragraph, int(i));
                start = -1;
            }
        }
    }
    m_lastWord = 0;
    findNextWord();
    m_browser->viewport()->setUpdatesEnabled(true);
}

void HelpView::findNextWord()
{
    const QList<QTextEdit::ExtraSelection> highlights = m_browser->extraSelections();
    if (highlights.isEmpty())
        return;
    m_lastWord = m_lastWord >= highlights.size() ? 1 : m_lastWord + 1;
    QTextCursor cursor = m_browser->textCursor();
    cursor.setPosition(highlights[m_lastWord - 1].cursor.selectionStart());
    m_browser->setTextCursor(cursor);
    m_browser->ensureCursorVisible();
    m_browser->viewport()->update();
}

void HelpView::updateHeader() { updateHeaderFor(m_browser->source()); }

void HelpView::updateHeaderFor(const QUrl &source)
{
    QStringList trail;
    const QString title = m_browser->documentTitle();
    if (!title.isEmpty() && !source.isEmpty() && trailForPage && trailForPage(source.toString(), trail)) {
        m_header->setTitle(title);
        m_header->setTrail(trail);
        m_header->show();
    } else {
        m_header->hide();
    }
}

void HelpView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    emit contextMenuRequested(event->globalPos());
}

void HelpView::begin(PrintOptions &options) { layout(options); }

void HelpView::layout(const PrintOptions &options)
{
    m_print = options;
    if (m_print.painter)
        m_print.painter->setFont(m_browser->font());
    m_layout.reset(m_browser->document()->clone());
    m_layout->setDefaultFont(m_browser->font());
    const int height = options.deviceRect.bottom() - options.deviceRect.top() + 1;
    m_layout->setPageSize(QSizeF(options.deviceRect.width(), std::max(1, height)));
}

int HelpView::pageCount() const
{
    const int height = m_print.deviceRect.height();
    if (!m_layout || height <= 0)
        return 0;
    return int(std::ceil(m_layout->documentLayout()->documentSize().height() / height));
}

void HelpView::printPage(int page)
{
    if (!m_layout || !m_print.painter)
        return;
    const int height = m_print.deviceRect.height();
    QPainter *painter = m_print.painter;
    painter->save();
    painter->translate(0, -page * height);
    m_layout->drawContents(painter, QRectF(0, page * height, m_print.deviceRect.width(), height));
    painter->restore();
}

// ---- Dock window

HelpBrowser::HelpBrowser(const QPixmap &icon, QWidget *parent, EnvironmentSettings *settings)
    : KestDockWindow(QStringLiteral("Browser"), icon, QStringLiteral("WebBrowser"), parent, QStringLiteral("HelpBrowser"))
{
    m_view = new HelpView(this, settings);
    contentsLayout()->addWidget(m_view);
    if (GUIBuilder *builder = guiBuilder())
        builder->build(toolStrip(), QStringLiteral("BrowserStrip"));
    setFocusProxy(m_view);
}

QString HelpBrowser::defaultDockSite(const QString &) const { return QStringLiteral("DockEditLeft"); }

QWidget *HelpBrowser::browserWidget() { return m_view->browser(); }

void HelpBrowser::setSource(const QString &address, const QString &title)
{
    // A local page's anchor is not part of its file name.
    QUrl url(address);
    if (address.startsWith(QLatin1Char('/'))) {
        const qsizetype hash = address.indexOf(QLatin1Char('#'));
        url = QUrl::fromLocalFile(hash < 0 ? address : address.left(hash));
        if (hash >= 0)
            url.setFragment(address.mid(hash + 1));
    }
    // The view shows a local file that is not there as an empty page, which reads as a fault of
    // the browser rather than of the installation (one without its html directory, say).
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        m_view->browser()->setHtml(QStringLiteral("<p>No help page is installed at <tt>%1</tt>.</p>")
                                       .arg(url.toLocalFile().toHtmlEscaped()));
        if (!title.isEmpty())
            setWindowTitle(title);
        return;
    }
    m_view->browser()->setSource(url);
    if (!title.isEmpty())
        setWindowTitle(title);
}

void HelpBrowser::showHtmlPage(const QString &html, const QString &title, const QString &)
{
    m_view->header()->hide();
    m_view->browser()->setHtml(html);
    if (!title.isEmpty())
        setWindowTitle(title);
}

void HelpBrowser::findWords(const QStringList &words) { m_view->findWords(words, false); }
