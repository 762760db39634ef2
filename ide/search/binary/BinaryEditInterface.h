// The bytes a binary editor edits, whatever holds them: a file read into memory, or a block of
// target memory handed over as an array. Addresses are unsigned byte offsets from 0; a
// read-only buffer is always of fixed size, and a fixed-size buffer never grows or shrinks.
#pragma once

#include "core/FilePath.h"

#include <QByteArray>

class BinaryEditInterface {
public:
    virtual ~BinaryEditInterface() = default;

    virtual quint32 size() const = 0;
    // The byte below the size; 0 and false at or beyond it.
    virtual bool read(quint32 address, quint8 &value) const = 0;
    quint8 byteAt(quint32 address) const
    {
        quint8 value = 0;
        return read(address, value) ? value : 0;
    }
    // Replaces one byte; refused when read-only or beyond the end.
    virtual bool write(quint32 address, quint8 value) = 0;
    // Inserts before the address; at or past the end the buffer first grows with zero bytes up
    // to it. Refused when the size is fixed.
    virtual bool insert(quint32 address, quint8 value) = 0;
    // Inserts the bytes in one step (a paste), as `insert` would one by one.
    virtual bool insertBytes(quint32 address, const QByteArray &bytes) = 0;
    // Removes one byte; with a fixed size it writes 0 there instead.
    virtual bool remove(quint32 address) = 0;
    // New bytes are 0. Refused when the size is fixed.
    virtual bool resize(quint32 count) = 0;

    virtual bool isReadOnly() const = 0;
    virtual bool toggleReadOnly() = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual bool isFixedSize() const = 0;
    // Stays true while the buffer is read-only; answers the stored state.
    virtual bool setFixedSize(bool fixed) = 0;

    virtual bool isModified() const = 0;
    virtual void clearModified() = 0;
    // The byte was written, inserted or grown since the buffer was read or last saved.
    virtual bool isChanged(quint32 address) const = 0;

    virtual FilePath fileName() const = 0;
    virtual void setFileName(const FilePath &path) = 0;
    // True only when every byte reached the file; the modified state is kept otherwise.
    virtual bool save() = 0;
    virtual bool saveAs(const FilePath &path) = 0;

    // The bytes become those of the array; the modes are kept.
    virtual void setData(const QByteArray &bytes) = 0;
    virtual const QByteArray &data() const = 0;

    virtual quint32 count(quint8 value) const = 0;
    // The first address at or after `from` holding the value, -1 when there is none.
    virtual qint64 find(quint8 value, quint32 from) const = 0;
};
