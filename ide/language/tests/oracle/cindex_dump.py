#!/usr/bin/python3
# Lists, with libclang's Python binding, what the language service reports for a C file:
# diagnostics, declarations (both walks), references of each declared name, inclusions before
# the first function body and skipped ranges. Columns are characters, as the service gives them.
# usage: cindex_dump.py LIBCLANG FILE
import ctypes
import os
import sys

import clang.cindex as ci

FUNCTION_LIKE = {8, 21, 24, 25, 26, 30}
LISTED = {4, 8, 9, 20, 21, 24, 25, 26, 30}


class CXString(ctypes.Structure):
    _fields_ = [('data', ctypes.c_void_p), ('flags', ctypes.c_uint)]


raw = None  # a second handle on libclang, with the prototypes the binding does not declare


def load_raw(path):
    global raw
    raw = ctypes.CDLL(path)
    raw.clang_getSpellingLocation.argtypes = [ci.SourceLocation, ctypes.POINTER(ctypes.c_void_p),
                                              ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
                                              ctypes.POINTER(ctypes.c_uint)]
    raw.clang_getFileName.argtypes = [ctypes.c_void_p]
    raw.clang_getFileName.restype = CXString
    raw.clang_getCString.argtypes = [CXString]
    raw.clang_getCString.restype = ctypes.c_char_p
    raw.clang_disposeString.argtypes = [CXString]


def spelling(location):
    # The service reports where a name is spelled, also inside a macro's arguments.
    f = ctypes.c_void_p()
    line = ctypes.c_uint()
    col = ctypes.c_uint()
    offset = ctypes.c_uint()
    raw.clang_getSpellingLocation(location, ctypes.byref(f), ctypes.byref(line), ctypes.byref(col),
                                  ctypes.byref(offset))
    name = ''
    if f.value:
        s = raw.clang_getFileName(f)
        name = raw.clang_getCString(s).decode('utf-8')
        raw.clang_disposeString(s)
    return name, line.value, col.value, offset.value


def column(name, line_number, byte_column):
    if not name:
        return byte_column
    with open(name, 'rb') as f:
        lines = f.read().split(b'\n')
    line = lines[line_number - 1] if line_number - 1 < len(lines) else b''
    return len(line[:byte_column - 1].decode('utf-8', 'replace').encode('utf-16-le')) // 2 + 1


def where(location):
    name, line, col, _ = spelling(location)
    return '%s:%d:%d' % (name, line, column(name, line, col))


def walk(cursor, visit):
    # visit answers 0 (stop everything), 1 (next sibling) or 2 (enter the children)
    for child in cursor.get_children():
        answer = visit(child)
        if answer == 0:
            return False
        if answer == 2 and not walk(child, visit):
            return False
    return True


def main():
    ci.Config.set_library_file(sys.argv[1])
    load_raw(sys.argv[1])
    index = ci.Index.create()
    path = sys.argv[2]
    tu = index.parse(None, [path], options=9)
    for d in tu.diagnostics:
        print('diagnostic %s [%d] %s' % (where(d.location), d.severity, d.spelling))

    declarations = []

    def all_declarations(c):
        k = c.kind.value
        if k in LISTED:
            declarations.append(c)
            return 2 if k == 4 else 1
        return 2
    walk(tu.cursor, all_declarations)
    for c in declarations:
        print('declaration %d %s %s %s def=%d' % (c.kind.value, c.displayname, c.get_usr(), where(c.location),
                                                  1 if c.is_definition() else 0))

    definitions = []

    def definitions_only(c):
        k = c.kind.value
        if k in FUNCTION_LIKE:
            if c.is_definition():
                definitions.append(c)
            return 1
        return 0 if k == 202 else 2
    walk(tu.cursor, definitions_only)
    for c in definitions:
        print('definition %s %s' % (c.displayname, where(c.location)))

    here = os.path.dirname(path) + '/'
    own = {c.get_usr() for c in declarations
           if c.get_usr() and c.location.file and c.location.file.name.startswith(here)}
    for usr in sorted(own):
        found = []

        def references(c):
            k = c.kind.value
            if (1 <= k <= 50 or (100 <= k <= 147 and k != 103) or k in (501, 502)):
                entity = c if k == 501 else c.referenced
                if entity is not None and entity.get_usr() == usr:
                    found.append(where(c.location))
            return 2
        walk(tu.cursor, references)
        print('references %s %s' % (usr, ' '.join(found)))

    inclusions = []
    body = []

    def inclusion(c):
        k = c.kind.value
        if k == 503:
            inclusions.append(c.location)
            return 1
        if k == 202:
            body.append(c.location)
            return 0
        return 2
    walk(tu.cursor, inclusion)
    for location in inclusions:
        if body:
            name, _, _, offset = spelling(location)
            body_name, _, _, body_offset = spelling(body[0])
            if name == body_name and offset > body_offset:
                continue
        print('inclusion %s' % where(location))

    class SourceRangeList(ctypes.Structure):
        _fields_ = [('count', ctypes.c_uint), ('ranges', ctypes.POINTER(ci.SourceRange))]
    lib = ci.conf.lib
    lib.clang_getSkippedRanges.argtypes = [ci.TranslationUnit, ci.File]
    lib.clang_getSkippedRanges.restype = ctypes.POINTER(SourceRangeList)
    lib.clang_disposeSourceRangeList.argtypes = [ctypes.POINTER(SourceRangeList)]
    ranges = lib.clang_getSkippedRanges(tu, tu.get_file(path))
    if ranges:
        for i in range(ranges.contents.count):
            r = ranges.contents.ranges[i]
            print('skipped %d-%d' % (r.start.line, r.end.line))
        lib.clang_disposeSourceRangeList(ranges)


if __name__ == '__main__':
    main()
