// Kinds of file and what opening one means: a FileType names the kind, the actions it offers
// and the ones opening performs, and forwards each action to the FileTypeHandler that the
// main window implements. Icons are named, not drawn: the IDE maps the names to images.
#pragma once

#include <QHash>
#include <QString>

class FileType;

// The actions of file types; a type's masks are made of these.
enum FileTypeAction : unsigned {
    ViewAction = 0x1,
    DisassembleAction = 0x2,
    EditAction = 0x4,
    OpenSolutionAction = 0x8,
    RunAction = 0x10,
    SixthAction = 0x20,
    SeventhAction = 0x40,
};

class FileTypeHandler {
public:
    virtual bool view(FileType *, const QString &, int) { return false; }
    virtual bool disassemble(FileType *, const QString &, int) { return false; }
    virtual bool unflaggedAction(FileType *, const QString &, int) { return false; }
    virtual bool edit(FileType *, const QString &, int) { return false; }
    virtual bool openSolution(FileType *, const QString &, int) { return false; }
    virtual bool run(FileType *, const QString &, int) { return false; }
    virtual bool action6(FileType *, const QString &, int) { return false; }
    virtual bool action7(FileType *, const QString &, int) { return false; }
    virtual ~FileTypeHandler() = default;
};

class FileType {
public:
    // The handler is not owned. An empty icon name means the default file icon.
    FileType(const QString &name, bool binary, unsigned supportedActions, unsigned defaultActions, bool flag,
             FileTypeHandler *handler, const QString &iconName = QString());
    FileType(const FileType &) = delete;
    FileType &operator=(const FileType &) = delete;
    virtual ~FileType();

    // The first action of (default & supported) in the order disassemble, view, edit, open
    // as solution, run, sixth, seventh; false when there is none.
    virtual bool defaultAction(const QString &path, int option);
    virtual bool disassemble(const QString &path, int option);
    virtual bool unflaggedAction(const QString &path, int option);
    virtual bool view(const QString &path, int option);
    virtual bool edit(const QString &path, int option);
    virtual bool openSolution(const QString &path, int option);
    virtual bool run(const QString &path, int option);
    virtual bool action6(const QString &path, int option);
    virtual bool action7(const QString &path, int option);

    QString name() const { return m_name; }
    bool isBinary() const { return m_binary; }
    QString iconName() const { return m_iconName; }
    unsigned supportedActions() const { return m_supported; }
    unsigned defaultActions() const { return m_default; }
    bool flag() const { return m_flag; }
    FileTypeHandler *handler() const { return m_handler; }

    static const QString defaultIconName;

private:
    QString m_name;
    bool m_binary;
    QString m_iconName;
    unsigned m_supported;
    unsigned m_default;
    bool m_flag;
    FileTypeHandler *m_handler;
};

// The kind of solution files: opening one loads it as the solution.
class ProjectFileType : public FileType {
public:
    explicit ProjectFileType(FileTypeHandler *handler);
};

// The identity classes of the main window's registrations: each is a FileType with the
// values of its kind, and code elsewhere tells the kinds apart by class.
class CFileType : public FileType {
public:
    explicit CFileType(FileTypeHandler *handler);
};
class CppFileType : public FileType {
public:
    explicit CppFileType(FileTypeHandler *handler);
};
class HFileType : public FileType {
public:
    explicit HFileType(FileTypeHandler *handler);
};
class AsmFileType : public FileType {
public:
    explicit AsmFileType(FileTypeHandler *handler);
};
class IncFileType : public FileType {
public:
    explicit IncFileType(FileTypeHandler *handler);
};
class BinaryFileType : public FileType {
public:
    explicit BinaryFileType(FileTypeHandler *handler);
};
class PackageFileType : public FileType {
public:
    explicit PackageFileType(FileTypeHandler *handler);
};

// The main window's table from lower-case extensions, and for XML files from document type
// names, to its file types. The types are the main window's; the table does not own them.
class FileTypeRegistry {
public:
    explicit FileTypeRegistry(FileTypeHandler *handler = nullptr) : m_handler(handler) {}

    // Stores the type under the lower-case key, replacing an earlier entry.
    FileType *add(const QString &key, FileType *type);
    // An XML file whose document type has an entry takes that type; otherwise the entry of
    // the lower-case extension (the empty one for a file without); null when there is none.
    FileType *find(const QString &path) const;
    FileTypeHandler *handler() const { return m_handler; }

private:
    QHash<QString, FileType *> m_types;
    FileTypeHandler *m_handler;
};
