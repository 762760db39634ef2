// Preprocessing speed of a memory-map description whose loops generate 50,000 register
// elements: device descriptions of this shape are read at every project load.
#include "properties/XMLPP2.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>

namespace {

class QuietPP : public XMLPP2 {
public:
    void reportError(const QString &message) override { std::fprintf(stderr, "%s\n", qPrintable(message)); }
};

size_t countElements(const XMLNode *node)
{
    size_t count = 0;
    for (; node; node = node->nextSibling())
        count += node->isElement() ? 1 + countElements(node->firstChild()) : 0;
    return count;
}

long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.xml"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<Memory_Map>\n <define name=\"base\" value=\"0x1000\"/>\n"
               " <for index=\"p\" start=\"0\" end=\"50\" incr=\"1\" add=\"0x1000\" mul=\"0x100\">\n"
               "  <RegisterGroup name=\"PORT$(p)\" start=\"$(p_ap_hex)\">\n"
               "   <for index=\"r\" start=\"0\" end=\"999\" incr=\"1\" add=\"0\" mul=\"2\">\n"
               "    <Register name=\"P$(p)R$(r)\" start=\"+$(r_ap_hex)\" size=\"2\" access=\"ReadWrite\"/>\n"
               "   </for>\n  </RegisterGroup>\n </for>\n</Memory_Map>\n");
    file.close();

    const long before = peakKilobytes();
    QuietPP pp;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = pp.readPreprocessed(path, QString(), true);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("preprocessed %s: %zu elements in %.3f s, peak memory grew by %ld kB\n", ok ? "ok" : "FAILED",
                countElements(pp.rootElement()), seconds, peakKilobytes() - before);
    return ok ? 0 : 1;
}
