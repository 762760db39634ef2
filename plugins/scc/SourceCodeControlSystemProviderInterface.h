// The binary interface between the IDE and its source-control plug-ins: the provider class the
// plug-ins implement, the helper class the IDE implements for them, and the records both pass.
// Virtual calls cross the boundary with standard-library types, so both sides must be built
// with the same compiler and standard library. Every text is UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bits of FileStatusRecord::flags.
enum StatusFlag : std::uint32_t {
    Controlled = 0x01,
    Locked = 0x02,
    Modified = 0x04,
    UpdateAvailable = 0x08,
    InConflict = 0x10,
    Removed = 0x20,
    Added = 0x40,
};

// Filled by repositoryRoot, handed back to login.
struct RepositoryInfo {
    std::string root;  // top directory of the working copy, '/' separators
    std::string url;   // where the repository lives; list and makeDirectory append to it
    std::string path;  // Subversion: the working copy's place inside the repository
};

struct Credentials {
    std::string userName;
    std::string password;
};

// The texts belong to the provider and stay valid until it next changes its status cache.
struct FileStatusRecord {
    std::uint32_t flags = 0;
    const char *providerStatus = nullptr;
    const char *localRevision = nullptr;
    const char *remoteRevision = nullptr;
    const char *lastAuthor = nullptr;
};

// Implemented by the IDE. Called on the thread that called the provider.
class SourceCodeControlSystemProviderInterfaceHelpers {
public:
    // words: the program path, then one entry per argument (no quoting). Returns the exit
    // status, or -1 when nothing could be started.
    virtual int runCommand(std::vector<std::string> words, const char *workingDirectory) = 0;
    // The lines of the last command, without line ends; empty before the first command. Valid
    // until the next runCommand.
    virtual const std::vector<std::string> &lastOutput() = 0;
    virtual const std::vector<std::string> &lastErrorOutput() = 0;
    // As runCommand, with input as the client's standard input: the way to hand it a secret,
    // which in an argument word every local user could read.
    virtual int runCommandWithInput(std::vector<std::string> words, const char *workingDirectory,
                                    const std::string &input) = 0;
    // As runCommandWithInput (an empty input: none), with the client's standard output written
    // byte for byte into outputFile (created or emptied first) instead of being read as lines,
    // so CRs, NULs and a missing final line end survive; lastOutput is then empty. A file that
    // cannot be written gives -1 and an error line naming it.
    virtual int runCommandToFile(std::vector<std::string> words, const char *workingDirectory,
                                 const std::string &input, const char *outputFile) = 0;

protected:
    ~SourceCodeControlSystemProviderInterfaceHelpers() = default;
};

// Implemented by each plug-in. The order of the virtual functions is the binary interface.
class SourceCodeControlSystemProviderInterface {
public:
    /* 0 */ virtual void setHelpers(SourceCodeControlSystemProviderInterfaceHelpers *helpers) = 0;
    /* 1 */ virtual bool repositoryRoot(const char *directory, RepositoryInfo &info) = 0;
    /* 2 */ virtual bool setSetting(const char *name, const char *value) = 0;
    /* 3 */ virtual bool userIdentity(Credentials &credentials) = 0;
    /* 4 */ virtual bool login(const Credentials &credentials, const RepositoryInfo &info) = 0;
    /* 5 */ virtual bool logout() = 0;
    /* 6 */ virtual bool supportsLocking() = 0;
    /* 7 */ virtual bool refreshStatus() = 0;
    // With a null record: a probe, true when the answer is available without running the client.
    /* 8 */ virtual bool fileStatus(const char *path, FileStatusRecord *status) = 0;
    /* 9 */ virtual bool add(const char *path) = 0;
    /* 10 */ virtual bool refreshFileStatus(const char *path) = 0;
    /* 11 */ virtual bool update(const char *path) = 0;
    /* 12 */ virtual bool showRevision(const char *path, const char *revision, const char *outputFile) = 0;
    /* 13 */ virtual bool revert(const char *path) = 0;
    /* 14 */ virtual bool lock(const char *path, const char *comment) = 0;
    /* 15 */ virtual bool unlock(const char *path) = 0;
    /* 16 */ virtual bool resolved(const char *path) = 0;
    /* 17 */ virtual bool commit(const char *path, const char *comment) = 0;
    /* 18 */ virtual bool markMerged(const char *path, const char *revision) = 0;
    /* 19 */ virtual bool remove(const char *path) = 0;
    /* 20 */ virtual const char *browseRoot() = 0;
    /* 21 */ virtual bool refreshDirectory(const char *directory) = 0;
    /* 22 */ virtual bool list(const char *directory, bool directories, int &count) = 0;
    /* 23 */ virtual const char *nextResult() = 0;
    /* 24 */ virtual bool makeDirectory(const char *parent, const char *name) = 0;
    /* 25 */ virtual const char *commandText() = 0;
    /* 26 */ virtual const char *messageText() = 0;
    /* 27 */ virtual void reset() = 0;
    /* 28 */ virtual bool finish() = 0;
    /* 29 */ virtual ~SourceCodeControlSystemProviderInterface() = default;
};

// The two exports of every plug-in.
extern "C" {
using AllocateSourceCodeControlSystemInterfaceFunction = SourceCodeControlSystemProviderInterface *(*)();
using ReleaseSourceCodeControlSystemInterfaceFunction = void (*)(SourceCodeControlSystemProviderInterface *);
}

// Defines both exports for a provider class with a default constructor.
#define SCC_PROVIDER_EXPORTS(ProviderClass)                                                                \
    extern "C" __attribute__((visibility("default"))) SourceCodeControlSystemProviderInterface *           \
    AllocateSourceCodeControlSystemInterface()                                                             \
    {                                                                                                      \
        try {                                                                                              \
            return new ProviderClass;                                                                      \
        } catch (...) {                                                                                    \
            return nullptr;                                                                                \
        }                                                                                                  \
    }                                                                                                      \
    extern "C" __attribute__((visibility("default"))) void ReleaseSourceCodeControlSystemInterface(        \
        SourceCodeControlSystemProviderInterface *provider)                                                \
    {                                                                                                      \
        delete provider;                                                                                   \
    }
