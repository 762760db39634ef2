// The process-wide table that stores every name once, so the object model, the compiler and the
// debugger compare names by entry identity instead of by text. Entries are never freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

// hash and length side by side keep the entry at 24 bytes; a million names fill less memory.
struct InternedName {
    std::uint32_t hash;
    std::int32_t length;
    // length bytes (any values, NUL included) followed by a terminating zero.
    const char *text;
    // Unused: the table's slots hold everything a look-up reads before the text. Kept so an
    // entry stays 24 bytes, as the pools are laid out by it and some scopes write their
    // names in the order of their entries' addresses.
    std::uintptr_t reserved;
};

// Modes: 2 keeps the text as it is. Otherwise the low four bits 0 upper-case and 1 lower-case
// (ASCII letters; other values keep the case), and the next four bits 1 turn '\' into '/' and
// 2 '/' into '\'. Equal texts after conversion always give the same entry.
// Exactly length bytes are read: callers intern texts with embedded NUL bytes.
const InternedName *internNameN(const char *text, int length, int mode);
const InternedName *internName(const char *text, int mode);
const InternedName *internStdString(const std::string &text, int mode);
// The decimal text of value ("-" and the digits when negative), mode 2.
const InternedName *internDecimal(std::int32_t value);
// Makes room in the table for this many names in all, so that a program that knows how many
// it is about to intern (a link of many modules) does not grow the table on the way.
void reserveInternedNames(std::size_t count);

std::ostream &operator<<(std::ostream &out, const InternedName &name);

// Two words that tell texts of one length of up to sixteen bytes apart exactly (the first eight
// bytes and the last eight, overlapping; a text of up to eight in the first alone), read without
// passing the text's end, so a cache of recent names compares them instead of bytes. Of a
// longer text they are only a hash.
void nameTextWords(const char *text, std::uint32_t length, std::uint64_t *first, std::uint64_t *last);
