// Reading speed of the text image formats: large programs and memory dumps go through these
// readers on every download and verify.
#include "objfile/CodeBuffer.h"
#include "objfile/LoadFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

int main()
{
    QTemporaryDir dir;
    const uint32_t size = 8u << 20; // 8 MiB of data, about 20 MB of text
    const char *formats[][2] = {{"hex", "ihex"}, {"srec", "srec"}, {"txt", "tihex"}};
    for (const auto &format : formats) {
        const QString path = dir.filePath(QStringLiteral("image.") + QLatin1String(format[0]));
        {
            auto buffer = createCodeBuffer(QLatin1String(format[0]), path);
            buffer->setAddress(0x10000);
            for (uint32_t i = 0; i < size; ++i)
                buffer->putByte(uint8_t(i * 13));
            buffer->finish(0);
        }
        const double megabytes = double(QFileInfo(path).size()) / 1e6;
        LoadFileFactory factory;
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<LoadFileInterface> file(factory.create(path, format[1]));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-6s %.1f MB of text read in %.3f s: %.1f MB/s (%u bytes of data)\n", format[1], megabytes,
                    seconds, megabytes / seconds, file->sections().totalSize());
    }
    return 0;
}
