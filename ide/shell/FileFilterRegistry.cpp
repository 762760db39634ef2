#include "ide/shell/FileFilterRegistry.h"

#include "ide/services/RunServices.h"

namespace {
// This product compiles no C++, and its assembler also reads ".s43" sources.
constexpr bool supportsCpp = false;
const char *const extraAssemblerExtension = "s43";
} // namespace

FileFilterRegistry::FileFilterRegistry()
{
    addFileFilter(QStringLiteral("C Source Files|c"));
    addFileFilter(QStringLiteral("C Header Files|h"));
    addFileFilter(QStringLiteral("C Files|c;h"));
    if (supportsCpp) {
        addFileFilter(QStringLiteral("C and C++ Files|c;cpp;cxx;cc;h;hpp;hxx"));
        addFileFilter(QStringLiteral("C++ Source Files|cpp;cxx;cc"));
        addFileFilter(QStringLiteral("C++ Header Files|hpp;hxx"));
        addFileFilter(QStringLiteral("C++ Files|cpp;cxx;cc;h;hpp;hxx"));
    }
    addFileFilter(QStringLiteral("Text Files|txt;log"));
    const QString extra = QString::fromLatin1(extraAssemblerExtension);
    addFileFilter(extra.isEmpty() ? QStringLiteral("Assembly Source Files|asm;s;inc")
                                  : QStringLiteral("Assembly Source Files|asm;s;inc;") + extra);
    addFileFilter(QStringLiteral("Java Source Files|java"));
    addFileFilter(QStringLiteral("JavaScript Files|js;jse;scr"));
    addFileFilter(QStringLiteral("Web Files|htm;html;css"));
    addFileFilter(QStringLiteral("XML Files|xml;xsd;xsl;xslt"));
    addFileFilter(QStringLiteral("VHDL Files|vhd;vhdl;bsd;bsdl"));
    addFileFilter(QStringLiteral("STAPL Files|stapl;jam"));
    addFileFilter(QStringLiteral("Project Files|kxp"));
    addFileFilter(QStringLiteral("All Files|*"));
}

void FileFilterRegistry::addFileFilter(const QString &filter)
{
    m_filters.append(filter);
    if (!filter.contains(QLatin1Char('|')))
        return;
    const QString name = filterName(filter);
    const QStringList extensions = filterPatterns(filter).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &extension : extensions) {
        if (!m_names.contains(extension))
            m_names.insert(extension, name);
    }
}

QString FileFilterRegistry::filterNameForExtension(const QString &extension) const
{
    return m_names.value(extension, QStringLiteral("(Other Files)"));
}

QString filterName(const QString &text) { return text.section(QLatin1Char('|'), 0, 0); }

QString filterPatterns(const QString &text)
{
    return text.contains(QLatin1Char('|')) ? text.section(QLatin1Char('|'), 1, 1) : QString();
}

// The product's file types, known before any window exists; a flavour's main window adds its
// own and every file dialog offers them.
FileFilterRegistry &FileFilterRegistry::instance()
{
    return RunServices::run().use<FileFilterRegistry>();
}
