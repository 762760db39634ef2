// The language of the IDE editor's file: the colouring scanner and syntax checker chosen by
// extension, the settings language chosen by the end of the path, code completion for C and
// C++ files, and the colouring chosen by hand from the context menu.
#include "ide/editor/kest/KestCodeEdit.h"

#include "ide/language/colouring/ScannerRegistry.h"
#include "kit/KestPopupMenu.h"
#include "properties/LanguageSettings.h"
#include "properties/PropertyValue.h"

#include <QRegularExpression>

namespace {

// The three classifications differ on purpose: lookups of scanners and checkers lower-case the
// extension, while the settings language and completion compare as written, as the file system
// does.
const QStringList &completionExtensions()
{
    static const QStringList extensions{QStringLiteral("c"),   QStringLiteral("cpp"), QStringLiteral("cxx"),
                                        QStringLiteral("cc"),  QStringLiteral("h"),   QStringLiteral("hpp"),
                                        QStringLiteral("hxx")};
    return extensions;
}

} // namespace

QString KestCodeEdit::settingsLanguageOf(const QString &path, bool *assembly)
{
    struct Rule {
        const char *ending;
        const char *language;
        bool assembly;
    };
    static const Rule rules[] = {
        {".java", "Java", false},
        {".c", "C and C++", false},
        {".h", "C and C++", false},
        {".cpp", "C and C++", false},
        {".cxx", "C and C++", false},
        {".cc", "C and C++", false},
        {".s", "Assembly Language", true},
        {".S", "Assembly Language", true},
        {".asm", "Assembly Language", true},
        {".inc", "Assembly Language", true},
        // The toolchain's own assembly files, which the project system classes as assembly too.
        {"s43", "Assembly Language", true},
    };
    for (const Rule &rule : rules) {
        if (path.endsWith(QLatin1String(rule.ending), Qt::CaseSensitive)) {
            if (assembly)
                *assembly = rule.assembly;
            return QString::fromLatin1(rule.language);
        }
    }
    if (assembly)
        *assembly = false;
    return QStringLiteral("Default");
}

QList<int> KestCodeEdit::parseColumnGuides(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,;:]"));
    QList<int> columns;
    for (const QString &piece : text.split(separators, Qt::SkipEmptyParts))
        columns.append(piece.trimmed().toInt());
    return columns;
}

void KestCodeEdit::setFileName(const FilePath &path, bool named)
{
    CodeEdit::setFileName(path, named);
    const QString name = path.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
    ScannerRegistry &registry = ScannerRegistry::global();
    setParser(extension.isEmpty() ? nullptr : registry.parserForFileName(name));
    setSyntaxChecker(extension.isEmpty() ? nullptr : registry.syntaxCheckerForFileName(name));
    setFilePath(path);
    applyLanguageSettings();
    completionEnabled = completionExtensions().contains(extension);
}

void KestCodeEdit::setSyntaxChecker(CodeSyntaxChecker *checker)
{
    syntaxChecker_ = checker;
    update();
}

void KestCodeEdit::applyLanguageSettings()
{
    const QString language = settingsLanguageOf(filePath().path(), &assemblyFile);
    const LanguageSettings *record = LanguageSettings::find(language);
    if (!record)
        record = LanguageSettings::find(QStringLiteral("Default"));
    languageSettings = record;
    if (!record)
        return;
    CodeEditOptions &o = options();
    o.tabSize = std::max(1, record->tabSize()->toInt());
    o.indentSize = record->indentSize()->toInt();
    o.useTabs = record->useTabs()->toBool();
    o.indentMode = record->indentMode()->toInt();
    o.openBrace = record->openBrace()->toBool();
    o.closeBrace = record->closeBrace()->toBool();
    o.smartIndentLookBack = record->contextLines()->toInt();
    o.additionalKeywords = record->keywords()->toStringList();
    buffer().setExtraKeywords(o.additionalKeywords);
    o.guideColumns = parseColumnGuides(record->columnGuides()->value());
    update();
}

void KestCodeEdit::setSyntaxHighlight(int index)
{
    if (index == NoSyntaxHighlight) {
        setParser(nullptr);
        return;
    }
    const QStringList titles = ScannerRegistry::global().titles();
    if (index < 0 || index >= titles.size())
        return;
    setParser(ScannerRegistry::global().parserForTitle(titles[index]));
}

KestPopupMenu *KestCodeEdit::createSyntaxHighlightMenu(QWidget *parent)
{
    ScannerRegistry &registry = ScannerRegistry::global();
    const QStringList titles = registry.titles();
    if (titles.isEmpty())
        return nullptr;
    auto *menu = new KestPopupMenu(parent);
    menu->setTitle(QStringLiteral("Syntax &Highlighting"));
    CodeEditParser *current = buffer().parser();
    auto addItem = [&](const QString &text, int id, bool checked) {
        QAction *item = menu->addAction(text);
        item->setCheckable(true);
        item->setChecked(checked);
        item->setData(id);
        connect(item, &QAction::triggered, this, [this, id] { setSyntaxHighlight(id); });
    };
    addItem(QStringLiteral("&None"), NoSyntaxHighlight, current == nullptr);
    for (int i = 0; i < titles.size(); ++i)
        addItem(titles[i], i, current && registry.parserForTitle(titles[i]) == current);
    return menu;
}
