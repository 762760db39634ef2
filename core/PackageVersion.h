// Package versions ("3.1.2.beta.7"), ranges of IDE versions ("3.0-3.1") and dependency
// requirements: the values that decide a package's status and whether it suits this IDE.
#pragma once

#include <QString>

class PackageVersion {
public:
    PackageVersion() = default;
    PackageVersion(int major, int minor, int revision = -1, const QString &tag = QString(), int build = -1);

    // Splits at '.', empty parts skipped; a part that is no number gives 0. Never fails.
    static PackageVersion parse(const QString &text);
    // Sign of the first difference; a missing minor, revision or build on either side ends
    // the comparison as equal. The tag never counts.
    static int compare(const PackageVersion &a, const PackageVersion &b);

    bool isNull() const { return m_major == -1 && m_minor == -1 && m_revision == -1; }
    int major() const { return m_major; }
    int minor() const { return m_minor; }
    int revision() const { return m_revision; }
    const QString &tag() const { return m_tag; }
    int build() const { return m_build; }

    QString toString(bool withRevision = true, bool withTag = false, bool withBuild = false) const;

    friend bool operator==(const PackageVersion &a, const PackageVersion &b) { return compare(a, b) == 0; }
    friend bool operator!=(const PackageVersion &a, const PackageVersion &b) { return compare(a, b) != 0; }
    friend bool operator<(const PackageVersion &a, const PackageVersion &b) { return compare(a, b) < 0; }
    friend bool operator<=(const PackageVersion &a, const PackageVersion &b) { return compare(a, b) <= 0; }
    friend bool operator>(const PackageVersion &a, const PackageVersion &b) { return compare(a, b) > 0; }
    friend bool operator>=(const PackageVersion &a, const PackageVersion &b) { return compare(a, b) >= 0; }

private:
    int m_major = -1;
    int m_minor = -1;
    int m_revision = -1;
    QString m_tag;
    int m_build = -1;
};

// Either end may be null: open towards that side.
class PackageVersionRange {
public:
    PackageVersionRange() = default;
    PackageVersionRange(const PackageVersion &from, const PackageVersion &to) : m_from(from), m_to(to) {}

    static PackageVersionRange parse(const QString &text);
    bool contains(const PackageVersion &version) const;
    // "3.0 to 3.1", "3.1.2 only", "3.0 or later", "2.9 or earlier", or "" when unset.
    QString toString() const;
    bool isNull() const { return m_from.isNull() && m_to.isNull(); }
    const PackageVersion &from() const { return m_from; }
    const PackageVersion &to() const { return m_to; }

private:
    PackageVersion m_from;
    PackageVersion m_to;
};

// The running IDE's own version, 3.1.2.
PackageVersion ideVersion();
bool isOutsideIdeVersion(const PackageVersionRange &range);

// A required package: a name and major.minor ("3" is 3.0).
class PackageDependency {
public:
    PackageDependency(const QString &name, const QString &version);

    const QString &name() const { return m_name; }
    int major() const { return m_major; }
    int minor() const { return m_minor; }

private:
    QString m_name;
    int m_major = 0;
    int m_minor = 0;
};
