// Time to download a 54 KB adapter image (built here from C with clang-14 and ld.lld) through
// the image loader over an in-process link that answers like an adapter: the host side of a
// connection's image download, without USB.
#include "core/HDataLink.h"
#include "target/usb/ELFHDataLinkDLC.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

class AnsweringLink final : public HDataLink {
public:
    QByteArray pending;
    int write(const void *buffer, int count) override
    {
        const auto *b = static_cast<const uint8_t *>(buffer);
        if (b[0] == ELFHDataLinkDLC::regionQuery)
            pending += QByteArray("\x00\x00\x00\x20\x00\x00\x04\x00", 8);
        else if (b[0] == ELFHDataLinkDLC::poke)
            pending += '\1';
        return count;
    }
    int read(void *buffer, int count) override
    {
        const int n = int(std::min<qsizetype>(count, pending.size()));
        std::memcpy(buffer, pending.constData(), size_t(n));
        pending.remove(0, n);
        return n;
    }
};

bool run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString c = dir.filePath(QStringLiteral("image.c"));
    QFile source(c);
    if (!source.open(QIODevice::WriteOnly))
        return 1;
    source.write("const unsigned char table[53300] = {1, 2, 3};\nchar buffer[512];\nint counter = 1;\n"
                 "int connect(int a) { buffer[a] = table[a]; return counter + a; }\n");
    source.close();
    const QString object = dir.filePath(QStringLiteral("image.o"));
    const QString image = dir.filePath(QStringLiteral("image.elf"));
    if (!run(QStringLiteral("clang-14"), {QStringLiteral("--target=armv7a-none-eabi"), QStringLiteral("-mthumb"), QStringLiteral("-O1"), QStringLiteral("-c"), c, QStringLiteral("-o"), object})
        || !run(QStringLiteral("ld.lld"), {QStringLiteral("-N"), QStringLiteral("-e"), QStringLiteral("connect"), QStringLiteral("-Ttext=0x20000000"), object, QStringLiteral("-o"), image})) {
        std::fprintf(stderr, "clang-14 and ld.lld are needed to build the image\n");
        return 1;
    }
    QFile file(image);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    constexpr int rounds = 200;
    AnsweringLink link;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        ELFHDataLinkDLC dlc(link, uint32_t(bytes.size()), reinterpret_cast<const uint8_t *>(bytes.constData()));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds;
    std::printf("image of %lld bytes: %.3f ms per load\n", static_cast<long long>(bytes.size()), ms);
    return 0;
}
