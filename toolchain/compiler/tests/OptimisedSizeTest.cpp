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

// The bytes of the CODE section of a compiled object, or -1 when it cannot be read; with a
// name, whether the object defines a symbol of that name.
long objectCodeBytes(const QString &object, const char *symbolName = nullptr, bool *hasSymbol = nullptr)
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
    if (symbolName && hasSymbol)
        *hasSymbol = module->findSymbol(vobjIntern(symbolName)) != nullptr;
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

// Small static functions whose every call the optimiser replaces by a copy of their value, beside
// one called once: the copies leave nothing that refers to the function, so its own code goes,
// and a product by a constant costs the same whether its operand is a variable or a sum.
TEST(OptimisedSize, FunctionsCopiedIntoEveryCallLeaveNoCode)
{
    struct Unit {
        const char *name;
        const char *source;
    };
    const std::string once = "static int once(int v){int s=0; while(v){s+=v; v>>=1;} return s;}\n";
    const Unit units[] = {
        {"int", "static int h(int a){return a*3+1;}\n"
                "int f(int x){return h(x)+h(x+1)+once(x);}\nint g2(int v){return h(v);}\n"},
        {"unsigned", "static unsigned h(unsigned a){return a*5u+7u;}\n"
                     "unsigned f(unsigned x){return h(x)+h(x-2u)+once(x);}\nunsigned g2(unsigned v){return h(v);}\n"},
        {"char argument", "static int h(int a){return a*6;}\n"
                          "int f(signed char c, int x){return h(c)+h(x)+once(x);}\nint g2(int v){return h(v);}\n"},
        {"long", "static long h(long a){return a+a+1;}\n"
                 "long f(long x){return h(x)+h(x+1)+once((int)x);}\nlong g2(long v){return h(v);}\n"},
        {"64-bit", "static long long h(long long a){return a^1;}\n"
                   "long long f(long long x){return h(x)+h(x+1)+once(2);}\nlong long g2(long long v){return h(v);}\n"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Unit &unit : units)
        for (const QStringList &model : {QStringList(), QStringList{"-mmpy"}, QStringList{"-mcpux"}}) {
            const QString source = dir.filePath("unit.c");
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write((once + unit.source).c_str());
            file.close();
            const std::string label = std::string(unit.name) + " " + model.join(' ').toStdString();
            std::string errors;
            const long plain = compiledCode(source, model, dir, &errors);
            ASSERT_GE(plain, 0) << label << ": " << errors;
            const long optimised = compiledCode(source, model + QStringList{"-O"}, dir, &errors);
            ASSERT_GE(optimised, 0) << label << " -O: " << errors;
            EXPECT_LE(optimised, plain) << label;
            bool hasH = true;
            objectCodeBytes(dir.filePath("p.kxo"), "_h", &hasH);
            EXPECT_FALSE(hasH) << label;
        }
}
