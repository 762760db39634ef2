// The code formatter on an open document: the document is saved, clang-format runs on its
// file with a style made of the "Text Editor/Formatting/" settings, and its output replaces the
// text as one undoable change. Anything short of a clean run (no start, a non-zero exit,
// messages, no output for a non-empty file) keeps the text and is reported.
#include "ide/editor/CodeEdit.h"

#include "core/ApplicationPaths.h"
#include "core/Process.h"
#include "ide/editor/CodeEditShared.h"
#include "ide/editor/core/CodeTextFile.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/EnvironmentPropertyValue.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <map>

namespace {

// Standard output as it comes, standard error by lines.
class FormatterProcess : public Process {
public:
    QByteArray output;
    QStringList errors;

protected:
    void handleOutputData(bool fromStdout, const char *data, std::size_t size) override
    {
        if (fromStdout)
            output.append(data, qsizetype(size));
        else
            Process::handleOutputData(fromStdout, data, size);
    }
    void handleOutputLine(bool fromStdout, const char *line) override
    {
        if (!fromStdout)
            errors << QString::fromLocal8Bit(line);
    }
};

QString optionText(const PropertyValue &value)
{
    const QString text = value.value();
    switch (value.propertyClass()->type()) {
    case PropertyClass::Boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case PropertyClass::Integer:
    case PropertyClass::IntegerHex:
    case PropertyClass::IntegerRange:
        return QString::number(value.toInt());
    case PropertyClass::String: {
        // A quote inside a single-quoted style value is written twice.
        QString quoted = text;
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + quoted + QLatin1Char('\'');
    }
    case PropertyClass::StringList:
        return QLatin1Char('[') + value.toStringList().join(QLatin1String(", ")) + QLatin1Char(']');
    default:
        return text;
    }
}

} // namespace

void CodeEdit::setToolLog(ToolLog log) { CodeEditShared::of().toolLog = log; }

CodeEdit::ToolLog CodeEdit::toolLog() { return CodeEditShared::of().toolLog; }

void CodeEdit::setToolDirectory(ToolDirectory directory) { CodeEditShared::of().toolDirectory = std::move(directory); }

QString CodeEdit::formatterWorkingDirectory() const
{
    return shared_ && shared_->toolDirectory ? shared_->toolDirectory(filePath_) : QString();
}

QString CodeEdit::formattingStyle()
{
    EnvironmentSettings *settings = environmentSettings();
    if (!settings)
        return QString();
    static const QString prefix = QStringLiteral("Text Editor/Formatting/");
    std::map<QString, const PropertyValue *> options;
    for (int id = 0; id < EnvironmentSettings::SettingCount; ++id) {
        const PropertyValue *value = settings->setting(id);
        if (value && value->propertyClass() && value->propertyClass()->name().startsWith(prefix))
            options.emplace(value->propertyClass()->name(), value);
    }
    QString style;
    for (const auto &[key, value] : options) {
        style += style.isEmpty() ? QStringLiteral("-style={") : QStringLiteral(", ");
        style += key.section(QLatin1Char('/'), 2, 2) + QLatin1String(": ") + optionText(*value);
    }
    if (!style.isEmpty())
        style += QLatin1Char('}');
    return style;
}

QString CodeEdit::formatterProgram()
{
    const QString path = QStringLiteral("$(KestDir)/llvm/bin/clang-format");
    QString program = macroSystem() ? macroSystem()->expandGlobalMacros(path) : path;
    program.replace(QLatin1String("$(KestDir)"), installationRoot());
    if (QFileInfo(program).isExecutable())
        return program;
    for (const char *name : {"clang-format-14", "clang-format"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return program;
}

QStringList CodeEdit::formatterArguments() const
{
    QStringList args{formatterProgram()};
    const QString style = formattingStyle();
    if (!style.isEmpty())
        args << style;
    args << filePath_.absFilePath();
    if (hasSelection()) {
        const CodeBufferPosition b = selection_.begin(), e = selection_.finish();
        // Lines are 1-based and inclusive; a selection ending inside a line takes that line too.
        const int first = b.line + 1;
        const int last = std::max(first, e.column > 0 ? e.line + 1 : e.line);
        args << QStringLiteral("-lines=%1:%2").arg(first).arg(last);
    }
    return args;
}

void CodeEdit::reportToolError(const QString &text)
{
    if (shared_->toolLog)
        shared_->toolLog(text);
    emit error(text);
}

bool CodeEdit::formatDocument()
{
    // The formatter reads the file: formatting what is on disk after a failed save would throw
    // the unsaved changes away.
    if (!save() || isModified()) {
        reportToolError(QStringLiteral("The document must be saved before it is formatted"));
        return false;
    }
    const QStringList args = formatterArguments();
    std::vector<std::string> argv;
    for (const QString &arg : args)
        argv.push_back(arg.toStdString());
    FormatterProcess process;
    const int status = process.start(argv, true, formatterWorkingDirectory().toStdString(), true, true);
    const bool emptyInput = QFileInfo(filePath_.path()).size() == 0;
    QString failure;
    if (status < 0)
        failure = QStringLiteral("Can't run %1").arg(args.front());
    else if (!process.errors.isEmpty())
        failure = process.errors.join(QLatin1Char('\n'));
    else if (status != 0)
        failure = QStringLiteral("%1 failed with exit code %2").arg(args.front()).arg(status);
    else if (process.output.isEmpty() && !emptyInput)
        failure = QStringLiteral("%1 gave no output").arg(args.front());
    if (!failure.isEmpty()) {
        reportToolError(failure);
        return false;
    }
    // The file went to the formatter in the document's own codec and line ends.
    QString encoding = encodingName_;
    const QString text =
        CodeTextFile::decodeText(process.output, encoding, environmentSettingText(EnvironmentSettings::TextEditorDefaultCodec, "Default"))
            .lines.join(QLatin1Char('\n'));
    if (text == buffer_.allText())
        return true;
    replaceAllText(text, true);
    return true;
}

bool CodeEdit::formatOpenDocument(const QString &path)
{
    const FilePath wanted(path);
    for (CodeEdit *editor : editors())
        if (editor->hasFileName() && editor->fileName() == wanted)
            return editor->formatDocument();
    return false;
}
