// The run of a tool over a project node, and the external tools of the user's tools file.
#include "project/tools/Tool.h"

#include "core/PunctuationProvider.h"
#include "core/QTxProcess.h"
#include "core/Wildcard.h"
#include "project/build/DiagnosticParser.h"
#include "project/model/CommandLineSplit.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/XmlPP.h"

#include <QDomDocument>
#include <QUrl>

namespace {

QString buildExclusion(ProjectSystem *system, ProjectElement *file, const QString &configuration)
{
    return system->propertyValue(file, system->findPropertyClass(QStringLiteral("build_exclude_from_build")),
                                 configuration);
}

} // namespace

// ---- Tool

Tool::Tool(ToolHost *host, QObject *parent, const QString &objectName) : QObject(parent), m_host(host)
{
    setObjectName(objectName);
}

Tool::~Tool() = default;

bool Tool::canExecute() const
{
    if (m_target)
        return true;
    return QUrl(m_location.location).scheme() == QLatin1String("file");
}

bool Tool::appliesTo(ProjectElement *file)
{
    ProjectSystem *system = systemOf(file);
    return system && matchesPatterns(system->elementLeafName(file, m_configuration));
}

void Tool::setTarget(ProjectElement *node, const QString &configuration)
{
    m_location = Bookmark();
    m_target = node;
    m_configuration = configuration;
    const bool enabled = canExecute();
    if (enabled != m_enabled) {
        m_enabled = enabled;
        emit enabledChanged(enabled);
    }
}

bool Tool::matchesPatterns(const QString &name) const
{
    const QString patterns = filePatterns();
    if (patterns.isEmpty())
        return true;
    // Whole names: "*.c" selects x.c, never main.cpp or x.c.bak.
    const QStringList parts = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (wildcardRegularExpression(part).match(name).hasMatch())
            return true;
    }
    return false;
}

bool Tool::confirmExecution()
{
    if (!m_target && m_host) {
        m_target = m_host->currentNode();
        m_configuration = m_host->currentConfiguration();
    }
    if (!m_target)
        return false;
    if (!confirmsLargeRuns())
        return true;
    const int count = countItems(m_target);
    if (count < largeRunThreshold)
        return true;
    return m_host
           && m_host->confirm(QStringLiteral("Tool"), QStringLiteral("Confirm tool execution"),
                              QStringLiteral("This action will run on at least %1 items.  Proceed?").arg(count));
}

bool Tool::isIncluded(ProjectElement *file, const QString &configuration)
{
    ProjectSystem *system = systemOf(file);
    return system && buildExclusion(system, file, configuration) == QLatin1String("No") && appliesTo(file);
}

int Tool::countItems(ProjectElement *node)
{
    ProjectSystem *system = systemOf(node);
    if (!system || !node)
        return 0;
    if (system->isFile(node))
        return isIncluded(node, m_configuration) ? 1 : 0;
    int count = 0;
    for (ProjectElement *child = system->firstChild(node); child; child = system->nextElement(child))
        count += countItems(child);
    return count;
}

void Tool::processNode(ProjectElement *node)
{
    ProjectSystem *system = systemOf(node);
    if (!system || !node)
        return;
    if (system->isFile(node)) {
        const QString configuration = m_host ? m_host->currentConfiguration() : m_configuration;
        if (isIncluded(node, configuration))
            runOn(node);
    } else if (system->isFolder(node) || system->isProject(node) || system->isSolution(node)) {
        for (ProjectElement *child = system->firstChild(node); child; child = system->nextElement(child))
            processNode(child);
    }
}

void Tool::execute()
{
    if (!confirmExecution())
        return;
    prepareOutput();
    m_group = nullptr;
    m_itemCount = 0;
    m_processed = 0;
    const QDateTime start = QDateTime::currentDateTime();
    ProjectElement *target = m_target;
    ProjectSystem *system = systemOf(target);
    if (system && (system->isSolution(target) || system->isProject(target) || system->isFolder(target))) {
        m_itemCount = countItems(target);
        const PunctuationProvider &punctuation = sharedPunctuationProvider();
        const QString heading = m_message + QLatin1Char(' ') + punctuation.quoted(target->displayName())
                                + QStringLiteral(" in configuration ") + punctuation.quoted(m_configuration);
        if (m_log) {
            m_group = m_log->beginGroup(heading, ToolLog::TimedFileProgress, -1);
            if (m_group)
                m_group->setProgressTotal(m_itemCount);
        }
        processNode(target);
        if (m_log)
            m_log->endGroup(QString(), QString());
        m_group = nullptr;
    } else if (system && system->isFile(target)) {
        if (m_log)
            m_log->beginGroup(m_message, 0, -1);
        processNode(target);
        if (m_log)
            m_log->endGroup(QString(), QString());
    } else {
        processNode(target);
    }
    if (m_log) {
        m_log->addSuccess(QStringLiteral("Finished ") + m_message.simplified(), ToolLog::FinishedSummary, start,
                          m_processed);
        m_log->revealCurrentItem();
    }
}

// ---- ExternalTool

ExternalTool::ExternalTool(ToolHost *host, const QString &message, const QString &commands, const QString &match,
                           bool wait, QObject *parent, const QString &objectName)
    : Tool(host, parent, objectName), m_commands(commands), m_match(match), m_wait(wait)
{
    setMessage(message);
}

ExternalTool::~ExternalTool() = default;

bool ExternalTool::canExecute() const
{
    return targetNode() != nullptr;
}

void ExternalTool::prepareOutput()
{
    if (!host())
        return;
    if (!outputLog())
        setOutputLog(host()->addOutputLog(new StandardDiagnosticParser, text()));
    if (ToolLog *log = outputLog()) {
        log->clear();
        host()->showOutputLog(log);
    }
}

void ExternalTool::runOn(ProjectElement *file)
{
    ProjectSystem *system = systemOf(file);
    if (!system)
        return;
    QStringList compilerArguments;
    system->addCompilerArguments(file, configuration(), compilerArguments);
    QStringList defines;
    QStringList includes;
    for (const QString &argument : compilerArguments) {
        if (argument.startsWith(QLatin1String("-D")))
            defines.append(quoteIfSpaces(argument));
        else if (argument.startsWith(QLatin1String("-isystem")))
            includes.append(quoteIfSpaces(QStringLiteral("-I") + argument.mid(8)));
        else if (argument.startsWith(QLatin1String("-I")))
            includes.append(quoteIfSpaces(argument));
    }
    MacroMap macros = system->macroValues(file, configuration());
    macros.insert(QStringLiteral("DEFINES"), defines.join(QLatin1Char(' ')).replace(QLatin1String("\""),
                                                                                     QLatin1String("\\\"")));
    macros.insert(QStringLiteral("INCLUDES"), includes.join(QLatin1Char(' ')));
    MacroSystem *registry = macroSystem();
    const QString commandLine = registry ? registry->expandMacros(m_commands, macros, true, true)
                                         : MacroSystem::expandLocalMacros(m_commands, macros);
    const QStringList arguments = splitCommandLine(commandLine);

    if (itemCount() > 0 && group()) {
        group()->step();
        if (host())
            host()->processEvents();
    }
    const QString directory = system->elementBaseDirectory(file);
    ToolLog *log = outputLog();
    if (log) {
        log->beginGroup(message() + QLatin1Char(' ') + system->elementLeafName(file, configuration()), 0, -1);
        log->addMessage(QStringLiteral("Command line: ") + arguments.join(QLatin1Char(' ')), ToolLog::MultiLine);
        log->addMessage(QStringLiteral("Working directory: ") + directory, ToolLog::MultiLine);
    }
    if (m_wait) {
        QStringList out;
        QStringList err;
        const int result = arguments.isEmpty() ? -1 : runCommand(arguments, true, directory, &out, &err);
        if (log) {
            for (const QString &line : std::as_const(out))
                log->processOutput(line, false);
            for (const QString &line : std::as_const(err))
                log->processOutput(line, false);
        }
        if (host())
            host()->processEvents();
        if (result == -1 && log)
            log->addError(QStringLiteral("Error starting process ") + arguments.value(0));
    } else if (!arguments.isEmpty()) {
        runCommand(arguments, false, directory, nullptr, nullptr);
    }
    if (log)
        log->endGroup(QString(), QString());
    countProcessed();
}

// ---- The tools file

QString trimSpacesAndNewlines(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\n'); };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

namespace {

QString elementText(const QDomElement &element)
{
    const QDomNode first = element.firstChild();
    return first.isText() ? first.toText().data() : QString();
}

} // namespace

void collectElementsNamed(const QDomElement &root, const QString &tag, QList<QDomElement> &found)
{
    if (root.tagName() == tag)
        found.append(root);
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        collectElementsNamed(child, tag, found);
}

void readItemTexts(const QDomElement &item, const QString &name, ToolTextTable &texts)
{
    for (QDomElement child = item.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString key = name + QLatin1Char('.') + child.tagName();
        texts.insert(key, elementText(child));
        for (QDomElement inner = child.firstChildElement(); !inner.isNull(); inner = inner.nextSiblingElement())
            texts.insert(key + QLatin1Char('.') + inner.tagName(), elementText(inner));
    }
}

void loadExternalTools(const QDomDocument &document, ToolTextTable &texts, ToolHost *host, QObject *parent,
                       std::vector<std::unique_ptr<ExternalTool>> &tools)
{
    QList<QDomElement> toolsElements;
    collectElementsNamed(document.documentElement(), QStringLiteral("tools"), toolsElements);
    for (const QDomElement &container : std::as_const(toolsElements)) {
        for (QDomElement item = container.firstChildElement(QStringLiteral("item")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("item"))) {
            const QString name = item.attribute(QStringLiteral("name"));
            const QString waitText = item.attribute(QStringLiteral("wait"));
            const bool wait = waitText.isEmpty() || waitText.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
            readItemTexts(item, name, texts);
            auto text = [&](const char *suffix) {
                return trimSpacesAndNewlines(texts.value(name + QLatin1String(suffix)));
            };
            auto tool = std::make_unique<ExternalTool>(host, text(".message"), text(".commands"), text(".match"), wait,
                                                       parent, name);
            tool->setText(texts.value(name + QLatin1String(".text")));
            tools.push_back(std::move(tool));
        }
    }
}

bool loadExternalToolsFile(const QString &path, ToolTextTable &texts, ToolHost *host, QObject *parent,
                           std::vector<std::unique_ptr<ExternalTool>> &tools)
{
    XmlPP preprocessor;
    if (!preprocessor.load(path, QString(), false))
        return false;
    loadExternalTools(preprocessor.document(), texts, host, parent, tools);
    return true;
}

QString toolsFileTemplate()
{
    return QStringLiteral(
        "<tools>\n"
        "  <!-- The lint tool below runs PC-lint on the selected files; define LINTDIR as its directory. -->\n"
        "  <if host_os=\"win\">\n"
        "    <item name=\"Tool.PClint\">\n"
        "      <menu>&amp;PC-lint (Unit Check)</menu>\n"
        "      <text>PC-lint (Unit Check)</text>\n"
        "      <tip>Run a PC-lint unit checkout on the selected file or folder</tip>\n"
        "      <key>Ctrl+L, Ctrl+P</key>\n"
        "      <match>*.c;*.cpp</match>\n"
        "      <message>Linting</message>\n"
        "      <commands>&quot;$(LINTDIR)/lint&quot; &quot;$(KestDir)/lint/tarvex.lnt&quot; $(DEFINES) $(INCLUDES) -u -b +macros -w2 "
        "&quot;-format=%f:%l:%C:\\s%t:\\s%m [-e%n]&quot; &quot;$(InputPath)&quot;</commands>\n"
        "    </item>\n"
        "  </if>\n"
        "</tools>\n");
}
