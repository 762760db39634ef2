#!/usr/bin/env python3
"""Runs every script of this directory under estest and under the peer engines (node, duk,
mujs) and compares their standard output. A missing peer skips its column with a notice;
deviations.txt names the scripts or columns left out and why."""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
NODE_PRELUDE = ('global.print=(...a)=>console.log(a.map(String).join(" "));'
                '(0,eval)(require("fs").readFileSync(process.argv[1],"utf8"))')


def run(command):
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    done = subprocess.run(command, cwd=HERE, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def main():
    estest = sys.argv[1]
    skips = set()
    with open(os.path.join(HERE, "deviations.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                script, engine = line.split()[:2]
                skips.add((script, engine))
    peers = {}
    for name, command in (("node", ["node", "-e", NODE_PRELUDE]), ("duk", ["duk"]), ("mujs", ["mujs"])):
        if shutil.which(command[0]):
            peers[name] = command
        else:
            print(f"notice: {command[0]} not found, its column is skipped")
    scripts = sorted(f for f in os.listdir(HERE) if f.endswith(".js"))
    failures = 0
    for script in scripts:
        if (script, "*") in skips:
            print(f"skip {script} (deviations.txt)")
            continue
        code, ours, errors = run([estest, script])
        if code != 0:
            print(f"FAIL {script}: estest exit {code}\n{errors}")
            failures += 1
            continue
        for name, command in peers.items():
            if (script, name) in skips:
                print(f"skip {script} under {name} (deviations.txt)")
                continue
            _, theirs, their_errors = run(command + [script])
            if theirs != ours:
                failures += 1
                print(f"FAIL {script}: estest and {name} differ\n--- estest\n{ours}--- {name}\n{theirs}{their_errors}")
            else:
                print(f"ok   {script} = {name}")
    print(f"{len(scripts)} scripts, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
