// The compiler's optimiser only ever trades nothing for speed: every test program's code, compiled
// with -O, takes no more bytes than compiled without it.
#include "objfile/VobjMSP430Reader.h"
#include "objfile/VobjModule.h"
#include "toolchain/runtime/tests/RuntimeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

const QString kSizedPrograms = QStringLiteral(TARVEX_SOURCE_DIR "/toolchain/compiler/tests/data/programs");

// The bytes of the CODE section of a compiled object, or -1 when it cannot be read.
long objectCodeBytes(const QString &object)
{
    QFile file(object);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const auto *begin = reinterpret_cast<const uint8_t *>(bytes.constData());
    VobjMSP430Reader reader(begin, begin + bytes.size(), false);
    VobjModule *module = reader.read();
    if (!module)
        return -1;
    long total = 0;
    if (VobjSection *code = module->findSectionInfo(vobjIntern("CODE")))
        for (VobjFragment *fragment : code->fragments)
            for (VobjInsn *item : fragment->items)
                total += std::max(item->size(), 0);
    VobjModule::releaseData(module);
    return total;
}

long compiledCode(const QString &source, const QStringList &options, const QTemporaryDir &dir, std::string *errors)
{
    const QString object = dir.filePath("p.kxo");
    QStringList arguments = options;
    arguments << "-w" << "-I" + kSizedPrograms << "-J" TARVEX_ROOT_DIR "/include" << source << "-o" << object;
    if (!runtimetest::runTool("mccomp", arguments, errors))
        return -1;
    return objectCodeBytes(object);
}

} // namespace

TEST(OptimisedSize, NoProgramGrowsWithTheOptimiser)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList files = QDir(kSizedPrograms).entryList({"*.c"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files)
        for (const QStringList &model : {QStringList(), QStringList{"-mcpux"}}) {
            std::string errors;
            const QString source = kSizedPrograms + "/" + file;
            const long plain = compiledCode(source, model, dir, &errors);
            ASSERT_GE(plain, 0) << file.toStdString() << ": " << errors;
            const long optimised = compiledCode(source, model + QStringList{"-O"}, dir, &errors);
            ASSERT_GE(optimised, 0) << file.toStdString() << " -O: " << errors;
            EXPECT_LE(optimised, plain) << file.toStdString() << " " << model.join(' ').toStdString();
        }
}
