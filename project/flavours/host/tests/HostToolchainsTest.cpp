// The GCC toolchain reaches its project only through GCCProjectQuery: a canned query, with no
// project system behind it, is enough to drive its steps, and the build state it reports
// decides what runs after a link.
#include "project/flavours/host/HostToolchains.h"
#include "project/flavours/host/tests/HostFlavourTestSupport.h"
#include "project/model/ProjectElement.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

class CannedGCCQuery : public GCCProjectQuery {
public:
    QString stepDirectory(const ToolStep &) override { return QStringLiteral("/work"); }
    QString toolPath(const ToolStep &, const char *tool) override { return QStringLiteral("/T/") + tool; }
    bool compileArguments(const ToolStep &step, QStringList &arguments, QString &error) override
    {
        if (!compiles) {
            error = QStringLiteral("cannot read the options file");
            return false;
        }
        arguments = {QStringLiteral("/T/gcc"), QStringLiteral("-c"), step.inputs.value(0), step.output};
        return true;
    }
    QStringList linkArguments(const ToolStep &step) override
    {
        return QStringList{QStringLiteral("/T/gcc"), QStringLiteral("-o"), step.output} + step.inputs;
    }
    bool acceptCommand(const ToolStep &, QStringList &, Builder *) override { return true; }
    QString option(const ToolStep &, const char *key) override { return options.value(QLatin1String(key)); }
    bool optionIsYes(const ToolStep &step, const char *key) override
    {
        return option(step, key) == QLatin1String("Yes");
    }
    void runLinkPatchCommand(const ToolStep &, Builder *) override { failed = failed || linkFails; }
    bool buildFailed() const override { return failed; }
    bool buildTerminated() const override { return false; }
    void setBuildFailed(bool value) override { failed = value; }

    QHash<QString, QString> options;
    bool compiles = true;
    bool linkFails = false;
    bool failed = false;
};

TEST(GCCToolchainQuery, StepsComeFromTheQueryAloneAndAFailedLinkIsNotStripped)
{
    CannedGCCQuery query;
    GCCToolchain tools(query, QStringLiteral(".out"));
    ProjectElement project("project");
    const ToolStep link{&project, QStringLiteral("Debug"), BuildKind::Link, QStringLiteral("P.out"),
                        QStringLiteral("/work/P.out"), {QStringLiteral("a.o")}};
    query.options.insert(QStringLiteral("gcc_strip_symbols"), QStringLiteral("Yes"));
    query.options.insert(QStringLiteral("linker_output_format"), QStringLiteral("hex"));

    ListBuilder builder;
    tools.toolCommand(link, &builder);
    EXPECT_EQ(builder.log, (QStringList{"Linking 'P.out'", "/T/gcc -o P.out a.o", "/T/strip P.out",
                                        "/T/objcopy P.out /work/P.hex -Oihex", "end"}));

    query.linkFails = true;
    ListBuilder failing;
    tools.toolCommand(link, &failing);
    EXPECT_FALSE(failing.log.contains(QStringLiteral("/T/strip P.out")));

    // A compile the query cannot make fails the build and runs nothing.
    query.failed = false;
    query.compiles = false;
    ProjectElement file("file");
    ListBuilder compiler;
    tools.toolCommand({&file, QStringLiteral("Debug"), BuildKind::CompileC, QStringLiteral("a.o"),
                       QStringLiteral("/work/a.o"), {QStringLiteral("a.c")}},
                      &compiler);
    EXPECT_EQ(compiler.log, QStringList{"error cannot read the options file"});
    EXPECT_TRUE(query.failed);
}

}  // namespace
