// mclink beside ld.lld on many small object files: whole processes, alternated, each pair on
// the core this program runs on (start it under `taskset -c N`), wall time and peak resident
// memory of each, and our cost per object so that growth with the object count shows.
//
//   bench_link_objects [-j JOBS] [-dir DIR] [-rounds R] [-before MCLINK] [-floor] [COUNT...]
//                                                          (default 500 2001 8000 32000)
//
// With -before, that mclink (an earlier build's) runs too, and its time, its peak and our speed
// over it are printed after ld.lld's: a change's gain in one run. Its output must be byte for
// byte ours. The two run side by side in blocks of A B B A (B A A B in the next block), as many
// blocks a round as make about two seconds of links; the gain is the median of the blocks' ratios
// of each side's quicker run (another process taking the processor makes a run longer, never
// shorter). So neither side is always first or always after the same program, and the load
// drifting from round to round cancels out. Before the rounds every run is made once untimed
// (the inputs and the programs are in memory, every output has an old one of its own size to
// replace), and before each timed run what the runs before it wrote is synced, so that no
// run's time takes in the writeback of another's output. The same mclink on both sides gives a
// gain of 1.00 within 0.02.
//
// Every round also times the writing of each side's output alone, by bench_link_floor without
// inputs: an output of mclink's size written as mclink writes it (its unnamed file, written once
// in place, the fsync, the rename, the old file freed by a child afterwards) and one of ld.lld's size written as ld.lld writes it (a mapped
// temporary renamed into place, no sync), each less a run that writes nothing. Those times and
// their share of each linker's median are printed after the speed ("mclink wr", "ld.lld wr" and
// their "%"). mclink's figure is an upper bound: alone, the sync waits for the whole file, where
// mclink's disk takes most of it while the rest is encoded.
//
// With -floor, bench_link_floor runs too, twice a round in the same alternation: a program as
// lean as mclink that only opens, reads and closes each input as mclink does and writes an
// output of the executable's size as mclink writes it (once, and then through an unnamed file
// and a copy, as mclink wrote a large body before it wrote in place). Its times, ld.lld's time over the first
// (the most speed any linker of these inputs could have here) and what the floor leaves to
// the rest of a link at twice ld.lld's speed are printed after the rest.
//
// The inputs are generated once per count under DIR (default /tmp/tarvex-link-objects) and
// kept, so a later run measures the same files: a start module that calls f1, and COUNT-1
// modules of a few instructions with two publics each, where module i jumps on to f(i+1)
// and the last returns. The links between modules are relative jumps, so the objects of both
// linkers hold the same relocations whatever the count, and no 16-bit absolute address is
// asked of code that lies past 64 KiB. has makes the .kxo files and llvm-mc the ELF ones,
// from the same instructions; mclink writes an executable (.kxx), ld.lld an ELF file.
//
// Recorded on the shared 15-processor build machine under load (load average 13-36), pinned
// with taskset -c 13, median of 3 pairs; seconds, peak KiB, ld.lld's time over ours:
//   objects   mclink before          mclink after          ld.lld (--threads=1)   speed
//       500                          0.092 s   19,820      0.062 s   59,540       0.67x
//     2,001   0.31 s   58,050        0.314 s   45,012      0.101 s   62,720       0.32x
//     8,000   1.56 s  181,940        1.378 s  131,344      0.275 s   75,788       0.20x
//    32,000  46.4 s   697,024        5.387 s  490,536      0.875 s  128,572       0.16x
// Before, writing the executable walked the output module's children from the first for
// each module; after, mclink costs 157-184 us an object from 500 to 32,000 objects.
//
// Then, on the same machine (load average 21-26), taskset -c 9, median of 5 pairs, the
// build before and after in one sitting (ld.lld from the after run):
//   objects   mclink before          mclink after          ld.lld (--threads=1)   speed
//       500   0.082 s   19,836       0.059 s   19,532      0.055 s   59,448       0.94x
//     2,001   0.318 s   45,028       0.166 s   38,480      0.078 s   62,776       0.47x
//     8,000   0.995 s  131,492       0.585 s  103,476      0.189 s   75,736       0.32x
//    32,000   5.563 s  490,464       3.121 s  385,844      0.775 s  128,524       0.25x
// What changed: the optimiser's search for unreferenced labels stamps what it walks instead
// of filling pointer sets; files are read with one open, fstat and read; the reader and
// writer keep their per-byte steps inline; the executable is written from the writer's
// pool and body without copying them into one buffer; the register symbols' values are one
// shared expression per register. What remains is the model itself: every module holds
// about 9 KiB of objects (its 36 register symbols, their scope entries and its items), each
// on fresh pages (a third of the time at 32,000 objects is the kernel's: zeroing those
// pages, reading the files, flushing the output), and reading and writing them costs about
// 130,000 instructions an object, more than half of it the reader's.
//
// Later, with register symbols shared (load average 16-22, every processor busy),
// taskset -c 12, median of 9 pairs, before and after in one sitting (ld.lld from the same
// pairs):
//   objects   mclink before          mclink after          ld.lld (--threads=1)   speed
//       500   0.0362 s  14,744       0.0294 s  14,744      0.0426 s  60,312       1.45x
//     2,001   0.1018 s  24,752       0.0778 s  24,740      0.0663 s  63,668       0.85x
//     8,000   0.367 s   56,656       0.332 s   56,600      0.142 s   76,608       0.43x
//    32,000   1.566 s  202,484       1.270 s  202,484      0.412 s  129,384       0.32x
// What changed: one reader reads every input, its tables keeping their storage; LITX
// numbers and pool strings are taken in the reader's main loop; a shared register symbol
// is written as one run of bytes; the instruction-kind tests and the reader's look-ahead
// are inline. 97,400 instructions an object became 69,400 (callgrind, 8,000 objects): of
// those, reading 33,000 (36 register symbols of 13 codes each in every file), writing
// 16,000 (1.4 KB of output an object), the seven address-resolution passes 9,000 and the
// optimiser's own walks 2,500. Small pages instead of huge ones for the arena were tried:
// more faults at 2,001 objects, nothing clear at 32,000. The wall times vary by half from
// one run to the next on this machine; the ratios hold within a run.
//
// Later (load average 12-26, every processor busy), taskset -c 12, before and after and
// ld.lld alternated in one run, medians of 7 to 11 rounds, ranges over two runs (2,001 and
// 32,000: three); seconds, the highest peak KiB, ld.lld's time over ours (after):
//   objects   mclink before          mclink after          ld.lld (--threads=1)   speed
//       500   0.028-0.051 s  15,376  0.026-0.043 s  15,376 0.047-0.065 s  59,520  1.51-1.81x
//     2,001   0.060-0.094 s  24,344  0.057-0.087 s  24,312 0.059-0.079 s  62,820  0.83-1.05x
//     8,000   0.314-0.412 s  54,940  0.286-0.361 s  53,924 0.146-0.199 s  75,756  0.51-0.55x
//    32,000   1.43-1.64 s   195,468  0.96-1.41 s   188,176 0.47-0.50 s   128,588  0.35-0.49x
// What changed: a restarted reader keeps the run of register symbols a module's scope
// begins with and takes the next module's identical run at once; the writer puts out such
// a run in one piece; a jump's target is read down its chain of symbols without building an
// evaluation result at each step; the last section of an address-range group is walked for
// its end only when its end symbol is referred to; the output fragment's list is made once
// at its size; the overlap check keeps adjoining items as one interval. Instructions an
// object (callgrind, 8,000 objects) went from 70,700 to 51,000: reading 33,400 -> 22,100,
// writing 15,700 -> 13,300, address resolution 8,900 -> 4,300. What stands in the way of
// ld.lld's figures is the size of what is made: the executable is 1.4 KB an object (16 times
// ld.lld's output), and writing it (page cache and fsync) alone costs about a quarter of
// ld.lld's time at 32,000 objects; the model holds about 3.4 KB an object in some 15
// objects, whose fresh pages the kernel clears (a fifth of the time at 32,000 objects).
//
// Then peak memory (load average 10-20, every processor busy), taskset -c 13, the build
// before, the build after and ld.lld alternated in one run, medians of 7 to 9 rounds,
// ranges over two to five runs; seconds, the highest peak KiB, ld.lld's time over ours:
//   objects   mclink before          mclink after          ld.lld (--threads=1)   speed before / after
//       500   0.015-0.017 s  15,008  0.014-0.017 s  15,008 0.027-0.032 s  59,516  1.87-1.90x / 1.90-1.92x
//     2,001   0.035-0.067 s  24,248  0.035-0.069 s  21,248 0.035-0.062 s  62,784  0.91-1.01x / 0.88-1.00x
//    32,000   0.78-1.54 s   188,220  0.66-1.13 s   141,176 0.28-0.51 s   128,592  0.33-0.36x / 0.42-0.56x
// Where the peak came from at 32,000 objects (resident memory at the phase boundaries, and
// the arena's own blocks): 110 MB once the files are read (90 MB of it the modules' arena,
// 2.8 KB an object; the read buffers are reused from file to file), 142 MB when the layout
// is done, and 188 MB while the executable was written, the writer holding its 44 MB body
// whole. What changed: the writer hands its body on to an unnamed file beside the target a
// megabyte at a time and the kernel copies it in after the string pool (-46 MB); the
// fragments that the layout cuts from an output section get their item lists at their final
// size instead of growing item by item (-7.5 MB). What remains above ld.lld's figure is the
// model itself: the modules' 90 MB, 15 MB more that the layout adds (one output item list,
// resolved references, the cut fragments), and the writer's tables and pool (6 MB).
//
// Then peak memory below ld.lld's (load average 27-43 on 15 processors, every one busy),
// taskset -c 13, the build before, the build after and ld.lld alternated in one run, medians
// of 7 to 11 rounds, ranges over two or three runs; ld.lld's time over ours, the highest
// peak KiB:
//   objects   speed before   speed after    peak before / after / ld.lld
//       500   1.25-1.36x     1.29-1.44x     17,104 / 17,508 / 59,544
//     2,001   0.79-0.88x     0.87-1.02x     21,240 / 19,208 / 62,812
//     8,000   0.39-0.48x     0.46-0.57x     44,392 / 41,680 / 75,776
//    32,000   0.36-0.42x     0.40-0.44x    141,236 / 127,664 / 128,616
// What changed: the scope kind is a field of scopes, not of every model object, so objects
// are 40 bytes and items, labels, expressions, sections and fragments 8 bytes smaller; an
// output section with nothing to cut keeps its one item list instead of copying it (2.3 MB
// of list, 4 MB of pages, at 32,000 objects); the string pool goes on to an unnamed file
// beside the target as the body does (4 MB); without optimisations the optimiser's second
// search for unreferenced labels, which could find none, is left out; a module that repeats
// the kept run of register symbols passes its checks in one comparison. Instructions an
// object (callgrind, 8,000 objects) went from 51,300 to 48,900 (reading 22,200 -> 20,900,
// the optimiser 3,860 -> 3,030). What stands in the way of twice ld.lld's speed at 32,000
// objects: half of ld.lld's wall time (0.17-0.22 s) is less than its own system time
// (opening and mapping the files: 0.21-0.26 s), and ours (opening and reading them, the
// fresh pages, the output file) is 0.29-0.33 s; at 2,001 objects ld.lld's user time is
// 12-22 ms against our 16-32 ms, with system times of 30-35 ms against our 22-24 ms.
//
// Then the output written without a named temporary (load average 16-26, every processor
// busy), taskset -c 13, the build before and the build after alternated, medians of 9 rounds
// (2,001: 11), three runs at 32,000, two at 8,000, one at 2,001; seconds, wall and system time:
//   objects   wall before      wall after       system before    system after
//     2,001   0.064            0.062            0.033            0.024
//     8,000   0.235-0.338      0.279-0.304      0.093-0.098      0.075-0.089
//    32,000   1.22-1.36        1.09-1.29        0.376-0.441      0.279-0.369
// What changed: the executable is written to an unnamed file beside it and named only for the
// rename into place, so a killed link leaves nothing to clean up and the directory (128,000
// names at 32,000 objects, some 50 ms of the kernel's time to read) is no longer read for
// stale temporaries on every link. The wall times move within the machine's noise; the
// system time falls by 0.07-0.10 s at 32,000 objects. Peak memory is unchanged.
//
// Then where the 2,001-object time goes (load average 33-51 on 15 processors, every one busy),
// taskset -c 13, medians of 7 to 9 alternated pairs, four runs; ld.lld's time over ours, the
// highest peak KiB:
//   objects   mclink           ld.lld           speed         peak mclink / ld.lld
//       500   0.026-0.032 s    0.042-0.055 s    1.46-1.77x    13,980 / 59,544
//     2,001   0.057-0.083 s    0.050-0.074 s    0.79-0.92x    19,240 / 62,844
//    32,000   0.76-1.30 s      0.35-0.55 s      0.42-0.46x   127,708 / 128,624
// At 2,001 objects a link takes 43 ms of processor time (user 22, system 21) inside a wall
// time of about 65 ms. Of the processor time, per perf: opening, reading, describing and
// closing the 2,001 inputs (four system calls each) nearly a fifth; clearing the arena's and
// the name pool's fresh huge pages a tenth; writing the output a fifteenth; start-up
// (loading the shared libraries) 4 ms, against ld.lld's 20 ms. Of the rest of the wall time, the fsync
// of the output takes 4-10 ms and the rename that replaces the previous output 1.5-11 ms: it
// frees that file's 2.8 MB of blocks on this disk (mounted with discard), which ld.lld's
// output, 16 times smaller, barely costs. Tried and measured beside the build before, and
// not kept: the name pool starting in ordinary pages instead of one huge page (80 more
// faults, no time gained); the body kept in memory up to 4 MiB so that a 2,001-object
// output is written once instead of into a second file and copied (the same processor
// time, 3 MB more peak). What would still cut the time: fewer system calls an input (the
// size from the read itself instead of fstat, which changes what a pipe or device as input
// does), and a smaller executable.
//
// Then fewer layouts and cheaper register runs (load average 20-25 on 15 processors, every one
// busy), taskset -c 13, -before with the build before, medians of 9 rounds, three runs;
// ld.lld's time over ours, the highest peak KiB, and the build before's time over ours:
//   objects   mclink           ld.lld           speed         peak mclink / ld.lld   gain
//       500   0.028 s          0.035-0.049 s    1.28-1.75x    13,900 / 59,560        0.92-1.03x
//     2,001   0.052-0.072 s    0.052-0.069 s    0.96-1.06x    19,268 / 62,828        1.02-1.22x
//    32,000   0.67-0.87 s      0.38-0.45 s      0.51-0.59x   127,692 / 128,632       1.06-1.35x
// What changed: an address resolution that would only repeat one that came to rest (its last
// round moved and relaxed nothing) keeps the addresses, so a link without optimisations lays
// its items out 3 times instead of 7; a stretch of shared register symbols that module after
// module writes keeps the bytes that stay the same; a kept register run is entered with its
// tables grown once; the publics are collected without a search when their names come in
// handle order. Instructions (callgrind): 2,001 objects 100.8 M -> 90.0 M, 8,000 objects
// 385.5 M -> 341.4 M (48,190 -> 42,680 an object). At 500 objects start-up dominates and the
// gain is within the noise; the wall times move by a third from one run to the next.
//
// Then the spill files read back through a buffer and fewer walks of the items (load average
// 20-22 on 15 processors, every one busy), taskset -c 13, -before with the build before, medians
// of 9 rounds, three runs; ld.lld's time over ours, the highest peak KiB, the build before's time
// over ours:
//   objects   mclink           ld.lld           speed         peak mclink / ld.lld   gain
//       500   0.021-0.029 s    0.036-0.045 s    1.54-1.70x    13,848 / 59,516        0.85-1.01x
//     2,001   0.043-0.060 s    0.043-0.058 s    0.92-0.98x    19,156 / 62,808        0.79-1.05x
//    32,000   0.65-0.74 s      0.36-0.41 s      0.55-0.60x   127,692 / 128,592       1.01-1.28x
// What changed: the writer's spill files come back into the executable by pread and write
// through a quarter-megabyte buffer, not by the kernel's file-to-file copy, which on ext4 goes
// page by page through a pipe (at 32,000 objects 25-33 ms against 15-22 ms of system calls;
// system time 0.277-0.282 s -> 0.245-0.248 s); the address-space check takes the sections'
// ends from the overlap check's walk, and the optimiser finds a fragment pinned once, not in
// every pass (2,001 objects: 90.02 M -> 89.33 M instructions). Below 2 MB of output nothing or
// little is spilled, and the gains at 500 and 2,001 objects are within the noise.
//
// Then inputs read by one positioned read into a buffer kept from file to file, a smaller
// object model (an instruction 136 -> 88 bytes, a module 512 -> 376), no Qt library and the C++
// run-time linked in, the model left to the process's end and a writer that copies repeated
// runs of register symbols (load average 4-8 on 15 processors), taskset -c 13, -before with the
// build before, medians of 7 rounds, three runs; ld.lld's time over ours, the highest peak KiB,
// the build before's time over ours:
//   objects   mclink           ld.lld           speed         peak mclink / ld.lld   gain
//       500   0.016-0.018 s    0.051-0.053 s    2.98-3.28x     7,860 / 59,496        1.50-1.57x
//     2,001   0.052-0.066 s    0.071-0.083 s    1.26-1.37x    13,188 / 62,696        1.28-1.37x
//    32,000   0.80-0.99 s      0.56-0.63 s      0.62-0.70x    96,556 / 128,568       1.19-1.26x
//
// Then the floor, and the output and start-up made cheaper (load average 18-23 on 15
// processors, every one busy), taskset -c 12, -before with the build before and -floor,
// medians of 9 rounds, four runs; ld.lld's time over ours, the highest peak KiB, the build
// before's time over ours, the floor's time and ld.lld's over it:
//   objects   mclink           ld.lld           speed         peak mclink / ld.lld   gain         floor             limit
//       500   0.009-0.023 s    0.032-0.053 s    1.84-3.37x     8,380 / 59,516        0.91-1.29x   0.006-0.016 s     2.9-5.3x
//     2,001   0.029-0.056 s    0.046-0.070 s    1.15-1.58x    15,224 / 62,788        1.06-1.20x   0.015-0.032 s     2.0-3.4x
//    32,000   0.63-0.76 s      0.35-0.46 s      0.49-0.64x    99,072 / 128,612       0.80-1.12x   0.170-0.216 s     1.75-2.1x
// The floor is what any linker of these inputs must do, with mclink's own calls: open, read
// and close each input and write an output of the executable's size (its unnamed file, the
// writes, the fsync, the rename over the old one). At 32,000 objects it takes about half of
// ld.lld's time (0.46-0.57 of it), so twice ld.lld's speed there would leave the parsing,
// layout and writing of 32,000 modules 13 ms at most: out of reach on this machine, whatever
// is done. At 2,001 objects the floor leaves 1-12 ms to the rest, which takes 14-24 ms (68.4 M
// instructions, half of them the reader's). Opening an input is the floor's largest part
// (5.7 us an input with its read and close, the kernel's name look-up foremost); the fsync
// and the rename, which frees the old output's cached pages, are most of the rest.
// Alternated in one run at load average 15 (2,001 objects, 60 rounds): the build before
// 54.7 ms, ours 45.8 ms, ld.lld 65.8 ms (medians), processor time 37.4 -> 31.9 ms, page
// faults 1,049 -> 336; at 32,000 objects the two builds are within the noise (515 and 513 ms).
// What changed: the writer's body and pool go on to their unnamed files a quarter-megabyte at
// a time from buffers taken at that size once, not a megabyte from buffers that grew by
// doubling (each growth a copy onto fresh pages); a body of up to 4 MiB is held and written
// once, not spilled, read back and written again, and the unnamed files are made only when
// a spill is due; the output's writeback starts a megabyte at a time as it is written, so
// the fsync waits for the last part (2,001 objects: 2.5 -> 1.5 ms, 32,000: 16-24 -> 1-9 ms);
// mclink is one static program, with no dynamic loader (start-up 1.30 -> 1.12 ms). The peak
// grows by the held body (2 MB at 2,001 objects, 2.5 MB at 32,000), still below ld.lld's.
// Tried and not kept: allocating the output file's blocks in one piece before writing it
// (fallocate: 4 ms less at 44 MB written once, nothing through the spill files).
//
// Then the fixed costs (load average 13-25 on 15 processors, every one busy), taskset -c 12.
// The static mclink ran the compiler's processor detection at every start, for the checksum's
// choice of loop: five processor queries, 72 us here (best of 20), where one query costs
// 13 us; whether the processor multiplies without carries is now asked once, when a checksum
// first meets a long block, which an ordinary link never does (mclink's start and usage
// alone, 1,000 runs of each build alternated from one directory, medians: 1.146 -> 1.065 ms,
// 1.261 -> 1.174 ms; the linker's own output in the build tree starts 0.1-0.2 ms slower
// than a copy of the same file in /tmp, with 90 page faults against 84, so -before compares
// best with both builds copied to one place). Tried and not kept: the arena's first chunk
// 64 KiB of ordinary pages and the name pool's first 2 MiB without the huge-page hint (the
// build before from /tmp, ours from the build tree). The two huge pages a two-module link
// cleared went (2.3 -> 0.4 huge-page faults a link, 102 -> 115 small ones), but its time did
// not fall (2.58-3.00 ms before, 2.82-3.16 ms after, 300 runs each, alternated), and at 500
// objects the gain was 0.93-0.95x (two runs, 9 and 11 rounds). The name pool's chunks must
// stay where they are in any case: a scope's names are kept and written in the order of
// their addresses, so a smaller first pool changes the executable (a 2,001-object one by
// 49 bytes).
// The spill of a large body (44 MB at 32,000 objects), measured alone with mclink's calls on
// this disk, one core, four rounds: written once 16-22 ms; into an unnamed file, read back by
// pread and written 41-63 ms; read back through mappings of a megabyte or four instead of
// pread 40-58 ms (kept: pread); into a memory file instead 77-99 ms; held in memory on huge
// pages 28-32 ms (once 216 ms, the kernel compacting memory) with 45 MB more peak, above
// ld.lld's at 32,000 objects; held on small pages 70-76 ms. Written where it belongs, the body
// needs the pool's length before its first byte goes out, and the pool grows to the body's
// last name: every byte's place is fixed when it is written, and the file's ranges can be
// moved only in whole blocks (ext4 inserts or removes ranges of 4 KiB multiples), which
// leaves it off by the pool's length modulo 4 KiB. So the spill stays as it is.
//
// Then the writing of each side's output alone (load average 15-22 on 15 processors, every one
// busy), taskset -c 9, medians of 9 rounds; seconds, ld.lld's time over ours, the highest peak
// KiB, each output's writing and its share of its linker's time:
//   objects   mclink    ld.lld    speed   peak mclink / ld.lld   mclink writes      ld.lld writes
//     2,001   0.0326    0.0511    1.57x   14,880 / 62,644        0.0114  35 %       0.0009  2 %
//    32,000   0.729     0.559     0.77x   90,232 / 128,524       0.180   25 %       0.0105  2 %
// The 2.5 MB executable of 2,001 objects costs 15 ms to write over the old one with the sync
// (the floor's own runs, 15 rounds) and still 10.5 ms written as ld.lld writes, mapped and
// unsynced: most of it is the page cache taking that many bytes, not the sync. ld.lld's output
// is 16 times smaller. Without its writing mclink would link 2,001 objects at 2.4 times ld.lld's
// speed; the executable's bytes stay as they are, so that part stays too.
// Reading the inputs through io_uring was measured and not kept: a batch of 64 linked openat
// (into a registered slot), read and close an input, beside mclink's open, pread and close,
// alternated, processor time of the reads alone: 2,001 inputs 14.0 -> 13.6 ms, 32,000 inputs
// 176 -> 149 ms (15 % of the reading, 4 % of a link). But a read through the ring ignores the
// position on what has none, so a pipe or a terminal named as input would be read (or waited
// on) where pread refuses it; the one check that tells a regular file (sync_file_range of no
// bytes) runs on the ring's worker threads, and with it the reads cost more than the plain
// calls (32,000: 218 ms).
//
// Then the inputs read through io_uring after all (load average 15-23 on 15 processors, every
// one busy), taskset -c 13 (one run -c 14, the processor that takes the disk's interrupts here),
// -before with the build before and -floor, medians of 9 rounds, three runs; seconds, ld.lld's
// time over ours and over the build before's, the highest peak KiB, the build before's time
// over ours, each output's writing and its share:
//   objects   mclink           ld.lld           speed after / before      peak mclink / ld.lld   gain         mclink wr   ld.lld wr
//     2,001   0.039-0.048 s    0.059-0.068 s    1.42-1.51x / 1.38-1.52x   15,076 / 62,740        0.96-1.03x   34-40 %     2-4 %
//    32,000   0.629-0.680 s    0.489-0.514 s    0.72-0.79x / 0.64-0.74x   90,360 / 128,568       1.06-1.12x   26-29 %     3 %
// Later, at load average 10, medians of 11 rounds: taskset -c 12, 2,001 objects 0.0304 s against
// ld.lld's 0.0492 s (1.62x, gain 1.08x, our output's writing 38 %), 32,000 objects 0.558 s
// against 0.440 s (0.79x, gain 1.13x); taskset -c 14, on the disk's interrupts, 2,001 objects
// 0.0604 s against 0.0954 s (1.58x, our writing 35 ms, 58 %: both sides slower there, ours most
// in its sync), 32,000 objects 0.518 s against 0.417 s (0.81x, gain 1.14x).
// The reading alone (bench_link_floor without an output, alternated with the build before's,
// processor time): 2,001 inputs 15.0 -> 12.6 ms (medians of four times 40 runs, start-up 2.5 ms
// of each), 32,000 inputs 174-188 -> 129-184 ms. What changed: a batch of 32 inputs goes out in
// one system call, each a linked open into the ring's own file table, advice (which a pipe
// refuses, so that its bytes are never read where pread would have refused it) and a read
// that does not wait (a terminal would be waited on otherwise); the closes of a batch go out
// with the next batch's opens. The check runs inline, not on the ring's worker threads as
// sync_file_range did. A read that failed, filled its 16 KiB slot or ended on a page boundary
// (a page not in memory stops a read that does not wait) is done again the plain way, which
// alone decides what a file holds and how a failure is told; so is every read where the kernel
// has no ring or refuses it. Batches of 16, 64 and 256 read 32,000 inputs in 141-192, 147-211
// and 160-187 ms against 133-142 ms for 32. At 2,001 objects the gain is below this machine's
// noise. Where the rest goes (strace, one link each): at 32,000 objects the fsync takes 35 ms
// and the rename 27 ms (it frees the 44 MB output it replaces), at 2,001 objects 3.1-6.5 ms and
// 1.6-1.9 ms; perf at 32,000 objects: the ring's opens 9 %, its reads 8 % (the copy out of the
// page cache 5 %), the kernel clearing the arena's fresh huge pages 12-15 %, the rest the
// linker's own work spread thin (the name table 4 %, the layout's walk of the items 4 %). The
// floor with the ring is 0.28-0.31 s at 32,000 objects, 0.56-0.64 of ld.lld's time, so 1.25
// times ld.lld's speed there would leave the parsing, layout and encoding of 32,000 modules
// 0.08-0.14 s, where they take 0.35-0.37 s; at 2,001 objects the floor is 0.028-0.031 s, and
// twice ld.lld's speed would leave the rest 2-4 ms, where it takes 11-18 ms.
//
// Then the work above the floor (load average 4-9 on 15 processors), taskset -c 8. The -before
// column moves by up to a tenth with the same program on both sides (a run of one build
// against itself: 0.92x at 2,001 objects, 1.02x at 32,000), so each build was also run alone,
// alternated with the other and ld.lld from one directory, medians of 15-21 rounds (32,000)
// and 31-41 (2,001), two runs; seconds, user seconds, the highest peak KiB:
//   objects   before                   after                    ld.lld              speed before / after
//     2,001   0.0339-0.0377            0.0326-0.0360            0.0538-0.0630       1.59-1.67x / 1.65-1.75x
//    32,000   0.629-0.776 (user 0.30-0.35)  0.608-0.688 (user 0.25-0.29)  0.519-0.601   0.77-0.83x / 0.85-0.87x
// peak at 32,000 objects 90,312 -> 87,348 KiB (ld.lld 128,536); at 2,001 15,148 -> 15,020.
// bench_link_objects -before -floor, 9 rounds: 2,001 objects 0.0410 s against ld.lld's 0.0658
// (1.60x, floor 0.0273), 32,000 objects 0.603 s against 0.451 (0.75x, floor 0.278).
// What changed: the publics of the object files are appended and sorted once (past a pool of
// the name table, whose later pools lie below its first, every public went to the index's
// unsorted tail, which was merged into the whole again and again: 2.4% of a link), the runs
// rotated into place where they do not overlap; the walks over every item (the layouts, the
// cut into fragments, the label search, the transfer) ask for the item eight places ahead;
// the name table's chain links carry the top of each entry's hash, so a walk passes other
// names without reading them, and the table is made large enough for four names an object
// before the files are read (the name table 5.7% -> 3.8% of a link); the large lists (object
// paths, modules, publics with room for the section symbols, the output's publics, the
// labels) are made once at their size (page faults 2,766 -> 2,085). User time fell by a fifth;
// the wall time by 3-12%, as most of it is the kernel's. Where a 32,000-object link goes now
// (perf): opening and reading the inputs 30%, parsing them into the model 27% (of which the
// kernel clearing the arena's fresh pages 12.5% and the name table 4%), writing the
// executable 21%, the optimiser's label search 3.7%, the layouts 3.4%, the transfer into the
// output 3%, marking 2.6%; the kernel's share is 59%. Fresh memory costs the most here: on
// this machine a huge page first touched costs 1.3 ms a megabyte when the host must back it
// and 0.09 ms when it still does (4 KiB pages 0.7 ms a megabyte either way), so the model's
// 74 MB at 32,000 objects (8 items of 80 bytes, the module of 328, 3 symbols of 72, 2 labels
// of 104, 7 expressions and about 400 bytes of lists an object) is the largest part left
// that the linker's own work decides.
// Then the output written in place, and its directory no longer read (load average 7-16 on 15
// processors, every one busy), taskset -c 6 and -c 7, main's mclink, this one and ld.lld
// alternated, medians of 21 rounds (2,001) and 9 (32,000); ld.lld's time over ours, the highest
// peak KiB:
//   objects   ld.lld       before                after                 gain         peak before / after
//     2,001   51.1-51.5 ms 32.1-33.2 ms 1.54-1.60x 29.3-30.0 ms 1.70-1.76x 1.10-1.11x   15,080 / 11,030
//    32,000   434-446 ms   552-568 ms  0.76-0.81x  485-490 ms  0.89-0.92x  1.14-1.16x   90,240 / 88,060
// What changed: every write of an output read its whole directory for the temporaries of killed
// runs (128,000 names at 32,000 objects: 43-57 ms of the kernel's time; 8,000 names at 2,001:
// 3.7-3.9 ms); the temporary's name, which exists only from its link to the rename, is now
// recorded on the target it replaces (an extended attribute, which the rename takes away with
// the old file), so the next write finds a killed run's temporary without that read. And the
// executable is laid out for its string pool's length, summed while the items are encoded, so
// the pool and the body go to their places in the replacing file a quarter-megabyte at a time
// with their writeback started, instead of into two spill files read back and copied at the
// end: at 32,000 objects 44 MB less written and read, and the fsync 25-58 -> 4-10 ms, the disk
// taking the body while the rest is encoded; the sum costs some 4 % of the link (a walk of the
// scopes and symbols, bound by memory). Where the writing's time goes now (strace, one link
// each): 32,000 objects: pwrite 19 ms (44 MB into the page cache), sync_file_range 4 ms, fsync
// 4-10 ms, rename 23-26 ms (it frees the 44 MB output it replaces; this disk is mounted without
// a journal and with discard, so the freed blocks are discarded within the call); 2,001
// objects: pwrite 1.1 ms, fsync 3.6-4.8 ms, rename 2.0-2.3 ms. The fsync of a new 2.5 MB file
// takes 4-5 ms here however early its data went out (written 12 ms before it, waited for, then
// 20 ms idle: 4.3-4.7 ms; of a 4 KB file 0.7 ms), and the same with fdatasync or with the
// blocks allocated beforehand: it waits for the file's metadata, not its data (fdatasync is
// kept out: it gains nothing here and would leave the mode unsynced). The floor that shows the
// goals out of the output's reach: the same links with the output into /dev/null (no file, no
// sync, no rename), alternated with the rest, medians of 21 and 9 rounds: 2,001 objects 26.9 ms
// against ld.lld's 53.7 ms (2.00x; with the file 31.9 ms, 1.69x), 32,000 objects 626 ms
// against 648 ms (1.04x; with the file 742 ms, 0.87x). Twice ld.lld's speed at 2,001 objects
// needs the rest of the link some 5 ms quicker; 1.25 times at 32,000 needs it 110 ms quicker
// even with an output that cost nothing, 220 ms with the output as it is.
// Then the disk's cache flushed in the background while the rest is written (load average
// 13-20), same alternation with the output into /dev/null beside, medians of 21 and 9 rounds,
// taskset -c 6 and -c 7: 2,001 objects before 1.51-1.53x, after 1.67-1.68x, into /dev/null
// 1.85-1.90x; 32,000 objects before 0.73-0.78x, after 0.85-0.87x, into /dev/null 0.84-0.98x.
// The flush was the sync's wait: the writeback only moves the bytes into the disk's cache.
// This benchmark (taskset -c 6 and -c 7, -before main's mclink, 15 and 7 rounds): 2,001 objects
// 1.74-1.81x (gain 1.05-1.10x, peak 11,144 KiB), 32,000 objects 0.88-0.92x (gain 1.13-1.48x,
// peak 88,428 KiB); mclink's output written alone 26-31 % and 17-20 % of its time.
// Then the -before column made fair (load average 3-5, other sessions profiling), taskset -c 10,
// the same mclink on both sides, 2,001 objects, 7 rounds: the gain was 0.96x and 1.02x in two
// runs (each round ran ours first and the build before last, after the output-writing runs,
// whose output the disk was still taking), one run of 16 rounds had round ratios from 0.76
// to 1.64; with the blocks, the syncs and the untimed first round, 0.98-1.02x in five runs, and
// at load average 22-25, with blocks making two seconds a round, 0.97-1.01x and 0.98-1.02x.
// Then fewer walks over the items after reading, and the floor writing as mclink writes
// (load average 13-25 on 15 processors, every one busy), taskset -c 6, -before main's mclink,
// -floor, two runs of 7 and 9 rounds; seconds, ld.lld's time over ours, the highest peak KiB:
//   objects   mclink           ld.lld           speed after / before      peak mclink / ld.lld   gain
//     2,001   0.0244-0.0329    0.0490-0.0644    1.96-2.01x / 1.94-1.98x   9,408 / 62,708         1.00-1.01x
//    32,000   0.457-0.508      0.500-0.545      1.07-1.09x / 1.06-1.08x   84,668 / 128,536       1.01-1.02x
// The linker's phases after reading, each timed alone at 32,000 objects (medians of 7 links,
// one core, main's build and this one alternated; at the lighter load of the first pair): the
// optimiser's first worst-case layout 7.5 -> 0 ms, its classification of every instruction for
// the merging and factoring passes 4.0 -> 0, the transfer 16.9 -> 10.5, marking with the
// placement check 17.6 -> 15.8, the relaxing layout 10.9 -> 9.5, the label search with the
// publics 15.3 -> 14.6; 22-28 ms in all, which the wall time shows only as 1-2 %: the writing
// (72-76 ms, at the floor's own cost for those bytes) and the reading dominate. What changed:
// where every item already is at its worst-case size after the plain layout (the optimiser's
// label search asks each item on its walk) and a repeat would start every section where it is
// and give every end symbol its value, with no reserved space, copied section or restart, the
// worst-case layout would place every item where it is, so the plain one stands for it (this
// keeps the addresses the plain layout gave the labels the optimiser removes); classification
// only when a pass is on; whether a fragment is pinned found on the label search's walk; the
// relaxation's walk over the items and the walks over the modules ask for what they read a
// few places ahead; the modules join the output on the walk that checks their placement.
// Tried and not kept: breaking the fragments apart in one walk (2.0 -> 3.0 ms at 12,000
// objects: the second walk finds the items in the cache there); asking for the operands and
// what they name ahead on the encoding's and the label search's walks (no gain, at 32,000
// 1-2 ms more); one walk for the section symbols and the resolver (no gain).
// The floor paid the discard of the file its rename replaced, which mclink hands to a child:
// now it writes in place a quarter-megabyte at a time and frees the old file as mclink does,
// alone and alternated with the old floor, 15 and 7 rounds: 2,001 inputs 26.9 -> 23.5 ms,
// 32,000 inputs 288 -> 250 ms.
// The input side (reading, the object reader, the name table, the model's memory), load average
// 4-13, taskset -c 6, -before main's mclink and -floor, three runs of 7, 7 and 9 rounds:
//   objects   mclink           ld.lld           speed         peak mclink / ld.lld   gain
//     2,001   0.0233-0.0317    0.0497-0.0706    2.09-2.59x     9,344 / 62,740        1.00-1.01x
//    32,000   0.394-0.507      0.436-0.579      1.02-1.14x    84,604 / 128,612       0.99-1.03x
// Processor time, main's build and this one alternated on one core (perf stat, medians of 40
// and 80 links): 32,000 objects 362.9 -> 353.7 ms, 2,001 objects 20.5 -> 19.9 ms. What changed:
// the name table is open (a name's slot the first empty one from its index, the slots holding
// the tagged entry addresses) instead of chained, where a look-up read each entry it passed for
// the next link, a second cache miss for a third of a large link's new names (32,000 objects:
// the table's samples 33 -> 23-26 ms; its misses past a 512 KiB cache, cachegrind, 155,940 ->
// 132,483); the current arena's allocation and swap are inline (callgrind: 2,001 objects
// 51.08 M -> 50.76 M instructions, 32,000 818.2 M -> 813.1 M). Where a 32,000-object link goes
// now (perf): the kernel clearing the arena's fresh huge pages 14-16 % (about 3.4 ms a 2 MiB
// page, far above what clearing costs where the host still backs the memory), the ring's
// opens 12 % and reads 11 % (the copies out of the page cache 5.7 %, cold lines at 1.25 us a
// kilobyte), the name table 3.7 %. Tried and not kept: the arena on small pages (530 against
// 500 ms), the ring's slots not a power of two apart (no gain), asking for a path's slot in
// the name table before its module is read (no gain).
// The output side (load average 5-11), taskset -c 2, -before main's mclink, -floor, two runs of
// 9 rounds: 2,001 objects 0.0256-0.0311 s against ld.lld's 0.0537-0.0558 (1.79-2.10x, gain
// 1.00x, peak 9,212 KiB), 32,000 objects 0.393-0.476 s against 0.461-0.520 (1.09-1.17x, gain
// 1.05-1.06x, peak 83,072 KiB); main against itself at the start, 0.99x and 0.91x. Instructions
// at 2,001 objects 51.05 M -> 49.20 M (callgrind); processor time at 32,000, 10 alternated
// pairs, best 388 -> 373 ms. What changed: the pool length's walk follows the objects in the
// order met, one list its flags' record and its queue, so what it asks for ahead is what
// comes next (at 32,000 20.6 -> 16.3 ms); an instruction's words are stored inline; the
// writer's alias numbers and the walk's leaf expressions inline. Where a 32,000-object link's
// output goes now (its phases timed, medians): encoding 9-11 ms, the pool length 11-16, the
// writer's walk with its writes 55-70, the last writes, the sync and the rename 11-25 (the
// disk's: it takes the 44 MB more slowly than they are made), the exit 1 ms; at 2,001 objects
// 0.4, 0.4, 2.7-4.3 and 4.1-4.8 ms (the sync 3.1-3.4 of it). Tried and not kept: writeback
// started every quarter-megabyte, and the pool placed with each part of the body (the sync
// 0.7 ms shorter, the walk 0.4 ms longer); no background flush (32,000: the walk 70 -> 60 ms,
// the sync 19 -> 57); the file made long or allocated ahead, direct writes (slower alone);
// the pool's walk by module with its pointers asked for ahead, the publics asked for ahead,
// the writer asking for the modules ahead (no gain).
// Where the model's bytes go (the arena's fresh bytes by kind of object, counted with a
// temporary counter in one 32,000-object link): 66.1 MB in all, 2,066 bytes an object; 6
// instructions of 80 bytes an object (15.4 MB), the module of 328 (10.5 MB), 3 symbols of 72
// (6.9 MB), 2 labels of 104 (6.7 MB), the item lists 4.6 MB (half of it the output's one list),
// the publics' indexes 3.1 MB (a third the output's), 3 symbol expressions of 32 (3.1 MB), the
// section of 80, the alignment item the layout puts before each module's code, 80 (2.6 MB
// each), 2 label references of 40 (2.6 MB), 2 constants of 32 (2.0 MB), the fragment of 56
// (1.8 MB), the scope's names 1.5 MB, the rest 2 MB. About 230 bytes an object are made after
// reading (the alignment items, the resolved externals' expressions, the output's lists). The
// classes leave little padding: an item's 4-byte hole holds an instruction's opcode or a
// label's number, a symbol ends 4 bytes short of its 72; the one item field that a link of
// assembled code never fills (the instrumentation word, 4 bytes) would make no instruction
// smaller alone (the base item's 76 bytes and the opcode are 80). What stands out is state
// repeated in every object: the module's 7 containers and its own field, the section's list
// and the fragment's each hold the same arena's address (80 bytes an object), and every item
// has its two operand slots and three attribute words.
// Tried and not kept: one constant object for each value that instructions read into the
// linker's shared arena use (a table in the reader, the last constant of each slot; the
// output the same byte for byte). These inputs repeat few constants (module i uses i and
// i mod 1,000), so at most one constant an object (1 MB at 32,000 objects) could go, and a
// table of 64 slots took 995 (32 KB; one of 1,024 keeps no more of them, each slot being taken
// again within 1,024 modules). With the table of 1,024, at load average 8-10, taskset -c 6, 7
// rounds, the paired gain was 0.94x at 32,000 and 1.01x at 2,001 objects (peaks 84,616 /
// 84,772 and 7,332 / 9,364 KiB: a huge page less at 2,001, by where the boundary fell), and
// the processor time of 40 links of 2,001 objects alternated 34.5 against 33.4 ms (medians;
// pair ratio 0.96x): no gain beyond the machine's noise.
// The phases between reading and writing (marking, the transfer, the layouts, the optimiser's
// label search): fewer walks over the modules and the items (load average 4-13 on 15
// processors, every one busy), taskset -c 4, -before main's mclink (86802e04), -floor, six runs
// of 7 rounds as the changes came: the gain 2,001 objects 0.99-1.01x, 32,000 objects
// 0.96-1.10x, within this machine's noise (the last run 1.00x and 1.03x, with ld.lld's time
// over ours 1.99x and 0.90x); peak 84,856 -> 84,668 KiB and page faults 5,840 -> 5,599 at 32,000.
// Callgrind (an 8 MB last-level cache modelled): 32,000 objects 818.9 M -> 808.4 M instructions,
// last-level misses read 7.83 M -> 7.45 M and written 2.07 M -> 1.81 M; 2,001 objects 51.0 M ->
// 50.5 M instructions. The phases
// timed alone at 32,000 (medians of 15 links each, alternated, two runs): the plain layout with
// the label search 16.7-17.5 -> 14.5 ms, breaking apart 5.8-6.3 -> 4.1-4.2, marking
// 16.8-18.1 -> 16.7-17.5; 4-5 ms in all. What changed: the walk that adopts the reached modules
// gathers the reached fragments by name for the transfer, which no longer walks every module's
// sections again; the section symbols' walk notes the kept sections for marking; fragments are
// broken apart in one walk over the items, the new lists filled from the old ones; the label
// search notes only the labels not yet named when its walk meets them, and reads those alone
// afterwards; binding an undefined symbol tries the publics just after the last one bound;
// constant and register operands take the mark without the walk's list. Tried and not kept:
// asking for a fragment's items, or the object a few places down the walk's list, ahead while
// marking, and a prefetch distance of 24 items instead of 8 (no gain in the phases' times); the
// relaxing walk over the processor instructions alone, noted while placing (9.5 M instructions
// and 56,000 written lines more, 21,000 fewer misses); leaving every object already marked out
// of the walk's list (8.8 M instructions more). What remains of these phases (about 65 ms at
// 32,000) is the model's memory: every walk over the items takes some 400,000 misses.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sched.h>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Run {
    double seconds = -1;
    long peakKilobytes = 0;
};

// One process in directory cwd with its output thrown away; the wall time and its peak RSS.
// With started, the process is left running and its number put there (0 when it could not be
// started, with the reason in *spawnError); its output and errors go to log (relative to cwd)
// when one is named.
Run runProcess(const std::vector<std::string> &args, const std::string &cwd, pid_t *started = nullptr,
               const std::string &log = {}, int *spawnError = nullptr)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    if (log.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError)
        *spawnError = failed;
    if (failed)
        return run;
    if (started) {
        *started = pid;
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

// A generator step: the program and its arguments, the module it makes, the file (in the
// module's directory) that takes its output and errors until it has succeeded, and, when it
// writes its object aside, where that object is moved once it is made.
struct Step {
    std::vector<std::string> args;
    std::string module;
    std::string log;
    std::string made = {};
    std::string placed = {};
};

std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string commandLine(const std::vector<std::string> &args)
{
    std::string line;
    for (const std::string &a : args)
        line += (line.empty() ? "" : " ") + a;
    return line;
}

// The steps, at most jobs at a time, in cwd. Empty when every one succeeded; otherwise what the
// first failure was: the module, the command, how it ended and what it wrote. No new step
// starts after a failure; those running are waited for.
std::string runAll(const std::vector<Step> &steps, const std::string &cwd, int jobs)
{
    std::map<pid_t, size_t> running;
    size_t next = 0;
    std::string failure;
    while (true) {
        while (failure.empty() && int(running.size()) < std::max(1, jobs) && next < steps.size()) {
            const Step &step = steps[next];
            pid_t pid = 0;
            int error = 0;
            // A program that is being rebuilt (the build relinking has while this runs) cannot be
            // started for a moment: it is tried again for a few seconds before that counts.
            for (int attempt = 0; attempt < 50; ++attempt) {
                runProcess(step.args, cwd, &pid, step.log, &error);
                if (pid > 0 || (error != ETXTBSY && error != ENOENT && error != EAGAIN))
                    break;
                usleep(100000);
            }
            if (pid <= 0) {
                failure = "module " + step.module + ": could not start " + commandLine(step.args) + ": "
                    + std::strerror(error);
                break;
            }
            running.emplace(pid, next++);
        }
        if (running.empty())
            break;
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid < 0) {
            if (errno == EINTR)
                continue;
            return failure.empty() ? std::string("waiting for the generator: ") + std::strerror(errno) : failure;
        }
        const auto found = running.find(pid);
        if (found == running.end())
            continue;
        const Step &step = steps[found->second];
        running.erase(found);
        const std::string log = cwd + "/" + step.log;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            unlink(log.c_str());
            const std::string made = cwd + "/" + step.made, placed = cwd + "/" + step.placed;
            if (step.made.empty() || std::rename(made.c_str(), placed.c_str()) == 0)
                continue;
            if (failure.empty())
                failure = "module " + step.module + ": cannot move " + step.made + " to " + step.placed + " (in " + cwd
                    + "): " + std::strerror(errno);
            continue;
        }
        if (!failure.empty())
            continue;
        failure = "module " + step.module + ": " + commandLine(step.args) + " (in " + cwd + ") "
            + (WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                                 : "was ended by signal " + std::to_string(WTERMSIG(status)) + " ("
                       + strsignal(WTERMSIG(status)) + ")");
        const std::string text = readText(log);
        failure += text.empty() ? ", writing nothing" : ":\n" + text;
    }
    return failure;
}

std::string name(int i) { return "m" + std::to_string(i); }

// One module's source for has (upper case, .PUBLIC) and for llvm-mc (.globl); the same code.
// Empty when both are written, otherwise which could not be.
std::string writeModule(const std::string &dir, int i, int count)
{
    const std::string f = "f" + std::to_string(i), g = "g" + std::to_string(i);
    const std::string next = "f" + std::to_string(i + 1);
    const bool last = i + 1 == count;
    std::string ours, theirs;
    if (i == 0) {
        ours = "        .PUBLIC start\n        .EXTERN f1\n        .CODE\nstart:  CALL    #f1\n        JMP     start\n";
        theirs = "        .globl start\n        .text\nstart:  call    #f1\n        jmp     start\n";
    } else {
        const std::string k = std::to_string(i % 1000);
        ours = "        .PUBLIC " + f + ", " + g + "\n" + (last ? "" : "        .EXTERN " + next + "\n") + "        .CODE\n" + f
            + ":  MOV.W   #" + std::to_string(i) + ", R12\n        ADD.W   R12, R13\n        CMP.W   #" + k
            + ", R13\n        JNE     " + g + "\n        ADD.W   #1, R14\n" + g + ":  "
            + (last ? "RET\n" : "JMP     " + next + "\n");
        theirs = "        .globl " + f + ", " + g + "\n        .text\n" + f + ":  mov.w   #" + std::to_string(i)
            + ", r12\n        add.w   r12, r13\n        cmp.w   #" + k + ", r13\n        jne     " + g
            + "\n        add.w   #1, r14\n" + g + ":  " + (last ? "ret\n" : "jmp     " + next + "\n");
    }
    const std::string base = dir + "/" + name(i);
    for (const auto &[path, text] : {std::pair(base + ".s", &ours), std::pair(base + ".S", &theirs)}) {
        std::ofstream out(path);
        if (!(out << *text) || (out.close(), !out))
            return "cannot write " + path + ": " + std::strerror(errno);
    }
    return {};
}

bool exists(const std::string &path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0;
}

// Makes DIR/COUNT with both object sets unless a complete one is there already; empty when it
// is there, otherwise what failed.
std::string generate(const std::string &dir, int count, int jobs, const std::string &has, const std::string &mc)
{
    const std::string done = dir + "/complete";
    if (exists(done))
        return {};
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)
        return "cannot make " + dir + ": " + std::strerror(errno);
    // has looks through the directory it writes into for the temporaries of killed runs, a
    // cost that grows with the directory: it writes into a small one, and each object is moved
    // beside the others once it is made (at 32,000 objects, 40 ms a run at the end otherwise).
    const std::string aside = ".made";
    if (mkdir((dir + "/" + aside).c_str(), 0755) != 0 && errno != EEXIST)
        return "cannot make " + dir + "/" + aside + ": " + std::strerror(errno);
    std::vector<Step> steps;
    // A run that stopped half-way (an assembler that could not start) is taken up where it
    // stopped: a module whose two objects are there counts as made.
    for (int i = 0; i < count; ++i) {
        if (exists(dir + "/" + name(i) + ".kxo") && exists(dir + "/" + name(i) + ".o"))
            continue;
        if (const std::string error = writeModule(dir, i, count); !error.empty())
            return "module " + name(i) + ": " + error;
        const std::string made = aside + "/" + name(i) + ".kxo";
        steps.push_back({{has, name(i) + ".s", "-o", made}, name(i), name(i) + ".kxo.log", made, name(i) + ".kxo"});
        steps.push_back({{mc, "-triple=msp430", "-filetype=obj", "-o", name(i) + ".o", name(i) + ".S"}, name(i),
                         name(i) + ".o.log"});
    }
    std::printf("generating %d modules in %s...\n", count, dir.c_str());
    std::fflush(stdout);
    // The assemblers run on the processors the benchmark was given (taskset's set), like the links.
    if (std::string failure = runAll(steps, dir, jobs); !failure.empty())
        return failure;
    if (!(std::ofstream(done) << count << '\n'))
        return "cannot write " + done + ": " + std::strerror(errno);
    return {};
}

std::string tool(const char *bin, const char *name)
{
    const std::string path = std::string(bin) + "/" + name;
    return exists(path) ? path : std::string(name);
}

std::string findOnPath(std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        const char *path = std::getenv("PATH");
        std::string all = path ? path : "/usr/bin";
        size_t from = 0;
        while (from <= all.size()) {
            const size_t to = std::min(all.find(':', from), all.size());
            const std::string candidate = all.substr(from, to - from) + "/" + n;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
            from = to + 1;
        }
    }
    return {};
}

bool sameBytes(const std::string &a, const std::string &b)
{
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    const std::string first((std::istreambuf_iterator<char>(x)), std::istreambuf_iterator<char>());
    const std::string second((std::istreambuf_iterator<char>(y)), std::istreambuf_iterator<char>());
    return !first.empty() && first == second;
}

struct DiskInterrupts {
    int processor = -1;
    std::string name;
};

// The processor that has taken most of a disk queue's interrupts so far (a virtio block
// queue, NVMe, SATA), from /proc/interrupts; none where no such line is found.
DiskInterrupts diskInterrupts()
{
    std::ifstream in("/proc/interrupts");
    std::string line;
    if (!std::getline(in, line))
        return {};
    std::istringstream header(line);
    std::vector<int> processors;
    for (std::string word; header >> word;)
        processors.push_back(word.rfind("CPU", 0) == 0 ? std::atoi(word.c_str() + 3) : -1);
    DiskInterrupts best;
    unsigned long long most = 0;
    while (std::getline(in, line)) {
        const bool disk = (line.find("virtio") != std::string::npos && line.find("req") != std::string::npos)
            || line.find("nvme") != std::string::npos || line.find("ahci") != std::string::npos;
        if (!disk)
            continue;
        std::istringstream fields(line);
        std::string label;
        fields >> label;
        for (const int processor : processors) {
            unsigned long long count = 0;
            if (!(fields >> count))
                break;
            if (count > most) {
                most = count;
                best.processor = processor;
                best.name = line.substr(line.find_last_of(' ') + 1);
            }
        }
    }
    return best;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Waits until what was written to dir's file system is on the disk.
void settle(const std::string &dir)
{
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    syncfs(fd);
    close(fd);
}

} // namespace

int main(int argc, char **argv)
{
    std::string root = "/tmp/tarvex-link-objects";
    int jobs = 8, rounds = 5;
    std::string before;
    bool floor = false;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-j" && i + 1 < argc)
            jobs = std::atoi(argv[++i]);
        else if (a == "-dir" && i + 1 < argc)
            root = argv[++i];
        else if (a == "-before" && i + 1 < argc)
            before = argv[++i];
        else if (a == "-floor")
            floor = true;
        else if (a == "-rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            counts.push_back(std::atoi(a.c_str()));
    }
    if (counts.empty())
        counts = {500, 2001, 8000, 32000};
    // The links run in the inputs' directory: a path to the build before is taken from here.
    if (before.find('/') != std::string::npos)
        before = std::filesystem::absolute(before).lexically_normal().string();
    const std::string has = tool(TARVEX_BINARY_DIR "/bin", "has");
    const std::string mclink = tool(TARVEX_BINARY_DIR "/bin", "mclink");
    const std::string floorLink = tool(TARVEX_BINARY_DIR "/bench", "bench_link_floor");
    const std::string mc = findOnPath({"llvm-mc", "llvm-mc-14"});
    const std::string lld = findOnPath({"ld.lld", "ld.lld-14"});
    if (mc.empty() || lld.empty()) {
        std::printf("llvm-mc or ld.lld not installed\n");
        return 1;
    }
    std::error_code made;
    std::filesystem::create_directories(root, made);

    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    sched_getaffinity(0, sizeof cpus, &cpus);
    std::printf("processors this run may use: %d (pin with taskset -c N for one); median of %d alternated rounds\n",
                CPU_COUNT(&cpus), rounds);
    // mclink syncs its output before it replaces the old one and ld.lld does not: that wait ends
    // with the disk's interrupt, so mclink's figure moves with the core that takes it.
    std::printf("mclink's time includes writing and syncing its output (ld.lld writes without a sync); the sync's\n"
                "wait depends on which processor takes the disk's interrupts\n");
    const DiskInterrupts disk = diskInterrupts();
    if (disk.processor >= 0)
        std::printf("the disk's interrupts (%s) go to processor %d, %s\n", disk.name.c_str(), disk.processor,
                    CPU_ISSET(disk.processor, &cpus) ? (CPU_COUNT(&cpus) == 1 ? "the one this run is pinned to"
                                                                              : "one of this run's")
                                                     : "not one of this run's");
    std::printf("%7s %10s %10s %7s %11s %11s %9s %9s %4s %9s %4s", "objects", "mclink s", "ld.lld s", "speed",
                "mclink KiB", "ld.lld KiB", "us/object", "mclink wr", "%", "ld.lld wr", "%");
    if (!before.empty())
        std::printf(" %10s %11s %7s", "before s", "before KiB", "gain");
    if (floor)
        std::printf(" %10s %10s %7s %10s %10s", "floor s", "floor KiB", "limit", "spill s", "room s");
    std::printf("\n");
    for (const int count : counts) {
        const std::string dir = root + "/" + std::to_string(count);
        if (count < 2) {
            std::printf("%7d: a count of at least 2 objects is needed\n", count);
            return 1;
        }
        if (const std::string failure = generate(dir, count, jobs, has, mc); !failure.empty()) {
            std::printf("%7d: could not generate the inputs: %s\n", count, failure.c_str());
            return 1;
        }
        std::vector<std::string> ours = {mclink, "-l-", "-m1m", "-TCODE=0x4000-0xFFFFF", "-estart", "-o", "out.kxx"};
        std::vector<std::string> theirs = {lld, "-m", "msp430elf", "--threads=1", "-e", "start", "-Ttext=0x4000", "-o",
                                           "out.elf"};
        for (int i = 0; i < count; ++i) {
            ours.push_back(name(i) + ".kxo");
            theirs.push_back(name(i) + ".o");
        }
        std::vector<std::string> earlier = ours;
        if (!before.empty()) {
            earlier[0] = before;
            earlier[6] = "before.kxx";
        }
        std::vector<double> ourTimes, theirTimes, earlierTimes, floorTimes, spillTimes, gains;
        std::vector<double> ourWrites, theirWrites, noWrites;
        std::vector<std::string> ourWrite, theirWrite;
        const std::vector<std::string> noWrite = {floorLink, "-unsynced", "-size", "0", "-o", "nothing.out"};
        long ourPeak = 0, theirPeak = 0, earlierPeak = 0, floorPeak = 0;
        std::vector<std::string> floorOnce, floorSpill;
        int blocks = 1;
        // Each run starts from the same state: what the runs before it wrote is on the disk,
        // so that no run's time takes in the writeback of another's output.
        const auto timed = [&dir](const std::vector<std::string> &args) {
            settle(dir);
            return runProcess(args, dir);
        };
        // One round untimed first, each run as the rounds make it: the inputs and every program
        // are in memory, and every output has one of its own size to replace (the rename frees
        // the old file's blocks), for the side that runs first as for the others.
        {
            const Run a = timed(ours), b = timed(theirs);
            // Short links are noisy one by one: a round holds as many A B B A blocks as make
            // about two seconds of them.
            blocks = a.seconds > 0 ? std::clamp(int(0.5 / a.seconds + 0.5), 1, 16) : 1;
            if (a.seconds < 0 || b.seconds < 0) {
                std::printf("%7d: %s failed\n", count, a.seconds < 0 ? "mclink" : "ld.lld");
                return 1;
            }
            if (!before.empty() && timed(earlier).seconds < 0) {
                std::printf("%7d: %s failed\n", count, before.c_str());
                return 1;
            }
            struct stat mine{}, others{};
            stat((dir + "/out.kxx").c_str(), &mine);
            stat((dir + "/out.elf").c_str(), &others);
            ourWrite = {floorLink, "-size", std::to_string(mine.st_size), "-o", "write.kxx"};
            theirWrite = {floorLink, "-unsynced", "-size", std::to_string(others.st_size), "-o", "write.elf"};
            if (floor) {
                // The floor writes as many bytes as mclink's executable holds.
                floorOnce = {floorLink, "-size", std::to_string(mine.st_size), "-o", "floor.kxx"};
                for (int i = 0; i < count; ++i)
                    floorOnce.push_back(name(i) + ".kxo");
                floorSpill = floorOnce;
                floorSpill.insert(floorSpill.begin() + 1, "-spill");
            }
            const std::vector<std::string> *writers[] = {&noWrite, &ourWrite, &theirWrite, &floorOnce, &floorSpill};
            for (const std::vector<std::string> *args : writers)
                if (!args->empty() && timed(*args).seconds < 0) {
                    std::printf("%7d: %s failed\n", count, floorLink.c_str());
                    return 1;
                }
        }
        struct Side {
            const std::vector<std::string> *args;
            std::vector<double> *times;
            long *peak;
            std::string name;
        };
        // Each round runs the other sides once (in the reverse order every second round), then
        // blocks of ours and the build before side by side, twice each: A B B A, and B A A B the
        // next block. So the gain compares runs made moments apart, and over two blocks each of the
        // two is as often first, last and after either.
        std::vector<Side> others;
        if (floor) {
            others.push_back({&floorOnce, &floorTimes, &floorPeak, floorLink});
            others.push_back({&floorSpill, &spillTimes, nullptr, floorLink});
        }
        others.push_back({&theirs, &theirTimes, &theirPeak, "ld.lld"});
        others.push_back({&noWrite, &noWrites, nullptr, floorLink});
        others.push_back({&ourWrite, &ourWrites, nullptr, floorLink});
        others.push_back({&theirWrite, &theirWrites, nullptr, floorLink});
        const std::vector<Side> pair = {{&ours, &ourTimes, &ourPeak, "mclink"},
                                        before.empty() ? Side{&ours, &ourTimes, &ourPeak, "mclink"}
                                                       : Side{&earlier, &earlierTimes, &earlierPeak, before}};
        for (int r = 0; r < rounds; ++r) {
            std::vector<Side> order = others;
            if (r % 2)
                std::reverse(order.begin(), order.end());
            for (const Side &side : order) {
                const Run run = timed(*side.args);
                if (run.seconds < 0) {
                    std::printf("%7d: %s failed\n", count, side.name.c_str());
                    return 1;
                }
                side.times->push_back(run.seconds);
                if (side.peak)
                    *side.peak = std::max(*side.peak, run.peakKilobytes);
            }
            // The times printed are the medians of every run, like ld.lld's single ones.
            std::vector<double> all[2];
            for (int b = 0; b < blocks; ++b) {
                const int first = (r * blocks + b) % 2, second = 1 - first;
                double quickest[2] = {-1, -1};
                for (const int k : {first, second, second, first}) {
                    const Run run = timed(*pair[k].args);
                    if (run.seconds < 0) {
                        std::printf("%7d: %s failed\n", count, pair[k].name.c_str());
                        return 1;
                    }
                    quickest[k] = quickest[k] < 0 ? run.seconds : std::min(quickest[k], run.seconds);
                    all[before.empty() ? 0 : k].push_back(run.seconds);
                    *pair[k].peak = std::max(*pair[k].peak, run.peakKilobytes);
                }
                if (!before.empty())
                    gains.push_back(quickest[1] / quickest[0]);
            }
            ourTimes.push_back(median(all[0]));
            if (!before.empty())
                earlierTimes.push_back(median(all[1]));
        }
        const double o = median(ourTimes), t = median(theirTimes);
        const double nothing = median(noWrites);
        const double ow = std::max(0.0, median(ourWrites) - nothing), tw = std::max(0.0, median(theirWrites) - nothing);
        std::printf("%7d %10.4f %10.4f %6.2fx %11ld %11ld %9.2f %9.4f %3.0f%% %9.4f %3.0f%%", count, o, t, t / o, ourPeak,
                    theirPeak, o / count * 1e6, ow, 100 * ow / o, tw, 100 * tw / t);
        if (!before.empty()) {
            // The gain is the median of each round's pair, which the machine's load drifting
            // from round to round does not move.
            const double e = median(earlierTimes);
            std::printf(" %10.4f %11ld %6.2fx%s", e, earlierPeak, median(gains),
                        sameBytes(dir + "/out.kxx", dir + "/before.kxx") ? "" : "  OUTPUTS DIFFER");
        }
        if (floor) {
            const double f = median(floorTimes);
            std::printf(" %10.4f %10ld %6.2fx %10.4f %10.4f", f, floorPeak, t / f, median(spillTimes), t / 2 - f);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
