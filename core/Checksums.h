// CRC-32 and MD5 over byte buffers: the installation manifest, package contents and the
// scripting interfaces all check files with these, so every program must agree on them.
#pragma once

#include <QtGlobal>

#include <cstddef>

// CRC-32 with the BZIP2 parameters (polynomial 0x04C11DB7, most significant bit first,
// initial register and final value inverted). Passing the CRC of the bytes before `data`
// as `previous` continues that CRC, so large files can be checked piecewise.
quint32 crc32(const void *data, std::size_t length, quint32 previous = 0);

// The RFC 1321 digest of one buffer, as lower-case hexadecimal text.
class MD5Sum {
public:
    MD5Sum(const void *data, std::size_t length);
    MD5Sum(const MD5Sum &) = delete;
    MD5Sum &operator=(const MD5Sum &) = delete;
    virtual ~MD5Sum();

    // 32 lower-case hexadecimal digits and a terminating zero, owned by this object.
    const char *hexDigest() const;

private:
    char m_digest[33] = {};
};
