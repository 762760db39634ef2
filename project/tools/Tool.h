// Tools: commands that work on the node selected in the project explorer, walking its files,
// picking those whose names match the tool's patterns and that are part of the build, and
// reporting into a log. ExternalTool runs a user's command line per file. The windows
// (log, confirmation box, output window) are reached through ToolHost and ToolLog, which
// the IDE implements; tests use fakes.
#pragma once

#include "project/build/Bookmark.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class DiagnosticParser;
class ProjectElement;
class QDomDocument;
class QDomElement;

// One group of a log, as a tool run opens it.
class ToolLogGroup {
public:
    virtual ~ToolLogGroup() = default;
    virtual void setProgressTotal(int total) = 0;
    virtual void step() = 0;
};

// The part of the build log that tools write to.
class ToolLog {
public:
    // Flags of the log items a tool writes.
    enum : unsigned {
        TimedFileProgress = 0x24000,  // a group with elapsed time and progress in files
        FinishedSummary = 0x426000,   // the closing success line of a run
        MultiLine = 0x100000,
        Opened = 0x200000,  // a group shown open, its lines in view
    };

    virtual ~ToolLog() = default;
    virtual void clear() = 0;
    // The group stays valid until the matching endGroup.
    virtual ToolLogGroup *beginGroup(const QString &heading, unsigned flags, int buildIndex) = 0;
    virtual void endGroup(const QString &status, const QString &detail) = 0;
    virtual void addMessage(const QString &text, unsigned flags) = 0;
    virtual void addError(const QString &text) = 0;
    // A line of a tool's output, read by the log's diagnostic parser.
    virtual void processOutput(const QString &line, bool fromStderr) = 0;
    virtual void addSuccess(const QString &text, unsigned flags, const QDateTime &start, int processed) = 0;
    virtual void revealCurrentItem() = 0;
};

// What a tool asks of the main window.
class ToolHost {
public:
    virtual ~ToolHost() = default;
    // The project explorer's current node and the current build configuration.
    virtual ProjectElement *currentNode() = 0;
    virtual QString currentConfiguration() = 0;
    // A warning box with OK and Cancel, Cancel the default and the escape button; true for OK.
    virtual bool confirm(const QString &caption, const QString &heading, const QString &text) = 0;
    // A new log in the output window under the caption, reading output with the parser
    // (which the log then owns). The output window owns the log.
    virtual ToolLog *addOutputLog(DiagnosticParser *parser, const QString &caption) = 0;
    // Selects the log's page and shows the output window.
    virtual void showOutputLog(ToolLog *log) = 0;
    // Pending events other than user input, so the log repaints during a run.
    virtual void processEvents() {}
};

class Tool : public QObject {
    Q_OBJECT

public:
    // Runs on this many files and more are confirmed first.
    static constexpr int largeRunThreshold = 20;

    Tool(ToolHost *host, QObject *parent, const QString &objectName);
    ~Tool() override;

    virtual bool canExecute() const;
    virtual bool confirmsLargeRuns() const { return true; }
    virtual bool appliesTo(ProjectElement *file);
    // ';'-separated wildcards matched against whole file names.
    virtual QString filePatterns() const { return QStringLiteral("*"); }
    virtual void openLocation() = 0;
    virtual void runOn(ProjectElement *file) = 0;
    virtual void prepareOutput() {}

    void setTarget(ProjectElement *node, const QString &configuration);
    void setLocation(const Bookmark &location) { m_location = location; }
    bool matchesPatterns(const QString &name) const;
    bool confirmExecution();
    int countItems(ProjectElement *node);
    void processNode(ProjectElement *node);

    bool isEnabled() const { return m_enabled; }
    ProjectElement *targetNode() const { return m_target; }
    QString configuration() const { return m_configuration; }
    ToolLog *outputLog() const { return m_log; }
    int itemCount() const { return m_itemCount; }
    int processedCount() const { return m_processed; }
    QString message() const { return m_message; }
    // The tool's caption, which names its log.
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

public slots:
    void execute();

signals:
    void enabledChanged(bool enabled);

protected:
    ToolHost *host() const { return m_host; }
    ToolLogGroup *group() const { return m_group; }
    void setOutputLog(ToolLog *log) { m_log = log; }
    void setMessage(const QString &message) { m_message = message; }
    void countProcessed() { ++m_processed; }
    const Bookmark &location() const { return m_location; }

private:
    bool isIncluded(ProjectElement *file, const QString &configuration);

    ToolHost *m_host;
    Bookmark m_location;
    ProjectElement *m_target = nullptr;
    QString m_configuration;
    ToolLog *m_log = nullptr;
    int m_itemCount = 0;
    ToolLogGroup *m_group = nullptr;
    int m_processed = 0;
    QString m_message;
    QString m_text;
    bool m_enabled = false;
};

// A tool of the user's tools file: a command-line template run once per matching file.
class ExternalTool : public Tool {
    Q_OBJECT

public:
    ExternalTool(ToolHost *host, const QString &message, const QString &commands, const QString &match, bool wait,
                 QObject *parent, const QString &objectName);
    ~ExternalTool() override;

    bool canExecute() const override;
    QString filePatterns() const override { return m_match; }
    void openLocation() override {}
    void runOn(ProjectElement *file) override;
    void prepareOutput() override;

    QString commands() const { return m_commands; }
    bool waits() const { return m_wait; }

private:
    QString m_commands;
    QString m_match;
    bool m_wait;
};

// The texts of named actions ("Tool.X.text", "Tool.X.match", ...), as the GUI builder keeps them.
using ToolTextTable = QMap<QString, QString>;

// The texts of one `item` (of a tools file, or a web-search provider of the user-interface
// description): each child element's text under "<name>.<tag>", each grandchild's under
// "<name>.<tag>.<tag>"; deeper elements are passed over, later entries replace earlier ones.
void readItemTexts(const QDomElement &item, const QString &name, ToolTextTable &texts);
// Every element named `tag` at or below `root`, in document order.
void collectElementsNamed(const QDomElement &root, const QString &tag, QList<QDomElement> &found);

// Reads every `tools` element of the document in document order: the texts of each item's
// children (and grandchildren) go into the table, and each item becomes an ExternalTool
// appended to `tools`.
void loadExternalTools(const QDomDocument &document, ToolTextTable &texts, ToolHost *host, QObject *parent,
                       std::vector<std::unique_ptr<ExternalTool>> &tools);
// The user's tools file read through the XML preprocessor; false when it cannot be read.
bool loadExternalToolsFile(const QString &path, ToolTextTable &texts, ToolHost *host, QObject *parent,
                           std::vector<std::unique_ptr<ExternalTool>> &tools);
// The text a new tools file starts with.
QString toolsFileTemplate();

// Spaces and line feeds removed from both ends; tabs and carriage returns stay.
QString trimSpacesAndNewlines(const QString &text);
