#!/usr/bin/env python3
"""Stack a program needs, built here and by clang-14: the deepest call chain from main over a
set of random programs (csmith, generated and fitted to the dialect as tools/csmith-check does).

    stack_depth.py [--seed 7000] [--count 80] [--build build] [--worst 10] [--keep DIR] [--timeout 30]

Ours: each program compiled with mccomp, plain and with -O; every function's depth is read off
its listing (mclist -v): the bytes its pushes and SP adjustments hold at each point, followed
along its jumps, a call adding the return address and the callee's depth (a branch to a
function adds the callee's depth alone). Clang's: -Os with
-fstack-usage, over clang's own call graph (the calls and branches its object's disassembly
relocates to a function, llvm-objdump -dr): a function's frame is its .su figure (its saved
registers, locals and the argument area of its calls, which clang reserves at entry), a call
adding the return address and the callee's depth to that frame. A function clang took in
line has no frame of its own and no call. Routines of the run-time count only their call on
both sides. Programs either compiler rejects are left out, and so are those whose clang build
does not come back from main on mspdebug's simulator within the time-out (built and run as
tools/csmith-check runs them): clang folds such a program's endless loop into a frame of nothing.

Prints each program's figures with the worst ones first, then the totals and the ratio. The
figures are counts of bytes: they do not depend on the machine's load."""

import argparse
import concurrent.futures
import importlib.machinery
import importlib.util
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def load_csmith_check():
    loader = importlib.machinery.SourceFileLoader("csmith_check", str(ROOT / "tools/csmith-check"))
    spec = importlib.util.spec_from_loader("csmith_check", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


CC = load_csmith_check()

LABEL = re.compile(r"^ {24}(\S+)\s*$")
INSN = re.compile(r"^ {32}(\S+)\s*(.*)$")
SECTION = re.compile(r"^\S.* SECTION (\S+)")
JUMPS = {"JMP", "JZ", "JNZ", "JEQ", "JNE", "JC", "JNC", "JHS", "JLO", "JN", "JGE", "JL"}


def immediate(text):
    text = text.strip()
    if not text.startswith("#"):
        return None
    try:
        return int(text[1:], 0)
    except ValueError:
        return None


def operands(text):
    """The operands of an instruction, split at the top-level comma."""
    parts, depth, current = [], 0, ""
    for ch in text:
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += ch
    if current.strip():
        parts.append(current.strip())
    return parts


def listing_functions(text):
    """For each function of a listing's code: its own deepest stack (bytes below the return
    address) and its calls as (depth at the call, callee)."""
    functions = {}
    name = None
    in_code = False
    depth = 0
    recorded = {}
    resume = 0
    body = []
    for line in text.splitlines():
        section = SECTION.match(line)
        if section:
            in_code = line.startswith("CODE ")
            name = None
            continue
        if not in_code:
            continue
        label = LABEL.match(line)
        if label:
            word = label.group(1)
            if word.startswith("_"):
                name = word
                functions[name] = {"deepest": 0, "calls": []}
                depth, recorded, resume, body = 0, {}, 0, []
                continue
            if name is None:
                continue
            if word in recorded:
                depth = recorded[word] if depth is None else max(depth, recorded[word])
            elif depth is None:
                depth = resume
            continue
        insn = INSN.match(line)
        if not insn or name is None or insn.group(1).startswith("."):
            continue
        mnemonic = insn.group(1).upper()
        base = mnemonic.split(".")[0]
        args = operands(insn.group(2))
        body.append(mnemonic)
        function = functions[name]
        if depth is None:
            depth = resume
        wide = 4 if mnemonic.endswith(".A") else 2
        if base == "PUSH":
            depth += wide
        elif base == "PUSHM":
            depth += wide * (immediate(args[0]) or 1)
        elif base == "POP":
            if args and args[0].upper() == "PC":
                depth = None
                continue
            depth -= wide
        elif base == "POPM":
            depth -= wide * (immediate(args[0]) or 1)
        elif base in ("SUB", "SUBA") and len(args) == 2 and args[1].upper() == "SP" and immediate(args[0]) is not None:
            depth += immediate(args[0])
        elif base in ("ADD", "ADDA") and len(args) == 2 and args[1].upper() == "SP" and immediate(args[0]) is not None:
            depth -= immediate(args[0])
        elif base in ("CALL", "CALLA"):
            target = args[0][1:] if args and args[0].startswith("#") else None
            function["calls"].append((depth + (4 if base == "CALLA" else 2), target))
        elif base in ("RET", "RETA", "RETI"):
            depth = None
            continue
        elif base in ("BR", "BRA") or (base in ("MOV", "MOVA") and len(args) == 2 and args[1].upper() == "PC"):
            target = args[0][1:] if args and args[0].startswith("#") else None
            if target and target.startswith("_"):
                # A branch to a function: the callee's stack goes on from this depth, below
                # the return address the function came with.
                function["calls"].append((depth, target))
            elif target:
                recorded[target] = max(recorded.get(target, 0), depth)
            else:
                resume = depth
            depth = None
            continue
        elif base in JUMPS and args:
            recorded[args[0]] = max(recorded.get(args[0], 0), depth)
            if base == "JMP":
                resume = depth
                depth = None
                continue
        function["deepest"] = max(function["deepest"], depth)
    return functions


CLANG_FUNCTION = re.compile(r"^[0-9a-f]+ <(\S+)>:$")
CLANG_INSN = re.compile(r"^\s+[0-9a-f]+:\s+(?:[0-9a-f]{2} )+\s*(\S+)\s*(.*)$")
CLANG_RELOCATION = re.compile(r"^\s+[0-9a-f]+:\s+R_MSP430_\w+\s+(\S+)$")
CLANG_SYMBOL = re.compile(r"^([0-9a-f]+) [lg]\s+F (\S+)\s+[0-9a-f]+ (\S+)$")


def clang_functions(disassembly, symbols, frames):
    """Clang's functions from its object: each one's frame (the .su figure) and its calls as
    (depth at the call, callee), the callee named by the call's relocation (a static function
    is relocated as .text plus its offset). A branch to a function leaves the frame first."""
    at = {}
    for line in symbols.splitlines():
        found = CLANG_SYMBOL.match(line)
        if found:
            at["%s+0x%x" % (found.group(2), int(found.group(1), 16))] = found.group(3)
            if int(found.group(1), 16) == 0:
                at[found.group(2)] = found.group(3)
    functions = {}
    name, pending = None, None
    for line in disassembly.splitlines():
        found = CLANG_FUNCTION.match(line)
        if found:
            name = "_" + found.group(1)
            functions[name] = {"calls": []}
            pending = None
            continue
        if name is None:
            continue
        relocation = CLANG_RELOCATION.match(line)
        if relocation and pending is not None:
            target = relocation.group(1)
            callee = "_" + at.get(target, target)
            functions[name]["calls"].append((pending, callee))
            pending = None
            continue
        insn = CLANG_INSN.match(line)
        if not insn:
            continue
        if pending is not None:
            functions[name]["calls"].append((pending, None))  # through a register: the call alone
            pending = None
        mnemonic = insn.group(1).lower()
        if mnemonic in ("call", "calla"):
            pending = frames.get(name, 0) + (4 if mnemonic == "calla" else 2)
        elif mnemonic in ("br", "bra") and insn.group(2).startswith("#"):
            pending = 0
    if name is not None and pending is not None:
        functions[name]["calls"].append((pending, None))
    return functions


def chain(functions, own, name, seen=()):
    """The deepest stack from a function's entry: its own deepest point or a call's depth and
    the callee's chain, whichever is more. A call back into the chain counts once."""
    function = functions.get(name)
    if function is None or name in seen:
        return 0
    deepest = own(name)
    for at, callee in function["calls"]:
        deepest = max(deepest, at + chain(functions, own, callee, seen + (name,)) if callee else at)
    return deepest


class Measure:
    def __init__(self, options):
        self.options = options
        self.tools = CC.Tools(options.build)
        self.objdump = CC.which("llvm-objdump-14", "llvm-objdump")
        self.headers = options.work / "headers"
        CC.prepare_headers(self.headers)
        self.include = ["-I" + str(CC.PRELUDE), "-I" + str(self.headers)]
        self.check = CC.Check(options, self.tools, self.headers)
        self.check.clang_support(options.work / "clang-support")

    def program(self, seed):
        directory = self.options.work / ("s%d" % seed)
        shutil.rmtree(directory, ignore_errors=True)
        directory.mkdir(parents=True)
        source = directory / "prog.c"
        status, _, _ = CC.run([self.tools.csmith, "--seed", str(seed), *CC.CSMITH_OPTIONS, "-o", str(source)],
                              cwd=directory, timeout=120)
        if status != 0:
            return seed, None
        source.write_text(CC.narrow_bitfields(source.read_text()))
        if not CC.cast_distinct_pointer_comparisons(source, self.tools, self.include):
            return seed, None
        status, _, _ = CC.run([self.tools.clang, "--target=msp430", "-UMSP430", "-nostdinc", *self.include,
                               "-funsigned-char", "-fwrapv", "-ffreestanding", "-Wno-everything", "-Os",
                               "-fstack-usage", "-c", str(source), "-o", str(directory / "clang.o")],
                              cwd=directory, timeout=120)
        if status != 0:
            return seed, None
        image, _ = self.check.clang_build(source, directory, "-Os")
        if image is None or self.check.clang_run(image)[0] != "ok":
            return seed, None
        clang = {}
        for line in (directory / "clang.su").read_text().splitlines():
            fields = line.split("\t")
            if len(fields) >= 2:
                clang["_" + fields[0].rsplit(":", 1)[-1]] = int(fields[1])
        figures = {}
        objdump = self.objdump
        status, disassembly, _ = CC.run([objdump, "-dr", str(directory / "clang.o")], cwd=directory)
        status2, symbols, _ = CC.run([objdump, "-t", str(directory / "clang.o")], cwd=directory)
        if status != 0 or status2 != 0:
            return seed, None
        graph = clang_functions(disassembly, symbols, clang)
        if "_main" not in graph:
            return seed, None
        figures["clang"] = chain(graph, lambda n: clang.get(n, 0), "_main")
        for mode, flags in (("plain", []), ("opt", ["-O"])):
            target = directory / (mode + ".kxo")
            status, _, _ = CC.run([str(self.tools.bin / "mccomp"), *self.include, *flags, str(source), "-o",
                                   str(target)], cwd=directory, timeout=300)
            if status != 0:
                return seed, None
            status, listing, _ = CC.run([str(self.tools.bin / "mclist"), "-v", str(target)], cwd=directory)
            if status != 0:
                return seed, None
            (directory / (mode + ".lst")).write_text(listing)
            functions = listing_functions(listing)
            if "_main" not in functions:
                return seed, None
            figures[mode] = chain(functions, lambda n: functions[n]["deepest"], "_main")
        if not self.options.keep:
            shutil.rmtree(directory, ignore_errors=True)
        return seed, figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seed", type=int, default=7000, help="the first csmith seed (7000)")
    parser.add_argument("--count", type=int, default=80, help="how many programs (80)")
    parser.add_argument("--build", type=Path, default=ROOT / "build", help="the built tree (build/)")
    parser.add_argument("--worst", type=int, default=10, help="programs listed, worst ratio first (10)")
    parser.add_argument("-j", "--jobs", type=int, default=4, help="programs measured at once (4)")
    parser.add_argument("--keep", type=Path, default=None,
                        help="keep each program, its objects and listings under this directory")
    parser.add_argument("--timeout", type=float, default=30,
                        help="seconds clang's build may run on the simulator (30)")
    options = parser.parse_args()
    options.build = options.build.resolve()
    scratch = None
    if options.keep:
        options.work = options.keep.resolve()
        options.work.mkdir(parents=True, exist_ok=True)
    else:
        scratch = tempfile.TemporaryDirectory()
        options.work = Path(scratch.name)
    tools = CC.Tools(options.build)
    for needed, path in (("csmith", tools.csmith), ("clang-14", tools.clang),
                         ("llvm-objdump", CC.which("llvm-objdump-14", "llvm-objdump"))):
        if not path:
            raise SystemExit("stack_depth: missing " + needed)

    measure = Measure(options)
    seeds = range(options.seed, options.seed + options.count)
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        results = [r for r in pool.map(measure.program, seeds) if r[1]]
    totals = {mode: sum(f[mode] for _, f in results) for mode in ("plain", "opt", "clang")}
    print("%-6s %8s %8s %8s %7s" % ("seed", "plain", "-O", "clang", "ratio"))
    ranked = sorted(results, key=lambda r: (-(r[1]["plain"] / max(r[1]["clang"], 1)), r[0]))
    for seed, f in ranked[:options.worst]:
        print("%-6d %8d %8d %8d %6.1fx" % (seed, f["plain"], f["opt"], f["clang"], f["plain"] / max(f["clang"], 1)))
    print("%d programs from seed %d (of %d): plain %d, -O %d, clang -Os %d bytes; %.2fx and %.2fx clang's"
          % (len(results), options.seed, options.count, totals["plain"], totals["opt"], totals["clang"],
             totals["plain"] / max(totals["clang"], 1), totals["opt"] / max(totals["clang"], 1)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
