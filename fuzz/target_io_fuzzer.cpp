// Fuzz target of the debug I/O service: any sequence of requests a program could post must end
// in answers, with no crash, hang, unbounded allocation or sanitizer report, and with no file
// left behind by the service's temporary names.
//
// The service works on the host's files, so the harness keeps it in a private directory: every
// path a request carries is written by the harness from a fixed table of relative names just
// before the request, and the command processor stays switched off. Everything else (request
// codes, handles, sizes, modes, format strings, pointers, memory and typed input) comes from the
// input.
#include "target/TargetIOServer.h"
#include "target/testsupport/FakeDebugIO.h"
#include "target/testsupport/FlatTargetMemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The input, read from the front; past its end every read answers 0.
class Input {
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint16_t word()
    {
        const uint16_t low = byte();
        return uint16_t(low | (byte() << 8));
    }
    std::string text(size_t most)
    {
        std::string result;
        const size_t length = byte() % (most + 1);
        for (size_t i = 0; i < length && !empty(); ++i)
            result.push_back(char(byte()));
        return result;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Where the harness puts what the requests read: the comm word, the argument block and the
// strings it writes itself. The rest of memory is the input's to fill.
constexpr uint32_t Comm = 0x0200;
constexpr uint32_t Block = 0x0210;
constexpr uint32_t PathA = 0xF000;
constexpr uint32_t PathB = 0xF100;
constexpr uint32_t Mode = 0xF200;

// Names inside the private directory, which the harness puts in front of them; "." and "sub"
// are directories.
const char *const names[] = {"a", "b", "c.txt", ".", "sub", "sub/d", "missing/e", "a"};
const char *const modes[] = {"r", "w", "a", "r+", "w+", "a+", "rb", "wb+", "ab+", "r+b", "wx", "w+bx", "rw", "w,ccs=UTF-8",
                             "re", "rm", "", "++"};

const int codes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                     23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
                     46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67,
                     68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 120, 121};

void writeString(FlatTargetMemory &memory, uint32_t address, const std::string &text)
{
    if (text.size() > 1000)
        std::abort();
    memory.writeBytes(address, uint32_t(text.size()), reinterpret_cast<const uint8_t *>(text.data()));
    memory.pokeByte(address + uint32_t(text.size()), 0);
}

std::string inside(const QString &directory, uint8_t choice)
{
    return QFile::encodeName(directory).toStdString() + "/" + names[choice % (sizeof names / sizeof names[0])];
}

// A handle the service may know: mostly the terminal's and the first file slots.
uint16_t handle(Input &in)
{
    const uint8_t b = in.byte();
    if (b < 200)
        return uint16_t(b % 10);
    return uint16_t(b == 255 ? in.word() : b);
}

QString &directory()
{
    static QTemporaryDir dir;
    static QString path = [] {
        if (!dir.isValid())
            std::abort();
        // The service's temporary names go here too, so what it leaves is seen.
        setenv("TMPDIR", QFile::encodeName(dir.path()).constData(), 1);
        return dir.path();
    }();
    return path;
}

void emptyDirectory(const QString &path)
{
    QDir dir(path);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QFileInfo info(dir.filePath(name));
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            dir.remove(name);
    }
    dir.mkdir(QStringLiteral("sub"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FlatTargetMemory memory;
    const QString &path = directory();
    emptyDirectory(path);
    memory.clear();
    Input in(data, size);
    FakeDebugTerminal terminal;
    RecordingIOServerHelpers helpers;
    {
        TargetIOServer server(&helpers, &terminal);
        server.startSession({QStringLiteral("one"), QStringLiteral("two")});
        for (int requests = 0; !in.empty() && requests < 64; ++requests) {
            const uint8_t choice = in.byte();
            if (choice >= 0xF0) {
                // Not a request: memory contents, or a line typed at the terminal.
                if (choice == 0xF0) {
                    terminal.type(QString::fromLatin1(in.text(40)));
                } else {
                    const uint16_t address = in.word();
                    const std::string bytes = in.text(64);
                    memory.writeBytes(address, uint32_t(bytes.size()), reinterpret_cast<const uint8_t *>(bytes.data()));
                }
                continue;
            }
            const int code = codes[choice % (sizeof codes / sizeof codes[0])];
            // The block: eight words from the input, the handle first for the requests that
            // lead with one, and the harness's own strings wherever a request reads a path.
            uint16_t words[8];
            for (uint16_t &w : words)
                w = in.word();
            switch (code) {
            case 6:
            case 76: {
                writeString(memory, PathA, inside(path, in.byte()));
                const uint8_t m = in.byte();
                writeString(memory, Mode, m < 0xF0 ? modes[m % (sizeof modes / sizeof modes[0])] : in.text(6));
                words[0] = uint16_t(PathA);
                words[1] = uint16_t(Mode);
                words[2] = handle(in);
                break;
            }
            case 78:
            case 79:
            case 120:
            case 121:
                writeString(memory, PathA, inside(path, in.byte()));
                writeString(memory, PathB, inside(path, in.byte()));
                words[0] = uint16_t(PathA);
                words[1] = code == 120 ? words[1] : uint16_t(PathB);
                words[2] = uint16_t(PathB);
                break;
            case 9: case 11: case 13: case 15: case 35: case 36: case 49: case 51: case 53: case 55:
            case 57: case 59: case 61: case 63: case 65: case 67: case 69: case 71: case 74: case 75:
                words[0] = handle(in);
                break;
            case 18:
                words[2] = handle(in);
                break;
            case 19:
            case 20:
            case 73:
                words[1] = handle(in);
                break;
            case 33:
            case 34:
                words[3] = handle(in);
                break;
            default:
                break;
            }
            // Never a host command: a path the harness did not write could reach it.
            if (code == 83)
                words[0] = 0;
            for (int i = 0; i < 8; ++i)
                memory.pokeUint16(Block + uint32_t(2 * i), words[i]);
            // Single-argument requests take the comm word itself: a handle, an address or a
            // character.
            static const int single[] = {5, 7, 8, 17, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 37, 38, 39, 40, 41, 46, 47};
            bool isSingle = false;
            for (int s : single)
                isSingle = isSingle || s == code;
            const uint16_t comm = !isSingle ? uint16_t(Block)
                                  : (code >= 7 && code <= 8) || code == 17 || (code >= 37 && code <= 41)
                                      ? handle(in)
                                      : in.word();
            memory.pokeUint16(Comm, comm);
            terminal.ended = in.byte() & 1;
            server.decodeDebugIORequest(&memory, &memory, code, Comm);
        }
    }
    // Whatever the program asked, the service's temporary names are gone with it.
    if (!QDir(path).entryList({QStringLiteral("tvio*")}, QDir::AllEntries | QDir::Hidden).isEmpty())
        std::abort();
    return 0;
}
