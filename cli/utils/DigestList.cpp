// digestlist: the CRC-32 of files as "crc *path" lines, or as the installation manifest that
// the IDE's installation check reads. Paths in the manifest are escaped, so a file name
// holding '&', '<' or '"' still gives a readable manifest.
#include "cli/utils/FileUtilities.h"

#include "core/Checksums.h"
#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "core/Wildcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct DigestFailure {
    std::string message;
};

void printDigestlistUsage()
{
    static const char *const lines[] = {
        "usage:\n",
        "  digestlist files1 [file2...]\n",
        "\noptions:\n",
        "  -help                      Display help page\n",
        "  -ignore file               Don't generate CRC-32 checksum for file\n",
        "  -invert                    Invert CRC-32 checksum\n",
        "  -manifest                  Generate output in manifest XML format\n",
        "  -manifest-name name        Specify manifest name attribute\n",
        "  -manifest-version version  Specify manifest version attribute\n",
        "  -recursive                 Iterate directories recursively\n",
    };
    for (const char *line : lines)
        std::fputs(line, stderr);
}

std::string xmlEscaped(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c; break;
        }
    }
    return out;
}

class DigestLister {
public:
    bool invert = false;
    bool manifest = false;
    bool recursive = false;
    std::vector<QRegularExpression> ignore;

    void writeDigest(const std::string &path)
    {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0)
            throw DigestFailure{path + ": No such file or directory"};
        if (ignored(path))
            return;
        if (!S_ISDIR(st.st_mode)) {
            quint32 crc = 0;
            if (!fileCrc32(FilePath(QFile::decodeName(path.c_str())), crc))
                throw DigestFailure{path + ": cannot open file"};
            if (invert)
                crc = ~crc;
            if (manifest)
                std::printf("  <file file_name=\"%s\" crc32=\"0x%08x\" />\n", xmlEscaped(path).c_str(), crc);
            else
                std::printf("%08x *%s\n", crc, path.c_str());
            return;
        }
        if (!recursive)
            return;
        // A link back up the tree would make the walk endless; each directory is entered once
        // per path from the argument.
        const std::pair<dev_t, ino_t> identity{st.st_dev, st.st_ino};
        if (!m_walking.insert(identity).second)
            return;
        std::string prefix;
        if (path == ".")
            prefix.clear();
        else if (path.rfind("./", 0) == 0)
            prefix = path.substr(2) + "/";
        else
            prefix = path + "/";
        // "tools/" names its entries "tools/name", not "tools//name".
        while (prefix.size() > 1 && prefix.ends_with("//"))
            prefix.pop_back();
        const QFileInfoList entries = QDir(QFile::decodeName(path.c_str()))
                                          .entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                                                         QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &entry : entries)
            writeDigest(prefix + QFile::encodeName(entry.fileName()).toStdString());
        m_walking.erase(identity);
    }

private:
    bool ignored(const std::string &path) const
    {
        if (ignore.empty())
            return false;
        const QString text = QFile::decodeName(path.c_str());
        for (const QRegularExpression &pattern : ignore)
            if (pattern.match(text).hasMatch())
                return true;
        return false;
    }

    std::set<std::pair<dev_t, ino_t>> m_walking;
};

} // namespace

int digestlistMain(int argc, char **argv)
{
    DigestLister lister;
    std::vector<std::string> files;
    const char *name = nullptr;
    const char *version = nullptr;
    bool help = false;
    try {
        for (int i = 1; i < argc; ++i) {
            const char *argument = argv[i];
            if (argument[0] != '-') {
                files.emplace_back(argument);
                continue;
            }
            auto value = [&]() -> const char * {
                if (i + 1 >= argc)
                    throw DigestFailure{"parameter expected"};
                return argv[++i];
            };
            if (std::strcmp(argument, "-help") == 0) {
                help = true;
            } else if (std::strcmp(argument, "-ignore") == 0) {
                lister.ignore.push_back(wildcardRegularExpression(QFile::decodeName(value())));
            } else if (std::strcmp(argument, "-invert") == 0) {
                lister.invert = true;
            } else if (std::strcmp(argument, "-manifest") == 0) {
                lister.manifest = true;
            } else if (std::strcmp(argument, "-manifest-name") == 0) {
                name = value();
                lister.manifest = true;
            } else if (std::strcmp(argument, "-manifest-version") == 0) {
                version = value();
                lister.manifest = true;
            } else if (std::strcmp(argument, "-recursive") == 0) {
                lister.recursive = true;
            } else {
                throw DigestFailure{"unknown option"};
            }
        }
        if (help || files.empty()) {
            printDigestlistUsage();
            return 1;
        }
        if (lister.manifest) {
            std::fputs("<!DOCTYPE Tarvex_Manifest>\n<manifest", stdout);
            if (name)
                std::printf(" name=\"%s\"", xmlEscaped(name).c_str());
            if (version)
                std::printf(" version=\"%s\"", xmlEscaped(version).c_str());
            std::fputs(">\n", stdout);
        }
        for (const std::string &file : files)
            lister.writeDigest(file);
        if (lister.manifest)
            std::fputs("</manifest>\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const DigestFailure &failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "error: %s\n", failure.message.c_str());
        return 1;
    }
}
