// BinaryFile: one in-memory file image shared by every script of a session, which post-build
// scripts load, patch (32-bit words, byte runs), checksum, resize and save.
#pragma once

#include "script/engine/ESClass.h"

#include <cstdint>
#include <vector>

class BinaryFileESClass : public ESClass {
public:
    enum Method { Load, Save, SaveRange, PeekUint32, PokeUint32, PeekBytes, PokeBytes, Crc32, Length, Resize, MethodCount };

    BinaryFileESClass();
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    // The valid bytes of the image.
    const uint8_t *data() const { return m_image.data(); }
    std::size_t length() const { return m_length; }

private:
    // The part of [offset, offset + count) inside the image, in 64 bits so no sum wraps;
    // false when offset lies outside the image or nothing of the range is left.
    bool clip(int64_t offset, int64_t count, int64_t &clipped) const;
    bool save(const QString &path, std::size_t offset, std::size_t count) const;

    std::vector<uint8_t> m_image; // may hold more than m_length bytes after shrinking
    std::size_t m_length = 0;
    bool m_hasImage = false;
};
