// The host objects' bulk work: BinaryFile.load plus crc32 of a 16 MB file from a script (goal
// 100 ms or less), and the memory that TzSys.readByteArrayFromFile of 1 MB leaves behind.
#include "BenchMemory.h"
#include "script/engine/ESContext.h"
#include "script/host/BinaryFileESClass.h"
#include "script/host/TzSysESClass.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class BenchContext : public ESContext {
public:
    BenchContext() { createESContext(this); }
};

bool writeFile(const QString &path, qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 31 + (i >> 9));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == size;
}

} // namespace

int main()
{
    QTemporaryDir directory;
    const QString big = directory.filePath(QStringLiteral("big.bin"));
    const QString small = directory.filePath(QStringLiteral("small.bin"));
    if (!writeFile(big, 16 << 20) || !writeFile(small, 1 << 20))
        return 1;
    BenchContext context;
    TzSysESClass tzSys;
    tzSys.install(&context);
    BinaryFileESClass binaryFile;
    binaryFile.install(&context);
    context.putProperty(context.globalObject(), 0, internAtom(QStringLiteral("BIG")), context.newString(big));
    context.putProperty(context.globalObject(), 0, internAtom(QStringLiteral("SMALL")), context.newString(small));
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        const ESEvalResult result = context.evaluate(
            QString(), QStringLiteral("BinaryFile.load(BIG) ? BinaryFile.crc32(0, BinaryFile.length()) : -1"));
        std::printf("load + crc32 of 16 MB: %.1f ms (crc %s)\n", double(timer.nsecsElapsed()) / 1e6,
                    context.toString(result.value).toLocal8Bit().constData());
    }
    const long before = residentKilobytes();
    QElapsedTimer timer;
    timer.start();
    const ESEvalResult bytes = context.evaluate(QString(), QStringLiteral("var a = TzSys.readByteArrayFromFile(SMALL); a.length"));
    std::printf("readByteArrayFromFile of 1 MB: %.1f ms, %s elements, RSS %ld -> %ld kB\n",
                double(timer.nsecsElapsed()) / 1e6, context.toString(bytes.value).toLocal8Bit().constData(), before,
                residentKilobytes());
    return 0;
}
