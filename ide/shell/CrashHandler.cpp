#include "ide/shell/CrashHandler.h"

#include "core/ApplicationPaths.h"
#include "ide/shell/CrashDumps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int signalCount = sizeof crashSignals / sizeof crashSignals[0];
constexpr int maxFrames = 64;
constexpr std::size_t pathLimit = 4096;
constexpr std::size_t writerStackSize = 65536;

pid_t currentThreadId()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "?";
    }
}

// Buffered output to the dump file. Everything here runs after a crash, while another thread
// may hold the allocator's lock: plain system calls only, no stdio, no allocation.
class DumpWriter
{
public:
    explicit DumpWriter(int fd) : m_fd(fd) {}
    ~DumpWriter() { flush(); }

    DumpWriter &text(const char *s)
    {
        append(s, std::strlen(s));
        return *this;
    }
    DumpWriter &dec(long long value)
    {
        char digits[24];
        int n = 0;
        unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0)
            digits[n++] = '-';
        while (n > 0)
            append(&digits[--n], 1);
        return *this;
    }
    DumpWriter &hex(unsigned long long value, int width = 16)
    {
        char digits[16];
        for (int i = width - 1; i >= 0; --i) {
            digits[i] = "0123456789abcdef"[value & 15];
            value >>= 4;
        }
        append(digits, static_cast<std::size_t>(width));
        return *this;
    }
    // Writes what is buffered, so that a helper can write to the file directly.
    void flush()
    {
        std::size_t done = 0;
        while (done < m_used) {
            const ssize_t n = ::write(m_fd, m_buffer + done, m_used - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_failed = true;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        m_used = 0;
    }
    bool failed() const { return m_failed; }

private:
    void append(const char *data, std::size_t size)
    {
        while (size > 0) {
            if (m_used == sizeof m_buffer)
                flush();
            const std::size_t part = std::min(size, sizeof m_buffer - m_used);
            std::memcpy(m_buffer + m_used, data, part);
            m_used += part;
            data += part;
            size -= part;
        }
    }

    int m_fd;
    char m_buffer[2048];
    std::size_t m_used = 0;
    bool m_failed = false;
};

// Copies a small file of /proc into the dump.
void copyFile(DumpWriter &out, const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.text("(unreadable)\n");
        return;
    }
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        buffer[n] = '\0';
        out.text(buffer);
    }
    ::close(fd);
}

struct LinuxDirent64 {
    unsigned long long inode;
    long long offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

void writeThreads(DumpWriter &out)
{
    const int fd = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        out.text("  (unreadable)\n");
        return;
    }
    alignas(8) char buffer[4096];
    for (;;) {
        const long n = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (long at = 0; at < n;) {
            const auto *entry = reinterpret_cast<const LinuxDirent64 *>(buffer + at);
            at += entry->length;
            if (entry->name[0] == '.')
                continue;
            char comm[64] = "/proc/self/task/";
            std::strncat(comm, entry->name, 24);
            std::strcat(comm, "/comm");
            out.text("  ").text(entry->name).text(" ");
            copyFile(out, comm);
        }
    }
    ::close(fd);
}

unsigned long long programCounter(const ucontext_t &context)
{
#if defined(__x86_64__)
    return static_cast<unsigned long long>(context.uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return context.uc_mcontext.pc;
#else
    (void)context;
    return 0;
#endif
}

void writeRegisters(DumpWriter &out, const ucontext_t &context)
{
#if defined(__x86_64__)
    static const struct {
        const char *name;
        int index;
    } registers[] = {{"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX}, {"rdx", REG_RDX},
                     {"rsi", REG_RSI}, {"rdi", REG_RDI}, {"rbp", REG_RBP}, {"rsp", REG_RSP},
                     {"r8", REG_R8},   {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11},
                     {"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14}, {"r15", REG_R15},
                     {"rip", REG_RIP}, {"eflags", REG_EFL}};
    for (const auto &r : registers)
        out.text("  ").text(r.name).text(" ").hex(static_cast<unsigned long long>(context.uc_mcontext.gregs[r.index]))
            .text("\n");
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i)
        out.text("  x").dec(i).text(" ").hex(context.uc_mcontext.regs[i]).text("\n");
    out.text("  sp ").hex(context.uc_mcontext.sp).text("\n");
    out.text("  pc ").hex(context.uc_mcontext.pc).text("\n");
#else
    (void)context;
    out.text("  (not recorded on this processor)\n");
#endif
}

// The code around the crash address, 16 bytes a line; lines that cannot be read are marked,
// the read going through the kernel so that a bad address cannot fault here.
void writeCodeAround(DumpWriter &out, unsigned long long pc)
{
    if (pc == 0) {
        out.text("  (no address)\n");
        return;
    }
    const unsigned long long first = (pc >= 128 ? pc - 128 : 0) & ~15ULL;
    for (unsigned long long line = first; line < pc + 128; line += 16) {
        unsigned char bytes[16];
        iovec local{bytes, sizeof bytes};
        iovec remote{reinterpret_cast<void *>(line), sizeof bytes};
        out.text(line <= pc && pc < line + 16 ? "> " : "  ").hex(line).text(" ");
        if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) != static_cast<ssize_t>(sizeof bytes)) {
            out.text("(unreadable)\n");
            continue;
        }
        for (unsigned char byte : bytes)
            out.text(" ").hex(byte, 2);
        out.text("\n");
    }
}

void copyText(char *target, std::size_t size, const char *source)
{
    std::size_t n = std::strlen(source);
    if (n >= size)
        n = size - 1;
    std::memcpy(target, source, n);
    target[n] = '\0';
}

// What the crashing thread hands to the writer thread.
struct CrashRequest {
    int signal = 0;  // 0: std::terminate
    int code = 0;
    void *address = nullptr;
    pid_t thread = 0;
    bool hasContext = false;
    ucontext_t context{};
    void *frames[maxFrames] = {};
    int frameCount = 0;
    char reason[512] = {};
};

void onSignal(int signal, siginfo_t *info, void *context);
void onTerminate();

} // namespace

class CrashDumpHandler
{
public:
    CrashDumpHandler(const QByteArray &dumpPath, const QByteArray &reporterPath, bool keepRunning);
    ~CrashDumpHandler();
    CrashDumpHandler(const CrashDumpHandler &) = delete;
    CrashDumpHandler &operator=(const CrashDumpHandler &) = delete;

    bool installed() const { return m_threadMade; }
    const char *dumpPath() const { return m_dumpPath; }
    // The crash handler this one serves (set by it), so start-up finds the one installed.
    CrashHandler *owner() const { return m_crashHandler; }
    void setOwner(CrashHandler *owner) { m_crashHandler = owner; }

    // Called by the crashing thread; returns when the process goes on (the dump failed, or it
    // was written with keep-running set) with whether a dump was written.
    void handleSignal(int signal, siginfo_t *info, void *context);
    [[noreturn]] void handleTerminate();

private:
    static void *writerMain(void *self);
    // Makes the calling thread the one that dumps; a thread that cannot is held or ended.
    void enter();
    bool requestDump();
    bool writeDump();
    void restorePrevious();

    char m_dumpPath[pathLimit] = {};
    char m_reporterPath[pathLimit] = {};
    bool m_keepRunning = false;
    CrashRequest m_request;
    bool m_result = false;
    sem_t m_start{};
    sem_t m_finish{};
    pthread_t m_thread{};
    bool m_threadMade = false;
    std::atomic<bool> m_shutdown{false};
    std::atomic<pid_t> m_owner{0};
    pid_t m_writerId = 0;
    struct sigaction m_previous[signalCount] = {};
    std::terminate_handler m_previousTerminate = nullptr;
    void *m_altStack = nullptr;
    stack_t m_previousAltStack{};
    CrashHandler *m_crashHandler = nullptr;
};

namespace {

// process-wide: read by the signal handler, which has nothing else
std::atomic<CrashDumpHandler *> activeHandler{nullptr};

void onSignal(int signal, siginfo_t *info, void *context)
{
    if (CrashDumpHandler *handler = activeHandler.load())
        handler->handleSignal(signal, info, context);
    else
        _exit(1);
}

void onTerminate()
{
    if (CrashDumpHandler *handler = activeHandler.load())
        handler->handleTerminate();
    _exit(1);
}

} // namespace

CrashDumpHandler::CrashDumpHandler(const QByteArray &dumpPath, const QByteArray &reporterPath, bool keepRunning)
    : m_keepRunning(keepRunning)
{
    // A path too long for the buffers leaves the dump path empty: a crash then writes nothing.
    if (static_cast<std::size_t>(dumpPath.size()) < pathLimit)
        copyText(m_dumpPath, pathLimit, dumpPath.constData());
    if (static_cast<std::size_t>(reporterPath.size()) < pathLimit)
        copyText(m_reporterPath, pathLimit, reporterPath.constData());
    // The first backtrace loads the unwinder; done now, it needs no allocation in the handler.
    void *frame[1];
    backtrace(frame, 1);

    if (sem_init(&m_start, 0, 0) == 0 && sem_init(&m_finish, 0, 0) == 0) {
        // The writer takes no asynchronous signals: their handlers must not run on its small stack.
        sigset_t all, old;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &old);
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, std::max<std::size_t>(writerStackSize, PTHREAD_STACK_MIN));
        m_threadMade = pthread_create(&m_thread, &attributes, &CrashDumpHandler::writerMain, this) == 0;
        pthread_attr_destroy(&attributes);
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }

    // A stack overflow leaves no room for the handler on the thread's own stack.
    const long minimum = sysconf(_SC_SIGSTKSZ);
    const std::size_t altSize = std::max<std::size_t>(65536, minimum > 0 ? static_cast<std::size_t>(minimum) : 0);
    m_altStack = std::malloc(altSize);
    if (m_altStack) {
        stack_t stack{};
        stack.ss_sp = m_altStack;
        stack.ss_size = altSize;
        sigaltstack(&stack, &m_previousAltStack);
    }

    struct sigaction action{};
    action.sa_sigaction = onSignal;
    // SA_NODEFER: a fault inside the handler comes back to it and ends the process with status 1.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    activeHandler.store(this);
    for (int i = 0; i < signalCount; ++i)
        sigaction(crashSignals[i], &action, &m_previous[i]);
    m_previousTerminate = std::set_terminate(onTerminate);
}

CrashDumpHandler::~CrashDumpHandler()
{
    restorePrevious();
    std::set_terminate(m_previousTerminate);
    activeHandler.store(nullptr);
    if (m_threadMade) {
        m_shutdown.store(true);
        sem_post(&m_start);
        pthread_join(m_thread, nullptr);
    }
    sem_destroy(&m_start);
    sem_destroy(&m_finish);
    if (m_altStack) {
        stack_t current{};
        sigaltstack(nullptr, &current);
        if (current.ss_sp == m_altStack && !(current.ss_flags & SS_ONSTACK)) {
            sigaltstack(&m_previousAltStack, nullptr);
            std::free(m_altStack);
        }
    }
}

void CrashDumpHandler::restorePrevious()
{
    for (int i = 0; i < signalCount; ++i)
        sigaction(crashSignals[i], &m_previous[i], nullptr);
}

void CrashDumpHandler::enter()
{
    const pid_t self = currentThreadId();
    // A crash of the writer, or a second one in the thread being dumped: no second attempt.
    if (self == m_writerId || m_owner.load() == self)
        _exit(1);
    pid_t expected = 0;
    if (!m_owner.compare_exchange_strong(expected, self)) {
        // Another thread is dumping; it ends the process.
        for (;;)
            pause();
    }
}

void CrashDumpHandler::handleSignal(int signal, siginfo_t *info, void *context)
{
    enter();
    m_request = CrashRequest{};
    m_request.signal = signal;
    m_request.thread = currentThreadId();
    if (info) {
        m_request.code = info->si_code;
        m_request.address = info->si_addr;
    }
    if (context) {
        std::memcpy(&m_request.context, context, sizeof(ucontext_t));
        m_request.hasContext = true;
    }
    m_request.frameCount = backtrace(m_request.frames, maxFrames);
    if (requestDump() && m_keepRunning) {
        // The dump is kept and the previous disposition decides, as if there had been no handler.
        restorePrevious();
        m_owner.store(0);
        raise(signal);
        return;
    }
    _exit(1);
}

void CrashDumpHandler::handleTerminate()
{
    enter();
    m_request = CrashRequest{};
    m_request.thread = currentThreadId();
    copyText(m_request.reason, sizeof m_request.reason, "no active exception");
    // Not in signal context: the exception may be asked for its text.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &e) {
            copyText(m_request.reason, sizeof m_request.reason, e.what());
        } catch (...) {
            copyText(m_request.reason, sizeof m_request.reason, "exception of unknown type");
        }
    }
    m_request.hasContext = getcontext(&m_request.context) == 0;
    m_request.frameCount = backtrace(m_request.frames, maxFrames);
    if (requestDump() && m_keepRunning && m_previousTerminate) {
        m_owner.store(0);
        m_previousTerminate();
    }
    _exit(1);
}

bool CrashDumpHandler::requestDump()
{
    if (!m_threadMade)
        return false;
    sem_post(&m_start);
    while (sem_wait(&m_finish) != 0 && errno == EINTR) {
    }
    return m_result;
}

void *CrashDumpHandler::writerMain(void *self)
{
    auto *handler = static_cast<CrashDumpHandler *>(self);
    handler->m_writerId = currentThreadId();
    for (;;) {
        while (sem_wait(&handler->m_start) != 0 && errno == EINTR) {
        }
        if (handler->m_shutdown.load())
            return nullptr;
        handler->m_result = handler->writeDump();
        if (handler->m_result && !handler->m_keepRunning) {
            if (handler->m_reporterPath[0] != '\0')
                startCrashReporter(handler->m_reporterPath, handler->m_dumpPath);
            _exit(1);
        }
        sem_post(&handler->m_finish);
    }
}

bool CrashDumpHandler::writeDump()
{
    if (m_dumpPath[0] == '\0')
        return false;
    // Never over an existing file: the name is fresh, so one that exists is not ours.
    const int fd = ::open(m_dumpPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok;
    {
        DumpWriter out(fd);
        const CrashRequest &r = m_request;
        out.text("Tarvex crash dump 1\n");
        out.text("process: ").dec(getpid()).text("\n");
        if (r.signal != 0) {
            out.text("signal: ").dec(r.signal).text(" (").text(signalName(r.signal)).text(")\n");
            out.text("code: ").dec(r.code).text("\n");
            out.text("address: ").hex(reinterpret_cast<unsigned long long>(r.address)).text("\n");
        } else {
            out.text("signal: 0 (terminate)\n");
            out.text("reason: ").text(r.reason).text("\n");
        }
        out.text("faulting thread: ").dec(r.thread).text("\n");
        out.text("dump thread: ").dec(currentThreadId()).text("\n");
        out.text("threads:\n");
        writeThreads(out);
        out.text("registers:\n");
        if (r.hasContext)
            writeRegisters(out, r.context);
        else
            out.text("  (none)\n");
        out.text("backtrace:\n");
        out.flush();
        backtrace_symbols_fd(r.frames, r.frameCount, fd);
        // For a fault the code around the faulting instruction; after std::terminate, the
        // place it was called from.
        out.text("code:\n");
        writeCodeAround(out, r.hasContext ? programCounter(r.context) : 0);
        out.text("memory map:\n");
        copyFile(out, "/proc/self/maps");
        out.flush();
        ok = !out.failed();
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool startCrashReporter(const char *reporterPath, const char *dumpPath)
{
    if (!reporterPath || reporterPath[0] == '\0')
        return false;
    char *const argv[] = {const_cast<char *>(reporterPath), const_cast<char *>(dumpPath), nullptr};
    // The crashing process blocks signals and catches faults; the reporter starts clean.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : crashSignals)
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, reporterPath, nullptr, &attributes, argv, environ) == 0;
    posix_spawnattr_destroy(&attributes);
    return started;
}

CrashHandlerData::CrashHandlerData(const QString &dumpDirectory, const QString &reporterPath, bool keepRunning)
    : m_dumpDirectory(QDir(dumpDirectory).absolutePath()), m_reporterPath(reporterPath)
{
    // The id is made now: nothing may be allocated once a crash has happened.
    const QString path =
        m_dumpDirectory + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1String(".dmp");
    m_handler = std::make_unique<CrashDumpHandler>(QFile::encodeName(path), QFile::encodeName(reporterPath),
                                                   keepRunning);
}

CrashHandlerData::~CrashHandlerData() = default;

QString CrashHandlerData::nextDumpPath() const
{
    return QFile::decodeName(m_handler->dumpPath());
}

bool CrashHandlerData::installed() const
{
    return m_handler->installed();
}

void CrashHandlerData::setOwner(CrashHandler *owner)
{
    m_handler->setOwner(owner);
}

CrashHandler::CrashHandler(const QString &dumpDirectory, const QString &reporterPath, bool keepRunning)
    : m_data(dumpDirectory, reporterPath, keepRunning)
{
    m_data.setOwner(this);
}

CrashHandler *startCrashHandler(int, char **, bool keepRunning, bool withReporter)
{
    if (CrashHandler *installed = crashHandler())
        return installed;
    const QString directory = crashDumpDirectory();
    // A directory that cannot be made is no reason not to install: a crash then ends with status 1.
    QDir().mkpath(directory);
    QString reporter;
    if (withReporter) {
        reporter = qEnvironmentVariable("TARVEX_CRASH_REPORTER");
        if (reporter.isEmpty())
            reporter = installationDirectory() + QLatin1String("/bin/crashreporter");
    }
    return new CrashHandler(directory, reporter, keepRunning);
}

CrashHandler *crashHandler()
{
    // The installed dump handler is the signal handler's; it knows the crash handler it serves.
    const CrashDumpHandler *active = activeHandler.load();
    return active ? active->owner() : nullptr;
}

QStringList listCrashDumps()
{
    QStringList lines;
    const QFileInfoList dumps =
        QDir(crashDumpDirectory()).entryInfoList({QStringLiteral("*.dmp")}, QDir::Files, QDir::Time);
    for (const QFileInfo &dump : dumps) {
        const QDateTime when = dump.lastModified();
        lines << when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1String("  ")
                + QString::number(dump.size()) + QLatin1String("  ") + dump.fileName();
    }
    return lines;
}

// The undefined-behaviour checks would stop the store before it faults, and the fault is the point.
__attribute__((no_sanitize("null"))) void crashOnPurpose()
{
    // The pointer is hidden from the optimiser, which would otherwise drop a store it can prove
    // to be through null.
    volatile int *nowhere = nullptr;
    asm volatile("" : "+r"(nowhere));
    *nowhere = 1;
    // Should the store not fault, the crash path is taken all the same.
    raise(SIGSEGV);
    _exit(1);
}
