// The one driver of the toolchain's golden cases. A corpus is a directory of cases; a case is
// NAME.run beside its inputs and its expected outputs, so adding a case is adding files:
//
//   # what the case shows
//   run: has -l %t/NAME.lst -o %t/NAME.kxo NAME.s     a command that must succeed
//   fail: mclink -o %t/x.kxx %t/NAME.kxo              a command that must fail
//   fail 3: tgtrun ...                                one that must exit with status 3
//   stdout: NAME.out                                  the standard output of the commands
//                                                     since the last stdout line, in order
//   stderr: NAME.err                                  the same for standard error
//   compare: NAME.lst                                 %t/NAME.lst against NAME.lst here
//   compare: out.hex NAME.hex                         %t/out.hex against NAME.hex here
//
// Commands run in the corpus directory; their first word is a program of the build tree's bin/.
// %t is a scratch directory of the case, %n the case name, %d the corpus directory. Outputs are
// compared as bytes after the scratch, corpus and build directories in them are written back as
// %t, %d and %b, so expectations hold on every checkout. With TARVEX_GOLDEN_UPDATE=1 the
// expected files are written from what the tools produce instead.
//
//   golden CORPUS_DIR BIN_DIR [CASE...]
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

struct Step {
    enum Kind { Run, Fail, Stdout, Stderr, Compare } kind;
    QStringList words;
    int line;
    int status = -1; // the exit status a Fail step wants; -1: any but 0
};

struct Case {
    QString name;
    std::vector<Step> steps;
    QString problem; // a line the driver cannot read
};

QString g_corpus;
QString g_bin;
bool g_update = false;

// Words split at blanks; single or double quotes keep blanks in a word.
QStringList splitWords(const QString &text)
{
    QStringList words;
    QString word;
    bool inWord = false;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

Case readCase(const QString &name)
{
    Case result{name, {}, {}};
    QFile file(QDir(g_corpus).filePath(name + QStringLiteral(".run")));
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("cannot read ") + file.fileName();
        return result;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    static const std::pair<const char *, Step::Kind> keys[] = {
        {"run:", Step::Run},       {"fail:", Step::Fail},       {"stdout:", Step::Stdout},
        {"stderr:", Step::Stderr}, {"compare:", Step::Compare},
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        std::optional<Step::Kind> kind;
        QString rest;
        int status = -1;
        for (const auto &[key, k] : keys) {
            if (line.startsWith(QLatin1String(key))) {
                kind = k;
                rest = line.mid(qsizetype(std::strlen(key)));
            }
        }
        static const QRegularExpression failWithStatus(QStringLiteral("^fail\\s+(\\d+):"));
        if (const QRegularExpressionMatch match = failWithStatus.match(line); match.hasMatch()) {
            kind = Step::Fail;
            status = match.captured(1).toInt();
            rest = line.mid(match.capturedLength());
        }
        const QStringList words = splitWords(rest);
        const bool fileStep = kind && (*kind == Step::Stdout || *kind == Step::Stderr);
        if (!kind || words.isEmpty() || (fileStep && words.size() != 1)
            || (*kind == Step::Compare && words.size() > 2)) {
            result.problem = QStringLiteral("%1.run:%2: cannot read \"%3\"").arg(name).arg(i + 1).arg(line);
            return result;
        }
        result.steps.push_back(Step{*kind, words, i + 1, status});
    }
    return result;
}

QString substitute(QString word, const QString &name, const QString &scratch)
{
    word.replace(QStringLiteral("%t"), scratch);
    word.replace(QStringLiteral("%n"), name);
    word.replace(QStringLiteral("%d"), g_corpus);
    return word;
}

// Paths that differ between checkouts and runs become their placeholders; binary output is
// left as it is.
QByteArray normalised(QByteArray bytes, const QString &scratch)
{
    if (bytes.contains('\0'))
        return bytes;
    const std::pair<QString, const char *> paths[] = {
        {scratch, "%t"}, {g_corpus, "%d"}, {g_bin, "%b"}};
    for (const auto &[path, placeholder] : paths) {
        bytes.replace(QFileInfo(path).canonicalFilePath().toUtf8(), placeholder);
        bytes.replace(path.toUtf8(), placeholder);
    }
    return bytes;
}

// The first line where the two differ, for the report.
QString firstDifference(const QByteArray &expected, const QByteArray &actual)
{
    const QList<QByteArray> want = expected.split('\n');
    const QList<QByteArray> got = actual.split('\n');
    for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i) {
        const QByteArray a = i < want.size() ? want.at(i) : QByteArray("<end>");
        const QByteArray b = i < got.size() ? got.at(i) : QByteArray("<end>");
        if (a != b)
            return QStringLiteral("line %1\n  expected: %2\n  actual:   %3")
                .arg(i + 1)
                .arg(QString::fromUtf8(a.left(300)), QString::fromUtf8(b.left(300)));
    }
    return QStringLiteral("same lines, different bytes");
}

// Compares one output with its expected file, or writes that file in update mode.
bool expect(const QString &expectedName, const QByteArray &actual, QString &problem)
{
    const QString path = QDir(g_corpus).filePath(expectedName);
    if (g_update) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(actual) != actual.size()) {
            problem = QStringLiteral("cannot write ") + path;
            return false;
        }
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("no expected file ") + expectedName;
        return false;
    }
    const QByteArray expected = file.readAll();
    if (expected == actual)
        return true;
    problem = expectedName + QStringLiteral(" differs at ") + firstDifference(expected, actual);
    return false;
}

bool runCase(const Case &c, QString &problem)
{
    if (!c.problem.isEmpty()) {
        problem = c.problem;
        return false;
    }
    QTemporaryDir scratchDir;
    if (!scratchDir.isValid()) {
        problem = QStringLiteral("cannot make a scratch directory");
        return false;
    }
    const QString scratch = scratchDir.path();
    QByteArray out, err;
    for (const Step &step : c.steps) {
        if (step.kind == Step::Run || step.kind == Step::Fail) {
            QStringList words;
            for (const QString &word : step.words)
                words << substitute(word, c.name, scratch);
            const QString program = QDir(g_bin).filePath(words.takeFirst());
            QProcess process;
            process.setWorkingDirectory(g_corpus);
            process.setStandardInputFile(QProcess::nullDevice());
            process.start(program, words);
            if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) {
                problem = QStringLiteral("line %1: %2 did not finish normally").arg(step.line).arg(program);
                return false;
            }
            const QByteArray stepOut = process.readAllStandardOutput();
            const QByteArray stepErr = process.readAllStandardError();
            out += stepOut;
            err += stepErr;
            const bool failed = process.exitCode() != 0;
            const bool wrongStatus = step.kind == Step::Fail && step.status >= 0 && process.exitCode() != step.status;
            if (failed != (step.kind == Step::Fail) || wrongStatus) {
                problem = QStringLiteral("line %1: %2 exited with %3\n%4%5")
                              .arg(step.line)
                              .arg(program)
                              .arg(process.exitCode())
                              .arg(QString::fromUtf8(stepOut.right(2000)), QString::fromUtf8(stepErr.right(2000)));
                return false;
            }
        } else if (step.kind == Step::Stdout || step.kind == Step::Stderr) {
            QByteArray &text = step.kind == Step::Stdout ? out : err;
            if (!expect(substitute(step.words.at(0), c.name, scratch), normalised(text, scratch), problem))
                return false;
            text.clear();
        } else {
            const QString produced = substitute(step.words.at(0), c.name, scratch);
            const QString expected = substitute(step.words.value(1, QFileInfo(produced).fileName()), c.name, scratch);
            QFile file(QDir(scratch).filePath(produced));
            if (!file.open(QIODevice::ReadOnly)) {
                problem = QStringLiteral("line %1: the tools wrote no %2").arg(step.line).arg(produced);
                return false;
            }
            if (!expect(expected, normalised(file.readAll(), scratch), problem))
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: golden CORPUS_DIR BIN_DIR [CASE...]\n", stderr);
        return 2;
    }
    g_corpus = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    g_bin = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    g_update = qEnvironmentVariable("TARVEX_GOLDEN_UPDATE") == QLatin1String("1");
    QStringList names;
    for (int i = 3; i < argc; ++i)
        names << QString::fromLocal8Bit(argv[i]);
    if (names.isEmpty())
        for (const QString &file : QDir(g_corpus).entryList({QStringLiteral("*.run")}, QDir::Files, QDir::Name))
            names << QFileInfo(file).completeBaseName();
    if (names.isEmpty()) {
        std::fprintf(stderr, "golden: no cases in %s\n", qPrintable(g_corpus));
        return 1;
    }
    int failures = 0;
    for (const QString &name : std::as_const(names)) {
        QString problem;
        if (runCase(readCase(name), problem)) {
            std::printf("%s %s\n", g_update ? "WROTE" : "PASS", qPrintable(name));
        } else {
            ++failures;
            std::printf("FAIL %s: %s\n", qPrintable(name), qPrintable(problem));
        }
    }
    std::printf("%d of %d cases failed\n", failures, int(names.size()));
    return failures == 0 ? 0 : 1;
}
