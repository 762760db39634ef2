#!/usr/bin/env python3
"""The script engine's speed suite: runs each workload of bench/script/ under estest and under
duk, mujs and node (the last as an upper bound: it compiles to machine code) in the same run,
and reports wall time, processor time and peak memory of each, with estest's processor time as a
multiple of the faster of duk and mujs (the goal is 2 or less) and its peak as a multiple of
duk's (the goal is 3 or less). On a loaded machine wall times swing; the processor times are the
figures to compare. The peaks are /usr/bin/time's maximum resident size, library pages
included: estest's floor is QtCore's, about 6.8 MB before any of its own work.

    script_compare.py ESTEST [--scale S] [--repeat N] [--quick]

--quick runs every workload at a small scale and only checks that all engines print the same
result lines (CI runs it so; it times nothing)."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WORKLOADS = os.path.join(HERE, "script")
NODE_PRELUDE = ('global.print=(...a)=>console.log(a.map(String).join(" "));'
                '(0,eval)(require("fs").readFileSync(process.argv[1],"utf8"))')


def run_measured(command, directory):
    """Wall seconds, processor seconds, peak resident kilobytes, output and exit status of one run,
    measured by /usr/bin/time."""
    report = os.path.join(directory, "time.txt")
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    done = subprocess.run(["/usr/bin/time", "-o", report, "-f", "%e %U %S %M"] + command,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, timeout=600)
    with open(report, encoding="utf-8") as f:
        wall, user, system, peak = f.read().split()[-4:]
    return (float(wall), float(user) + float(system), int(peak), done.stdout.decode("utf-8", "replace"),
            done.stderr.decode("utf-8", "replace"), done.returncode)


def scaled_copy(path, scale, directory):
    # The workloads keep a SCALE defined before them.
    with open(path, encoding="utf-8") as f:
        text = f.read()
    target = os.path.join(directory, os.path.basename(path))
    with open(target, "w", encoding="utf-8") as f:
        f.write("var SCALE = %s;\n" % scale + text)
    return target


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("estest")
    parser.add_argument("--scale", default="1")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--quick", action="store_true")
    args = parser.parse_args()
    engines = [("estest", [args.estest])]
    for name, command in (("duk", ["duk"]), ("mujs", ["mujs"]), ("node", ["node", "-e", NODE_PRELUDE])):
        if shutil.which(command[0]):
            engines.append((name, command))
        else:
            print(f"notice: {command[0]} not found, its column is skipped")
    scale = "0.01" if args.quick else args.scale
    repeat = 1 if args.quick else args.repeat
    failures = 0
    with tempfile.TemporaryDirectory() as directory:
        for workload in sorted(f for f in os.listdir(WORKLOADS) if f.endswith(".js")):
            script = scaled_copy(os.path.join(WORKLOADS, workload), scale, directory)
            results = {}
            for name, command in engines:
                best = None
                for _ in range(repeat):
                    wall, cpu, peak, out, err, code = run_measured(command + [script], directory)
                    if code != 0:
                        print(f"FAIL {workload} under {name}: exit {code}\n{err}")
                        failures += 1
                        break
                    if best is None or wall < best[0]:
                        best = (wall, cpu, out, peak)
                if best:
                    results[name] = best
            outputs = {name: r[2] for name, r in results.items()}
            reference = outputs.get("estest")
            for name, out in outputs.items():
                if out != reference:
                    print(f"FAIL {workload}: estest and {name} print different results\n--- estest\n{reference}--- {name}\n{out}")
                    failures += 1
            if args.quick:
                print(f"ok   {workload}" if all(o == reference for o in outputs.values()) else f"bad  {workload}")
                continue
            line = f"{workload:18}"
            for name, command in engines:
                if name in results:
                    wall, cpu, _, peak = results[name]
                    line += f"  {name} {wall:6.2f}s wall {cpu:6.2f}s cpu {peak / 1024:6.1f}MB"
            peers = [results[n][1] for n in ("duk", "mujs") if n in results]
            if peers and "estest" in results:
                line += f"  cpu ratio {results['estest'][1] / max(min(peers), 0.01):.2f}"
            if "duk" in results and "estest" in results:
                line += f"  peak ratio to duk {results['estest'][3] / max(results['duk'][3], 1):.2f}"
            print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
