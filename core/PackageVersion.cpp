// Parsing, ordering and printing of package versions and ranges.
#include "core/PackageVersion.h"

#include "core/ProductIdentity.h"

#include <QStringList>

namespace {

int number(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

int sign(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

PackageVersion::PackageVersion(int major, int minor, int revision, const QString &tag, int build)
    : m_major(major), m_minor(minor), m_revision(revision), m_tag(tag), m_build(build)
{
}

PackageVersion PackageVersion::parse(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    PackageVersion version;
    if (parts.size() > 0)
        version.m_major = number(parts.at(0));
    if (parts.size() > 1)
        version.m_minor = number(parts.at(1));
    if (parts.size() > 2)
        version.m_revision = number(parts.at(2));
    if (parts.size() > 3)
        version.m_tag = parts.at(3);
    if (parts.size() > 4)
        version.m_build = number(parts.at(4));
    return version;
}

int PackageVersion::compare(const PackageVersion &a, const PackageVersion &b)
{
    if (const int c = sign(a.m_major, b.m_major))
        return c;
    const int parts[][2] = {{a.m_minor, b.m_minor}, {a.m_revision, b.m_revision}, {a.m_build, b.m_build}};
    for (const auto &part : parts) {
        if (part[0] == -1 || part[1] == -1)
            return 0;
        if (const int c = sign(part[0], part[1]))
            return c;
    }
    return 0;
}

QString PackageVersion::toString(bool withRevision, bool withTag, bool withBuild) const
{
    if (m_major < 0)
        return QString();
    QString text = QString::number(m_major);
    if (m_minor >= 0)
        text += QLatin1Char('.') + QString::number(m_minor);
    if (!withRevision)
        return text;
    if (m_revision >= 0)
        text += QLatin1Char('.') + QString::number(m_revision);
    if (!withTag)
        return text;
    if (!m_tag.isEmpty())
        text += QLatin1Char('.') + m_tag;
    if (withBuild && m_build != -1)
        text += QLatin1Char('.') + QString::number(m_build);
    return text;
}

PackageVersionRange PackageVersionRange::parse(const QString &text)
{
    if (!text.contains(QLatin1Char('-'))) {
        const PackageVersion single = PackageVersion::parse(text);
        return PackageVersionRange(single, single);
    }
    const QStringList parts = text.split(QLatin1Char('-'));
    return PackageVersionRange(PackageVersion::parse(parts.at(0)), PackageVersion::parse(parts.value(1)));
}

bool PackageVersionRange::contains(const PackageVersion &version) const
{
    if (m_from.isNull())
        return version <= m_to;
    if (m_to.isNull())
        return version >= m_from;
    if (m_from == m_to)
        return version == m_from;
    return m_from <= version && version <= m_to;
}

QString PackageVersionRange::toString() const
{
    if (m_from.isNull() && m_to.isNull())
        return QString();
    if (m_from.isNull())
        return m_to.toString() + QStringLiteral(" or earlier");
    if (m_to.isNull())
        return m_from.toString() + QStringLiteral(" or later");
    if (m_from == m_to)
        return m_from.toString() + QStringLiteral(" only");
    return m_from.toString() + QStringLiteral(" to ") + m_to.toString();
}

PackageVersion ideVersion()
{
    return PackageVersion(majorVersion(), minorVersion(), revision());
}

bool isOutsideIdeVersion(const PackageVersionRange &range)
{
    return !range.contains(ideVersion());
}

PackageDependency::PackageDependency(const QString &name, const QString &version) : m_name(name)
{
    const QStringList parts = version.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() > 1)
        m_minor = number(parts.at(1));
    if (!parts.isEmpty())
        m_major = number(parts.at(0));
}
