// Compile time per line of mccomp as a unit grows (10,000 to 200,000 lines), on generated
// firmware: many drivers, each with its register structure, state enumeration, callback
// and device typedefs and a handful of functions over them, as a product with many drivers
// puts into one unit. Beside clang's MSP430 compiler at -Os on the same sources, the two
// alternated, the median of the rounds (and the best), with each process's peak resident size.
//
// "bench_mccomp_large_unit [rounds] [lines...]": 5 rounds and 10,000, 30,000, 100,000 and
// 200,000 lines by default; mccomp is timed plain and with -O, beside the same clang runs, and
// with -O on the same unit with each driver's interrupt routine static ("-O once"): the unit
// above has no function called once, so only that row pays for the trials that weigh taking
// such functions into their callers. Pin it to one core to pair the two fairly:
// taskset -c 3 bench_mccomp_large_unit.
//
// Recorded on the shared 15-core machine under load (load average 30-35), pinned to one
// core, best of 2, microseconds per line and peak KB:
//                 typedef names found by walking the tables     by their type's own list
//   10,000 lines  mccomp 28.8 us  31,840 KB  clang 399 us  13.9x    17.7 us  27,172 KB  25.9x
//   30,000 lines  mccomp 62.9 us  68,488 KB  clang 348 us   5.5x    11.0 us  54,500 KB  49.0x
//  100,000 lines  mccomp ~1000 us 202,768 KB (one run)               13.1 us 152,144 KB  42.3x
//                 (clang at 100,000 lines: 553 us per line, 230,572 KB)
// The list alone made 100,000 lines 3.8 s; the rest came from longer symbol and type chains
// and the object writer's walk over the earlier sibling scopes of every function.
//
// With -O, once functions with loops were generated more than once to keep the smaller
// code (loop pointers or not, registers ranked by weighted or plain uses), each trial copied
// the unit's table of what every static function so far reads. 100,000 lines, pinned to one
// core, best of 3 (load average 47 for the first row, 14-18 for the second):
//                 plain                 -O                    clang -Os              speed plain / -O
//   copied        0.805 s  127,572 KB   1.063 s  175,556 KB   15.06 s  230,480 KB    18.7x / 14.2x
//   not copied    0.588 s  127,592 KB   0.837 s  175,172 KB   12.50 s  230,432 KB    21.3x / 14.9x
// The two builds alternated alone at 100,000 lines, pinned, five runs each, -O wall (user):
//   load 45:  before 0.82-0.97 s (0.69-0.79 s)  after 0.62-1.21 s (0.57-0.70 s)
//   load 11-14: before 1.11-1.69 s (0.88-1.27 s)  after 0.92-1.65 s (0.74-1.17 s)
// and plain the same before and after (no trials without -O).
//
// The passes over a function's locals (the values the loops' own locals hold followed only where
// splitting one may gain, every walk marking the trees it has been through in one table) before
// and after, the two builds alternated on one core, median of 5 (of 3 for -O once at 200,000),
// load 20-35, wall seconds and peak KB; the objects the same to the byte:
//   lines     plain                  -O                     -O once
//   10,000    0.200 -> 0.150  1.33x  0.280 -> 0.220  1.27x  0.630 -> 0.520  1.21x
//   30,000    0.630 -> 0.400  1.58x  0.750 -> 0.550  1.36x  1.680 -> 1.290  1.30x
//   100,000   1.720 -> 1.210  1.42x  2.260 -> 1.840  1.23x  5.690 -> 4.470  1.27x
//   200,000   3.940 -> 2.880  1.37x  4.940 -> 3.100  1.59x  8.150 -> 6.570  1.24x
// peaks unchanged (21, 40, 108, 203 MB plain; 35, 80, 240, 463 MB -O once). Against clang -Os,
// median of 3 at a quieter hour: plain 16.5x, 13.6x, 20.0x, 18.8x; -O 11.8x, 13.0x, 16.8x,
// 13.9x; -O once 5.7x, 6.5x, 7.3x, 5.6x (clang's peak 106, 134, 230, 369 MB; 351 MB on the
// -O once unit at 200,000 lines). The -O once row compiles the unit twice, and the second
// compile, with the functions called once taken in, costs 1.5-2x the first: each caller that
// takes its routine in is generated in 17 passes where the two apart take 3 and 4.
//
// Where those 17 passes come from, on drvNPoll with drvNInterrupt taken in: four trial ways
// (loop pointers without and with, each with registers ranked by plain and by weighted uses;
// 160, 160, 138 and 138 bytes) of four passes each, and one more that leaves a saved register
// unsaved. Each way starts again from the same state: a pass with four registers fewer for
// variables (kept back as the function calls), one with them, both ending with the stack 2
// bytes off (the body used a callee-saved register more than the frame was laid out to save),
// a dry pass that fits, and the pass that emits, from the same registers, used registers and
// frame as the dry one. No spill room is ever wanted. Nothing a way learns is carried into the
// next, as the next allocates otherwise (the second way holds other registers after its first
// pass). At 100,000 lines the first compile leaves 171 MB resident: the arenas' blocks go to a
// free list the trial takes them from again, and the trial wants more (at 30,000 lines the
// arenas reach 65 MB on the -O once unit, 48.5 MB with -O on its twin), the dry passes'
// instructions among it: allocated and dropped, they are reclaimed only with the unit.
// Letting a dry pass emit (the objects stay the same to the byte) and keeping its code when
// the next pass starts from the same registers, used registers and frame saves that pass, but
// the objects differ: the labels each pass numbers shift the names numbered after them, and
// even with those numbered alike the first interrupt routine of this unit comes out with its
// code the same but its fragments cut otherwise: a pass depends on more than its layout.
// Median of 3, pinned, load 35-40: plain 15.0x, 13.9x, 22.2x; -O 9.8x, 10.4x, 17.0x; -O once
// 5.8x, 5.7x, 7.4x clang -Os at 10,000, 30,000 and 100,000 lines; -O once peaks 35, 80,
// 240 MB against clang's 106, 130, 222 MB.
//
// Fewer passes and cheaper ones, the objects the same to the byte: a way a trial settles on
// again after trying another (no loop pointers, the plain ranking) is taken back as it ended;
// the weighted ranking is matched against the plain one pass by pass on the plain way's starts,
// and where every pass allocates alike the plain way's code stands (drvNInit: 14 passes to 8);
// the plan of unsaved registers finds the liveness again only after a renaming; the sets of
// nodes a walk has been through hand their tables on; a trial's start leaves the function's
// tables of blocks and lifetimes uncopied. Callgrind on 10,000 lines, millions of instructions:
// -O once 1,250 -> 1,054, -O 498 -> 413, plain 332 -> 302. The old and new builds and clang
// alternated on one core, median of 5 (3 at 200,000), load 11-16, wall seconds, peak MB, and
// the speed against clang -Os (its peak 104, 130, 225, 360 MB; 102, 127, 216, 342 MB on the
// -O once unit):
//   lines     plain                 -O                         -O once
//   10,000    0.093 -> 0.078  18.5x  0.112 -> 0.091 27 MB 16.0x  0.238 -> 0.215 31 MB  7.7x
//   30,000    0.218 -> 0.204  23.1x  0.314 -> 0.262 57 MB 18.0x  0.764 -> 0.675 72 MB  7.2x
//   100,000   0.761 -> 0.684  22.3x  1.099 -> 0.922 161 MB 16.5x 3.079 -> 2.275 216 MB 7.5x
//   200,000   1.853 -> 1.512  23.6x  2.391 -> 2.099 309 MB 17.0x 6.428 -> 5.398 413 MB 7.6x
// (before: -O once 6.9x, 6.4x, 5.6x, 6.4x at peaks of 33, 78, 234, 452 MB). The -O once unit
// is still compiled twice, the second time whole, and each poll loop with its routine taken in
// still takes 17 passes: its two rankings allocate otherwise (same size, other registers), and
// its loop pointers win.
//
// Where a -O once run's time goes, 30,000 lines, one run timed inside mccomp, pinned (load 2-6):
// the unit apart: reading 0.08-0.12 s, generating 0.32-0.33 s (init 0.082, put 0.045, write
// 0.046, routine 0.052, poll 0.082, notify 0.012), the object 0.04-0.05 s; the trial (the only
// one: it wins and leaves no caller worse): reading 0.08 s, generating 0.45-0.53 s, of which the
// poll loops with their routines 0.31 s and the functions it does not change 0.19 s (init 0.084,
// put 0.041, write 0.046, notify 0.014), the object 0.014 s. Replaying the unchanged functions'
// code would save those 0.19 s of about 1.1 s, keeping the first compile's trees the reading
// another 0.08 s; the poll loops taken in stay the largest part. At 10,000 lines 456 of the
// trial's 570 functions come out with the bytes, frame and calls they had apart, and number as
// many labels, but from 98 to several thousand numbers later (the taking in numbers its own
// first, then each poll loop more): code kept from the first compile would be renumbered. Writing the object once, after
// the trials (one fsync, not one per kept compile), was no faster here, median of 5 (3 at 200,000)
// alternated on one core, and holding the bytes through the trial cost 6 MB more at 200,000
// lines (419 MB against 413 MB): it was left out.
// A trial that comes out shallower but bigger than the unit apart waits for the unit's size
// without the optimiser; it used to be compiled again once that was known, and now waits with
// its object held. This unit never waits (its rows are unchanged, 6.7-8.6x clang -Os at load
// 11-24 for both builds); of 80 csmith programs, 20 wait at -O, and the 80 compiles took 9.50 s
// of processor time against 11.02 s before (median of 3, alternated, one core), the objects the
// same to the byte.
// Every function's type went onto the chain of its result type though no lookup returns it, so
// at 200,000 lines one chain held thousands and makeType took a quarter of reading the unit;
// those types stay out of the chains now, of which there are 16384. -O once, the old and new
// builds and clang alternated on one core, median of 3 (5 at 10,000 and 30,000), load 7-18,
// wall seconds, the objects the same to the byte:
//   10,000  0.204 -> 0.190 (7.6x -> 8.1x)   30,000  0.562 -> 0.562 (8.8x both)
//   100,000 1.977 -> 1.939 (9.5x -> 9.7x)   200,000 4.430 -> 4.146 (8.4x -> 9.0x)
// peaks unchanged (31, 72, 217, 415 MB; clang 103, 127, 216, 342 MB). Reading the unit is now
// about a tenth of each compile at 200,000 lines and the trial reads it again.
// The passes' own costs, the objects the same to the byte: mccomp one static program without
// QtCore, ICU and glib to load (a one-line file 13.2 -> 6.8 ms, 6 MB less resident); a trial's
// start copying neither the labels' markers (a table past the sizes the allocator keeps at hand)
// nor what the function's passes only read; redundant code, tail calls and the plan of unsaved
// registers keeping their tables from function to function (value numbers in an open table);
// short lists sorted in place; the generator's node fields looked up in line. Callgrind, millions
// of instructions: 10,000 lines plain 223 -> 204, -O 301 -> 260, -O once 771 -> 654; 200,000
// lines -O once 15,571 -> 13,250. The old and new builds and clang alternated on one core, median
// of 5 (3 at 100,000 and 200,000), load 10-15 with other builds on the disk and memory, wall
// seconds and the speed against clang -Os:
//   lines     plain                 -O                    -O once
//   10,000    0.078 -> 0.071  23.0x 0.093 -> 0.075  21.7x 0.211 -> 0.144  11.7x (9 rounds)
//   30,000    0.187 -> 0.158  29.7x 0.220 -> 0.187  25.0x 0.521 -> 0.449  10.5x
//   100,000   0.615 -> 0.525  29.1x 0.763 -> 0.578  26.5x 1.717 -> 1.514  11.3x
//   200,000   1.378 -> 1.121  28.7x 1.535 -> 1.224  26.3x 4.713 -> 4.237   9.5x (5 rounds)
// peaks 6 MB lower (15, 33, 100, 193 MB plain; 26, 67, 211, 409 MB -O once; clang 104, 131,
// 225, 360 MB and 103, 127, 217, 343 MB on the -O once unit). At 200,000 lines one build ran
// 3.7-4.1 s in four runs and clang 32-40 s: the unit's 400 MB share the memory with the other
// builds, and a tenth less work came out as 1-11 % less time there.
//
// With -O every body waited for the unit's end with its trees in the unit's arena, so the
// trial, which parses the unit again into the blocks the first compile gave back, peaked at its
// whole parse (150 MB at 200,000 lines) plus its generation. Now runs of bodies read one after
// another share an arena that goes once every body in it is generated, a function's table of
// labels has 16 chains instead of 256 (2 KB each, 27 MB a compile at 200,000 lines) and a dry
// pass makes no label markers (34 MB in the trial at 200,000 lines). -O once, main's build, this
// one and clang alternated on one core, median of 5 (3 at 200,000), load 10-15, wall seconds and
// peak MiB (KB / 1024), two runs; the objects the same to the byte:
//   10,000   0.176/0.194 -> 0.185/0.199 s   32.1 -> 25.9 MiB  (clang 1.61/1.70 s, 103 MiB)
//   30,000   0.630/0.746 -> 0.568/0.759 s   72.8 -> 52.8 MiB  (clang 5.62/6.52 s, 127 MiB)
//   100,000  2.073/2.544 -> 2.338/1.794 s  217.2 -> 148.9 MiB (clang 19.6/20.5 s, 217 MiB)
//   200,000  4.481/4.242 -> 4.678/3.948 s  415.8 -> 279.4 MiB (clang 42.0/42.5 s, 343 MiB)
// The times move with the load (9 rounds alone: 0.297 -> 0.297, 0.553 -> 0.575, 2.248 ->
// 2.089 s); callgrind at 30,000 lines 2,324.9 -> 2,300.1 M instructions. Plain and -O at 200,000
// lines peak at 164.7 and 197.0 MiB instead of 198.8 and 311.4. In the trial's generation at
// 200,000 lines the dry passes still make 32 MB of operands and the emitting passes 95 MB, of
// which the ways and passes a function does not keep are most: they go only with the unit.
//
// Instructions grow with the unit, not faster (cachegrind, -O once: 6,555 M at 100,000 lines,
// 13,136 M at 200,000, 2.004x; no function's share more than doubles but the lookup of names at
// file scope, whose 4096 chains held eight or nine entries each at 200,000 lines and which the
// lexer asks for every identifier: 25.7 M -> 59.5 M instructions and 1.5 M more cache misses).
// Those chains now double as they fill, the objects the same to the byte; the locals' offset
// addresses the frame layout walks per function are none in this unit. The old and new builds
// alternated on one core, median of 5 (9 at 10,000, 7 at 30,000), load 9-12, -O once wall s:
//   10,000 0.14 -> 0.14   30,000 0.44 -> 0.53 (best 0.39 -> 0.40)   100,000 1.96 -> 1.48
//   (best 1.42 -> 1.39)   200,000 3.78 -> 3.46 (best 3.46 -> 3.27), peak 2 MB more at 200,000.
// Beside clang -Os, median (best) of 3, each size on its own core at once: 100,000 lines
// 1.783 s, 11.4x (12.9x); 200,000 lines 4.833 s, 9.6x (12.3x); the spread of a run at 200,000
// lines (3.4-4.8 s, clang 35-46 s) is the machine's, not the unit's.
// Redundant code was a tenth of the instructions at every size (-O once, callgrind at 30,000
// lines: 249 of 1,952 M), the plan of unsaved registers 55 M: both run after every pass that
// emits, and the trial compiles the functions it leaves as they were again, as the unit's
// drivers are written alike. Their outcomes are now kept by everything they read of the code
// and the unit (labels as places, symbols in their order with what the passes ask of them) and
// given again to code read alike (at 30,000 lines 13 of 6,192 functions' code ran the pass);
// the liveness sweeps again only while a label a later jump read changed, and a register's
// partner is chosen from tables gathered once. The objects the same to the byte. Callgrind,
// -O once: 10,000 lines 646 -> 569 M, 30,000 1,952 -> 1,716 M, 200,000 13,082 -> 11,497 M.
// Main's build and this one alternated on one core, median of 7 (9 at 10,000, 5 at 100,000),
// wall seconds, -O once: 10,000 0.13 -> 0.11, 30,000 0.44 -> 0.39, 100,000 1.53 -> 1.33,
// 200,000 2.89 -> 2.56 (peaks unchanged: 18, 46, 146, 282 MB). This benchmark at the same
// time on another core (this build and clang alternated), median of 5, load 13-14: 30,000
// lines 0.416 s against clang's 4.45 s, 10.7x (best 13.6x); 200,000 lines 2.614 s against
// 32.88 s, 12.6x (best 12.9x), 282 MB against clang's 351 MB; main's medians against the same
// clang runs: 10.1x and 11.4x.
// After that the rest was spread thin (perf at 200,000 lines, -O once: no function above 5 %):
// malloc and free 7.3 % of the instructions (about 29 calls a line, each alive for a function
// or less), the kernel clearing fresh pages 4-10 % of the time (the peak, touched once), the
// 0xFE fill of arena blocks handed from the unit's trees to its object 240 MB of writes, and the
// object synced and renamed before the trial that replaces it. Now mccomp takes requests of up
// to 512 bytes from lists by size (its own allocation functions), the fill is left to the
// unoptimised and sanitizer builds, a tree's clearing is in line and only the run's last object
// is synced and named: callgrind 13,081 -> 12,149 M instructions at 200,000 lines, the objects
// the same to the byte. Main's build, this one and clang -Os alternated, clang on core 3 beside
// the two on core 2, median (best) of 7 rounds at 10,000 and 30,000 lines, 5 above, load 12-20,
// wall seconds and the speed against clang on the -O once unit, peak MiB:
//   lines     -O once                                  -O              plain
//   10,000    0.145 -> 0.116 s  10.2x -> 12.7x  17.8    0.062 -> 0.052  0.055 -> 0.053
//   30,000    0.406 -> 0.360 s  11.4x -> 12.9x  44.8    0.174 -> 0.153  0.150 -> 0.144
//   100,000   1.373 -> 1.243 s  11.5x -> 12.8x  141.6   0.609 -> 0.520  0.483 -> 0.506 (best 0.464 -> 0.430)
//   200,000   3.048 -> 2.682 s  10.6x -> 12.0x  274.8   1.096 -> 0.966  0.950 -> 0.896
// (best 11.7 -> 12.9x, 11.7 -> 12.5x, 11.7 -> 12.9x, 12.0 -> 12.5x; clang 1.48, 4.63, 15.85,
// 32.16 s at 103, 127, 217, 343 MiB; the peaks the same as before to 0.6 MiB at every size).
#include "BenchProcess.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char *const prelude =
    "typedef unsigned char uint8;\n"
    "typedef unsigned int uint16;\n"
    "typedef unsigned long uint32;\n"
    "typedef struct Buffer { uint8 *data; uint16 length; } Buffer;\n";

// One driver: four typedefs, a structure, a table and five functions (about 80 lines).
// "@" stands for the driver's number.
const char *const driver =
    "typedef struct Drv@Regs {\n"
    "    volatile uint16 ctl;\n"
    "    volatile uint16 status;\n"
    "    volatile uint8 data[8];\n"
    "    uint32 count;\n"
    "} Drv@Regs;\n"
    "typedef enum { Drv@Idle, Drv@Busy, Drv@Done } Drv@State;\n"
    "typedef void (*Drv@Callback)(Drv@Regs *regs, int code);\n"
    "typedef struct {\n"
    "    Drv@Regs *regs;\n"
    "    Drv@State state;\n"
    "    Drv@Callback done;\n"
    "    uint8 ring[16];\n"
    "    int head, tail;\n"
    "    Buffer pending;\n"
    "} Drv@Device;\n"
    "static Drv@Device drv@Devices[2];\n"
    "\n"
    "static void drv@Notify(Drv@Regs *regs, int code)\n"
    "{\n"
    "    regs->ctl |= (uint16)code;\n"
    "}\n"
    "\n"
    "int drv@Init(Drv@Device *dev, Drv@Regs *regs)\n"
    "{\n"
    "    int i;\n"
    "    dev->regs = regs;\n"
    "    dev->state = Drv@Idle;\n"
    "    dev->done = drv@Notify;\n"
    "    for (i = 0; i < 16; i++)\n"
    "        dev->ring[i] = 0;\n"
    "    dev->head = dev->tail = 0;\n"
    "    dev->pending.data = 0;\n"
    "    dev->pending.length = 0;\n"
    "    regs->ctl = 0x10;\n"
    "    return 0;\n"
    "}\n"
    "\n"
    "int drv@Put(Drv@Device *dev, uint8 c)\n"
    "{\n"
    "    int next = (dev->head + 1) & 15;\n"
    "    if (next == dev->tail)\n"
    "        return -1;\n"
    "    dev->ring[dev->head] = c;\n"
    "    dev->head = next;\n"
    "    if (dev->state == Drv@Idle) {\n"
    "        dev->state = Drv@Busy;\n"
    "        dev->regs->data[0] = c;\n"
    "    }\n"
    "    return 0;\n"
    "}\n"
    "\n"
    "int drv@Write(Drv@Device *dev, const Buffer *b)\n"
    "{\n"
    "    uint16 i;\n"
    "    for (i = 0; i < b->length; i++)\n"
    "        if (drv@Put(dev, b->data[i]) < 0)\n"
    "            break;\n"
    "    return (int)i;\n"
    "}\n"
    "\n"
    "void drv@Interrupt(Drv@Device *dev)\n"
    "{\n"
    "    uint16 status = dev->regs->status;\n"
    "    if (status & 1) {\n"
    "        dev->tail = (dev->tail + 1) & 15;\n"
    "        if (dev->tail == dev->head) {\n"
    "            dev->state = Drv@Done;\n"
    "            dev->done(dev->regs, 1);\n"
    "        } else {\n"
    "            dev->regs->data[0] = dev->ring[dev->tail];\n"
    "        }\n"
    "    }\n"
    "    dev->regs->count += status;\n"
    "}\n"
    "\n"
    "uint32 drv@Poll(void)\n"
    "{\n"
    "    uint32 total = 0;\n"
    "    int i;\n"
    "    for (i = 0; i < 2; i++) {\n"
    "        drv@Interrupt(&drv@Devices[i]);\n"
    "        total += drv@Devices[i].regs->count;\n"
    "    }\n"
    "    return total;\n"
    "}\n"
    "\n";

int countLines(const std::string &text)
{
    return int(std::count(text.begin(), text.end(), '\n'));
}

// With `calledOnce`, each driver's interrupt routine is static: only its poll loop calls it,
// once, so -O weighs taking it into that loop (the trials of the functions called once).
std::string unitOf(int lines, bool calledOnce)
{
    std::string unit = prelude;
    std::string form = driver;
    if (calledOnce) {
        const std::string routine = "\nvoid drv@Interrupt(";
        form.replace(form.find(routine), routine.size(), "\nstatic void drv@Interrupt(");
    }
    const int perDriver = countLines(form);
    for (int d = 0; countLines(unit) + perDriver <= lines || d == 0; ++d) {
        const std::string number = std::to_string(d);
        for (char c : form) {
            if (c == '@')
                unit += number;
            else
                unit += c;
        }
    }
    return unit;
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10000, 30000, 100000, 200000};
    const std::string clang = QStandardPaths::findExecutable(QStringLiteral("clang-14")).toStdString();
    QTemporaryDir dir;
    std::printf("median (and best) of %d alternated runs, whole processes; largest peak resident size of one "
                "process\n\n",
                rounds);
    std::printf("%7s  %-7s %9s %8s %8s %9s  %9s %8s %9s  %7s %7s\n", "lines", "mccomp", "s", "best s", "us/line",
                "peak KB", "clang s", "best s", "peak KB", "speed", "best");
    for (int wanted : sizes) {
        const std::string unit = unitOf(wanted, false);
        const int lines = countLines(unit);
        const std::string file = dir.filePath(QStringLiteral("unit%1.c").arg(lines)).toStdString();
        std::ofstream(file) << unit;
        const std::string once = dir.filePath(QStringLiteral("once%1.c").arg(lines)).toStdString();
        std::ofstream(once) << unitOf(wanted, true);
        // Each of mccomp's ways (plain, then the optimiser, then the optimiser on the unit with
        // functions called once) beside clang's runs on the same source.
        std::vector<ProcessTiming> plain, optimised, optimisedOnce, theirs, theirsOnce;
        for (int r = 0; r < rounds; ++r) {
            plain.push_back(timedProcess(suiteProgramPath("mccomp"), {file, "-o", file + ".kxo"}));
            optimised.push_back(timedProcess(suiteProgramPath("mccomp"), {"-O", file, "-o", file + ".kxo"}));
            optimisedOnce.push_back(timedProcess(suiteProgramPath("mccomp"), {"-O", once, "-o", once + ".kxo"}));
            if (!clang.empty()) {
                theirs.push_back(timedProcess(clang, {"--target=msp430", "-Os", "-w", "-c", file, "-o", file + ".o"}));
                theirsOnce.push_back(timedProcess(clang, {"--target=msp430", "-Os", "-w", "-c", once, "-o", once + ".o"}));
            }
        }
        struct Way {
            const char *name;
            const std::vector<ProcessTiming> *ours, *clangs;
        };
        for (const Way &way : {Way{"plain", &plain, &theirs}, Way{"-O", &optimised, &theirs},
                               Way{"-O once", &optimisedOnce, &theirsOnce}}) {
            const ProcessTiming o = medianOf(*way.ours);
            const ProcessTiming ob = bestOf(*way.ours);
            std::printf("%7d  %-7s %9.3f %8.3f %8.2f %9ld", lines, way.name, o.seconds, ob.seconds,
                        o.seconds * 1e6 / lines, o.peakKb);
            if (!o.ok)
                std::printf(" (mccomp FAILED)");
            if (!way.clangs->empty()) {
                const ProcessTiming t = medianOf(*way.clangs);
                const ProcessTiming tb = bestOf(*way.clangs);
                std::printf("  %9.3f %8.3f %9ld  %6.1fx %6.1fx%s", t.seconds, tb.seconds, t.peakKb,
                            t.seconds / o.seconds, tb.seconds / ob.seconds, t.ok ? "" : " (clang FAILED)");
            }
            std::printf("\n");
        }
    }
    if (clang.empty())
        std::printf("clang-14 is not installed: no comparison\n");
    return 0;
}
