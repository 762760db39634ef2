// dlopen-based library loading. Relative names are made absolute against the executable's
// directory instead of changing the working directory, which other threads rely on.
#include "core/LibraryLoader.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <string>

namespace {

struct LoadError {
    int code = 0;
    std::string text;
    char buffer[512] = {};
};

thread_local LoadError t_loadError;

void recordResult(bool failed, int savedErrno)
{
    if (!failed) {
        t_loadError.code = 0;
        t_loadError.text.clear();
        return;
    }
    const char *message = ::dlerror();
    t_loadError.code = savedErrno != 0 ? savedErrno : -1;
    t_loadError.text = message ? message : "unknown error";
}

QByteArray executableDirectory()
{
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return QByteArray();
    QByteArray path(buffer, int(n));
    int slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash);
}

} // namespace

void *loadLibrary(const char *path)
{
    if (!path || !*path) {
        t_loadError.code = EINVAL;
        t_loadError.text = "empty library name";
        return nullptr;
    }
    QByteArray name(path);
    name.replace('\\', '/');
    if (!name.startsWith('/')) {
        QByteArray directory = executableDirectory();
        if (!directory.isEmpty())
            name = directory + '/' + name;
    }
    ::dlerror();
    errno = 0;
    void *module = ::dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    recordResult(module == nullptr, errno);
    return module;
}

void *resolveSymbol(void *module, const char *name)
{
    if (!module || !name)
        return nullptr;
    ::dlerror();
    errno = 0;
    void *symbol = ::dlsym(module, name);
    recordResult(symbol == nullptr, errno);
    return symbol;
}

bool freeLibrary(void *module)
{
    if (!module)
        return false;
    ::dlerror();
    errno = 0;
    bool ok = ::dlclose(module) == 0;
    recordResult(!ok, errno);
    return ok;
}

const char *lastLoadError()
{
    if (t_loadError.code == 0)
        return nullptr;
    formatSystemString(t_loadError.buffer, sizeof t_loadError.buffer,
                       "Can't load DLL (error %d): %s", t_loadError.code, t_loadError.text.c_str());
    return t_loadError.buffer;
}

quint32 formatSystemString(char *buffer, std::size_t size, const char *format, ...)
{
    if (size == 0 || size > 0x7FFFFFFF || !buffer || !format) {
        if (buffer && size != 0)
            buffer[0] = 0;
        return FormatInvalidArgument;
    }
    va_list arguments;
    va_start(arguments, format);
    int n = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    if (n < 0) {
        buffer[0] = 0;
        return FormatInvalidArgument;
    }
    return std::size_t(n) >= size ? FormatBufferTooSmall : FormatOk;
}
