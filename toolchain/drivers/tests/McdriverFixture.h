// A throw-away installation for running mcdriver as a program: a copy of the real driver in
// bin/, stub translators beside it that record how they were started, and a private TMPDIR.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mcdrivertest {

using List = std::vector<std::string>;

// One start of a stub: the program as started, its arguments, the mode of its -o file when
// that existed before it ran ("" if not), and its process id.
struct ToolCall {
    std::string program;
    List args;
    std::string outputMode;
    long pid = 0;
};

struct RunResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    qint64 pid = 0;
    std::string errText() const { return err.toStdString(); }
};

inline const List kPredefinedMacros = {"-D__TARVEX_MSP430", "-D__TARVEX", "-D__TARVEX_MAJOR_VERSION=3",
                                       "-D__TARVEX_MINOR_VERSION=1", "-D__TARVEX_REVISION=2"};

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class McdriverFixture : public ::testing::Test {
protected:
    static constexpr const char *kStubNames[] = {"mccomp", "has", "mclink", "mcarch", "mcbasic", "mcforth", "mcjava"};

    // The installation directory's name; a subclass may give one with a blank in it.
    virtual QString installationName() const { return QStringLiteral("inst"); }

    void SetUp() override
    {
        ASSERT_TRUE(m_base.isValid());
        const QDir base(m_base.path());
        m_root = base.filePath(installationName()) + '/';
        for (const QString &dir : {m_root + "bin", m_root + "lib", m_root + "targets/msp430", base.filePath("work"),
                                   base.filePath("tmp"), base.filePath("path")})
            ASSERT_TRUE(QDir().mkpath(dir));
        // The default device's memory map, small enough to spell out what it adds to a link.
        writeFile(m_root + "targets/msp430/MSP430F449.xml",
                  "<!DOCTYPE Board_Memory_Definition_File>\n<Root name=\"MSP430F449\">\n"
                  "  <MemorySegment name=\"RAM\" start=\"0x0200\" size=\"0x0800\">\n"
                  "    <ProgramSection name=\"UDATA0\" load=\"No\"/>\n  </MemorySegment>\n</Root>\n");
        m_driver = m_root + "bin/mcdriver";
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_ROOT_DIR "/bin/mcdriver"), m_driver));
        const QString stub = QStringLiteral(TARVEX_TEST_DATA "/stub-tool.sh");
        for (const char *name : kStubNames)
            installStub(m_root + "bin/" + name);
        installStub(base.filePath("path/javac"));
        installStub(base.filePath("mylinker"));
        QFile::setPermissions(m_driver, QFile::permissions(m_driver) | QFile::ExeOwner);
    }

    void installStub(const QString &path)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_TEST_DATA "/stub-tool.sh"), path));
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    std::string root() const { return m_root.toStdString(); }
    // What a link for the default device adds after the objects: the reset vector, the
    // memory map's words and the run-time libraries of the variant.
    List deviceWords(const std::string &extension = "_soft_double") const
    {
        const std::string lib = root() + "lib/";
        return {lib + "reset.kxo", "-D___RAM_Address=512", "-D___RAM_Size=2048", "-TUDATA0=200-9ff",
                lib + "libc" + extension + ".kxa", lib + "libm" + extension + ".kxa",
                lib + "libdebugio" + extension + ".kxa", lib + "libvfprintf" + extension + ".kxo",
                lib + "libvfscanf" + extension + ".kxo", "-D___vfprintf=___vfprintf_float_long_long",
                "-D___vfscanf=___vfscanf_float_long_long_cc", lib + "libc_user_libc" + extension + ".kxa"};
    }
    std::string tool(const char *name) const { return root() + "bin/" + name; }
    QString work(const QString &name = QString()) const { return QDir(m_base.path()).filePath("work/" + name); }
    QString tmp() const { return QDir(m_base.path()).filePath("tmp"); }
    QString base(const QString &name) const { return QDir(m_base.path()).filePath(name); }
    QString logPath() const { return base("stub.log"); }

    void touch(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            writeFile(work(name), "source\n");
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("TMP");
        env.remove("TEMP");
        env.insert("TMPDIR", tmp());
        env.insert("STUB_LOG", logPath());
        env.insert("PATH", base("path") + ':' + env.value("PATH"));
        for (const auto &[name, value] : m_extraEnvironment)
            env.insert(name, value);
        return env;
    }

    void setEnv(const QString &name, const QString &value) { m_extraEnvironment.emplace_back(name, value); }

    // Starts the driver in work/; `started` runs while it is running (pid known).
    RunResult run(const List &args, const std::function<void(QProcess &)> &started = {}) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(work());
        QStringList arguments;
        for (const std::string &a : args)
            arguments << QString::fromStdString(a);
        process.start(m_driver, arguments);
        RunResult result;
        if (!process.waitForStarted(30000))
            return result;
        result.pid = process.processId();
        if (started)
            started(process);
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    std::vector<ToolCall> calls() const
    {
        std::vector<ToolCall> result;
        const QList<QByteArray> lines = readFile(logPath()).split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("== ")) {
                result.push_back({line.mid(3).toStdString(), {}, {}, 0});
            } else if (result.empty() || line.isEmpty()) {
                continue;
            } else if (line.startsWith("#mode ")) {
                result.back().outputMode = line.mid(6).toStdString();
            } else if (line.startsWith("#pid ")) {
                result.back().pid = line.mid(5).toLong();
            } else {
                result.back().args.push_back(line.toStdString());
            }
        }
        return result;
    }

    QStringList tempFiles() const { return QDir(tmp()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    QTemporaryDir m_base;
    QString m_root;
    QString m_driver;
    std::vector<std::pair<QString, QString>> m_extraEnvironment;
};

} // namespace mcdrivertest
