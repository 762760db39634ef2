#!/usr/bin/env python3
"""Checks that the command icons agree everywhere they are listed: the keys the IDE's
catalogue names (written out below, in the order of first use), the aliases of the resource
file, the PNG files and the key table of CommandIcons.cpp. Sizes come from each PNG header:
16 by 16, except "help" (14 by 14) and the large run controls (32 by 32)."""
import os
import re
import struct
import sys

EXPECTED = [
    "favourite", "swap-sides", "open-from-solution", "open-file", "open-solution",
    "solution-close", "save", "save-close", "save-all", "print", "print-preview", "page-setup",
    "exit", "read-only", "new-blank-file", "structure-view", "preview-view", "refresh",
    "find-in-files", "tag-red", "tag-yellow", "tag-green", "undo", "redo", "cut", "cut-append",
    "copy", "copy-append", "paste", "paste-all", "delete", "clipboard-clear", "rename",
    "insert-file", "suggestions", "tabify", "untabify", "uppercase", "lowercase", "switch-case",
    "indent", "outdent", "comment", "uncomment", "sort-ascending", "sort-descending",
    "visible-whitespace", "transpose-lines", "transpose-words", "align-left", "align-right",
    "align-center", "properties", "scroll-top", "scroll-middle", "scroll-bottom", "find",
    "find-symbol", "replace", "find-next", "find-previous", "find-selected", "find-mark-all",
    "go-to-line", "go-to-definition", "go-to-declaration", "find-references", "match-case",
    "match-word", "match-regexp", "function-next", "function-previous", "bold", "italic",
    "underline", "superscript", "subscript", "bullet-list", "numbered-list", "list-item",
    "horizontal-line", "macro-record", "macro-pause", "macro-stop", "macro-cancel", "macro-play",
    "full-screen", "toggle-docks", "web-browser", "new-file", "add-link", "existing-file",
    "new-project", "load-and-install", "new-folder", "reload", "build-solution", "build-project",
    "compile", "build-cancel", "build-and-debug", "build-and-run", "locate-next",
    "locate-previous", "dependencies", "configurations", "filter", "check-syntax", "compare-new",
    "compare-redo", "compare-next", "compare-previous", "compare-side-by-side",
    "compare-above-below", "compare-swap", "help", "faq", "keyboard", "sync-contents", "back",
    "back-disabled", "forward", "forward-disabled", "snap-point", "text-larger", "text-smaller",
    "bookmark", "bookmark-next", "bookmark-previous", "bookmark-clear", "bookmark-1", "bookmark-2",
    "bookmark-3", "bookmark-4", "bookmark-5", "bookmark-6", "bookmark-7", "bookmark-8",
    "bookmark-9", "script-run", "script-stop", "editor-next", "editor-previous", "close-window",
    "close-all-windows", "close-unedited-windows", "download", "step-into", "reset", "attach",
    "execute", "verify", "go",
    "go-large", "go-large-disabled", "go-large-active", "continue", "continue-large",
    "continue-large-disabled", "continue-large-active", "step-over", "restart", "break",
    "break-large", "break-large-disabled", "break-large-active", "stop", "stop-large",
    "stop-large-disabled", "stop-large-active", "step-out", "auto-step", "run-to-cursor",
    "next-statement", "frame-up", "frame-down", "set-next-statement", "watch-add", "quick-watch",
    "locate-memory", "set-zero", "set-one", "increment", "decrement", "negate", "invert",
    "radix-binary", "radix-octal", "radix-decimal", "radix-unsigned", "radix-hexadecimal",
    "radix-character", "pointer-string", "pointer-array", "pointer-value", "pointer-list",
    "breakpoint-delete", "breakpoint-delete-all", "breakpoints-disable", "breakpoints-enable",
    "breakpoint", "breakpoint-toggle-enable", "breakpoint-next", "breakpoint-previous",
    "breakpoint-group", "scc-configure", "scc-compare", "package-install", "package-remove",
    "package", "download-packages", "select-in-explorer", "scc-commit", "scc-update", "scc-revert",
    "scc-add", "scc-remove", "scc-resolved", "tool-disassembler", "tool-code-editor",
    "tool-binary-editor", "tool-web-browser", "file", "web-page", "solution", "c-source",
    "cpp-source", "header", "assembly", "include",
]

LARGE = {f"{name}-large{form}" for name in ("go", "continue", "break", "stop")
         for form in ("", "-disabled", "-active")}


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def main():
    here = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = []
    if len(EXPECTED) != 230 or len(set(EXPECTED)) != 230:
        faults.append("the expected list must hold 230 distinct keys")

    with open(os.path.join(here, "commandicons.qrc"), encoding="utf-8") as f:
        qrc = f.read()
    aliases = re.findall(r'<file alias="([^"]+)">png/([^<]+)\.png</file>', qrc)
    for alias, file in aliases:
        if alias != file:
            faults.append(f"resource alias {alias} names png/{file}.png")
    qrc_keys = [a for a, _ in aliases]
    if qrc_keys != EXPECTED:
        faults.append("resource list differs: missing %s, extra %s%s" % (
            sorted(set(EXPECTED) - set(qrc_keys)), sorted(set(qrc_keys) - set(EXPECTED)),
            "" if set(qrc_keys) != set(EXPECTED) else ", or out of order"))

    pngs = sorted(n[:-4] for n in os.listdir(os.path.join(here, "png")) if n.endswith(".png"))
    if pngs != sorted(EXPECTED):
        faults.append("png/ differs: missing %s, extra %s" % (
            sorted(set(EXPECTED) - set(pngs)), sorted(set(pngs) - set(EXPECTED))))

    with open(os.path.join(here, "CommandIcons.cpp"), encoding="utf-8") as f:
        cpp = f.read()
    table = re.search(r"kKeys\[\] = \{(.*?)\};", cpp, re.S)
    cpp_keys = re.findall(r'"([^"]+)"', table.group(1)) if table else []
    if cpp_keys != EXPECTED:
        faults.append("key table of CommandIcons.cpp differs from the expected list")

    for key in EXPECTED:
        path = os.path.join(here, "png", key + ".png")
        if not os.path.exists(path):
            continue
        want = 14 if key == "help" else 32 if key in LARGE else 16
        if png_size(path) != (want, want):
            faults.append(f"{key}.png is %dx%d, not {want}x{want}" % png_size(path))

    for fault in faults:
        print(fault)
    print(f"{len(EXPECTED)} keys checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
