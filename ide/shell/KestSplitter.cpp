#include "ide/shell/KestSplitter.h"

#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QDialog>
#include <QEvent>

#include <algorithm>

namespace {

// The dialog or heads-up window the splitter sits in, else its top-level widget.
QWidget *sizesContainer(const QWidget *splitter)
{
    QWidget *last = const_cast<QWidget *>(splitter);
    for (QWidget *w = splitter->parentWidget(); w; w = w->parentWidget()) {
        if (w->inherits("QDialog") || w->inherits("HUD"))
            return w;
        last = w;
    }
    return last;
}

} // namespace

KestSplitter::KestSplitter(const QList<double> &proportions, Qt::Orientation orientation, QWidget *parent,
                           const QString &name)
    : QSplitter(orientation, parent), m_proportions(proportions)
{
    setObjectName(name);
    setOpaqueResize(true);
    setChildrenCollapsible(false);
}

KestSplitter::~KestSplitter()
{
    if (!m_perPerspective)
        saveSizes(QString());
}

QString KestSplitter::sizesKey(const QString &perspective) const
{
    QString key = QStringLiteral("Environment/") + sizesContainer(this)->objectName() + QStringLiteral("/Splitters/")
        + objectName();
    if (m_perPerspective)
        key += QLatin1Char('/') + perspective;
    return key;
}

EnvironmentPropertyValue *KestSplitter::sizesSetting(const QString &perspective)
{
    EnvironmentSettings *settings = environmentSettings();
    if (!settings)
        return nullptr;
    auto found = m_settings.constFind(perspective);
    if (found != m_settings.constEnd())
        return found.value();
    auto *propertyClass = settings->adoptClass(new PropertyClass(sizesKey(perspective), PropertyClass::String,
                                                                 QStringLiteral("(Internal)"), QString(), QString(),
                                                                 QString(), QString()));
    auto *value = new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
    m_settings.insert(perspective, value);
    return value;
}

QList<int> KestSplitter::parseSizes(const QString &text)
{
    QList<int> sizes;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int size = part.trimmed().toInt(&ok);
        if (ok)
            sizes.append(size);
    }
    return sizes;
}

void KestSplitter::restoreSizes(const QString &perspective)
{
    EnvironmentPropertyValue *setting = sizesSetting(perspective);
    const QList<int> stored = setting ? parseSizes(setting->value()) : QList<int>();
    const int total = (orientation() == Qt::Vertical ? height() : width()) + 1;
    QList<int> shares;
    for (double proportion : std::as_const(m_proportions))
        shares.append(static_cast<int>(total * proportion));
    // All zero is what a splitter that was never laid out had; it keeps no room for anyone.
    if (std::any_of(stored.begin(), stored.end(), [](int size) { return size > 0; })) {
        // A pane stored at 0 was hidden then (an empty editor site in a debug session); shown
        // now, it takes its share instead of opening with no room.
        QList<int> sizes = stored;
        for (int i = 0; i < sizes.size() && i < count(); ++i)
            if (sizes[i] == 0 && !widget(i)->isHidden() && i < shares.size())
                sizes[i] = shares[i];
        setSizes(sizes);
        return;
    }
    for (auto it = m_leastShares.constBegin(); it != m_leastShares.constEnd(); ++it) {
        const int pane = it.key();
        if (pane >= shares.size())
            continue;
        const int more = std::min(it.value(), total / 2) - shares[pane];
        if (more <= 0)
            continue;
        int giver = -1;
        for (int i = 0; i < shares.size(); ++i)
            if (i != pane && (giver < 0 || shares[i] > shares[giver]))
                giver = i;
        if (giver < 0)
            continue;
        shares[pane] += more;
        shares[giver] -= more;
    }
    if (!shares.isEmpty())
        setSizes(shares);
}

void KestSplitter::saveSizes(const QString &perspective)
{
    EnvironmentPropertyValue *setting = sizesSetting(perspective);
    if (!setting)
        return;
    QStringList parts;
    const QList<int> current = sizes();
    if (std::none_of(current.begin(), current.end(), [](int size) { return size > 0; }))
        return;
    for (int size : current)
        parts.append(QString::number(size));
    setting->setValue(parts.join(QLatin1Char(',')));
}

bool KestSplitter::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        if (!m_perPerspective)
            restoreSizes(QString());
        if (isVisible()) {
            bool anyVisible = false;
            for (int i = 0; i < count() && !anyVisible; ++i)
                anyVisible = !widget(i)->isHidden();
            if (!anyVisible) {
                emit allWidgetsHidden();
                hide();
            }
        }
    }
    return QSplitter::event(event);
}
