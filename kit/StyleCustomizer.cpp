#include "kit/StyleCustomizer.h"

#include "kit/KestFrame.h"
#include "kit/KestToolButton.h"
#include "kit/KitColorScheme.h"

#include <QDomElement>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

// Palette attributes in the order they are applied; the background goes first as well, so
// that an explicit role set later wins over anything derived from it.
const struct {
    const char *attribute;
    QPalette::ColorRole role;
} paletteAttributes[] = {
    {"background", QPalette::Window},     {"foreground", QPalette::WindowText},
    {"button", QPalette::Button},         {"light", QPalette::Light},
    {"midlight", QPalette::Midlight},     {"dark", QPalette::Dark},
    {"mid", QPalette::Mid},               {"text", QPalette::Text},
    {"brighttext", QPalette::BrightText}, {"buttontext", QPalette::ButtonText},
    {"base", QPalette::Base},             {"background", QPalette::Window},
    {"shadow", QPalette::Shadow},         {"highlight", QPalette::Highlight},
    {"highlightedtext", QPalette::HighlightedText}, {"link", QPalette::Link},
    {"linkvisited", QPalette::LinkVisited},
};

// The description names widgets by the classes of the older toolkit; where a class of ours
// plays the part of one of those under another name, the entry is looked up by the old name.
const struct {
    const char *toolkit;
    const char *scheme;
} schemeNames[] = {
    {"QTreeWidget", "QListView"},    {"QTreeView", "QListView"},
    {"QListWidget", "QListBox"},     {"QListView", "QListBox"},
    {"QMenu", "QPopupMenu"},         {"QHeaderView", "QHeader"},
    {"QDockWidget", "QDockWindow"},  {"QStackedWidget", "QWidgetStack"},
    {"QAbstractScrollArea", "QScrollView"}, {"QScrollArea", "QScrollView"},
    {"QPlainTextEdit", "QTextEdit"},
};

// Integers in base 10; text that is not a number counts as 0.
int attributeNumber(const QDomElement &entry, const char *name)
{
    return entry.attribute(QLatin1String(name)).trimmed().toInt(nullptr, 10);
}

}  // namespace

StyleCustomizer::StyleCustomizer() = default;

void StyleCustomizer::setColorFromAttribute(QPalette &palette, const QDomElement &entry, const QString &attribute,
                                            QPalette::ColorRole role, bool &changed)
{
    const KitColorScheme *scheme = kitColorScheme();
    if (!scheme || !entry.hasAttribute(attribute))
        return;
    const QColor colour = scheme->schemeColor(entry.attribute(attribute));
    if (!colour.isValid())
        return;
    palette.setColor(role, colour);
    changed = true;
}

QString StyleCustomizer::schemeClassName(const char *className)
{
    for (const auto &n : schemeNames) {
        if (qstrcmp(n.toolkit, className) == 0)
            return QLatin1String(n.scheme);
    }
    return QLatin1String(className);
}

bool StyleCustomizer::applyByClass(QWidget *widget)
{
    const KitColorScheme *scheme = kitColorScheme();
    if (!widget || !scheme)
        return false;
    for (const QMetaObject *meta = widget->metaObject(); meta; meta = meta->superClass()) {
        const QDomElement entry = scheme->classEntry(schemeClassName(meta->className()));
        if (!entry.isNull()) {
            apply(widget, entry);
            return true;
        }
    }
    return false;
}

bool StyleCustomizer::applyByName(QWidget *widget)
{
    const KitColorScheme *scheme = kitColorScheme();
    if (!widget || !scheme || widget->objectName().isEmpty())
        return false;
    const QDomElement entry = scheme->elementEntry(widget->objectName());
    if (entry.isNull())
        return false;
    apply(widget, entry);
    return true;
}

void StyleCustomizer::apply(QWidget *widget, const QDomElement &entry)
{
    const KitColorScheme *scheme = kitColorScheme();
    if (!widget || entry.isNull() || !scheme)
        return;
    auto has = [&](const char *name) { return entry.hasAttribute(QLatin1String(name)); };
    auto text = [&](const char *name) { return entry.attribute(QLatin1String(name)); };

    bool background = false;
    if (has("gradient")) {
        remember(m_gradient, widget, scheme->schemeGradient(text("gradient")));
        widget->installEventFilter(this);
        background = true;
    }
    if (has("active"))
        remember(m_active, widget, scheme->schemeGradient(text("active")));
    if (has("pressed"))
        remember(m_pressed, widget, scheme->schemeGradient(text("pressed")));
    if (has("on"))
        remember(m_on, widget, scheme->schemeGradient(text("on")));

    QPalette palette = widget->palette();
    bool paletteChanged = false;
    for (const auto &a : paletteAttributes)
        setColorFromAttribute(palette, entry, QLatin1String(a.attribute), a.role, paletteChanged);
    if (has("background")) {
        // The colour the widget erases with, whatever role it erases in.
        palette.setColor(widget->backgroundRole(), palette.color(QPalette::Active, QPalette::Window));
        paletteChanged = true;
        background = true;
    }
    if (paletteChanged)
        widget->setPalette(palette);
    // Widgets do not erase their background unless asked to; a scheme that gives one a
    // background means it to show.
    if (background)
        widget->setAutoFillBackground(true);

    if (has("fontfamily") || has("fontbold") || has("fontitalic") || has("fontsize")) {
        QFont font = widget->font();
        if (has("fontfamily"))
            font.setFamily(text("fontfamily"));
        if (has("fontbold"))
            font.setWeight(attributeNumber(entry, "fontbold") != 0 ? QFont::Bold : QFont::Normal);
        if (has("fontitalic"))
            font.setItalic(attributeNumber(entry, "fontitalic") != 0);
        // The toolkit refuses sizes below 1 point with a warning; such a size changes nothing.
        if (has("fontsize") && attributeNumber(entry, "fontsize") > 0)
            font.setPointSize(attributeNumber(entry, "fontsize"));
        widget->setFont(font);
    }

    if (has("frame")) {
        const QColor colour = scheme->schemeColor(text("frame"));
        if (auto *frame = qobject_cast<KestFrame *>(widget))
            frame->setFrameColor(colour);
        else if (auto *panel = dynamic_cast<FluentPanel *>(widget))
            panel->setFrameColor(colour);
    }

    if (has("opacity")) {
        bool ok = false;
        const double opacity = text("opacity").trimmed().toDouble(&ok);
        if (ok && opacity >= 0.0 && opacity <= 1.0)
            widget->setWindowOpacity(opacity);
    }

    if (m_gradient.contains(widget))
        refreshBackground(widget);
}

void StyleCustomizer::remember(QHash<const QObject *, KestLinearGradient> &map, QWidget *widget,
                               const KestLinearGradient &gradient)
{
    const bool known = m_gradient.contains(widget) || m_active.contains(widget) || m_pressed.contains(widget)
                       || m_on.contains(widget);
    map.insert(widget, gradient);
    if (!known)
        connect(widget, &QObject::destroyed, this, &StyleCustomizer::forget);
}

void StyleCustomizer::forget(QObject *object)
{
    m_gradient.remove(object);
    m_active.remove(object);
    m_pressed.remove(object);
    m_on.remove(object);
}

namespace {

const KestLinearGradient *lookUp(const QHash<const QObject *, KestLinearGradient> &map, const QWidget *widget)
{
    const auto it = map.constFind(widget);
    return it == map.cend() ? nullptr : &it.value();
}

}  // namespace

const KestLinearGradient *StyleCustomizer::backgroundGradient(const QWidget *widget) const
{
    return lookUp(m_gradient, widget);
}

const KestLinearGradient *StyleCustomizer::activeGradient(const QWidget *widget) const
{
    return lookUp(m_active, widget);
}

const KestLinearGradient *StyleCustomizer::pressedGradient(const QWidget *widget) const
{
    return lookUp(m_pressed, widget);
}

const KestLinearGradient *StyleCustomizer::onGradient(const QWidget *widget) const
{
    return lookUp(m_on, widget);
}

void StyleCustomizer::refreshBackground(QWidget *widget) const
{
    const KestLinearGradient *gradient = backgroundGradient(widget);
    const int height = widget->height();
    if (!gradient || height <= 0)
        return;
    const QPalette::ColorRole role = widget->backgroundRole();
    const QBrush current = widget->palette().brush(role);
    if (current.style() == Qt::TexturePattern && current.texture().height() == height)
        return;
    QPixmap column(1, height);
    {
        QPainter painter(&column);
        gradient->paint(painter, 0, 0, 0, height - 1);
    }
    // A one-pixel column, tiled across the width from the widget's own origin.
    QPalette palette = widget->palette();
    palette.setBrush(role, QBrush(column));
    widget->setPalette(palette);
}

bool StyleCustomizer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched->isWidgetType() && m_gradient.contains(watched))
        refreshBackground(static_cast<QWidget *>(watched));
    return false;
}
