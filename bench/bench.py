#!/usr/bin/env python3
"""Benchmarks of the engine beside the console 7z.exe on the same 7z.dll, both under the same Wine.

Each case runs both sides several times and prints the medians, their ratio (ours / 7z.exe)
and the peak memory of each process.
"""
import os
import statistics
import subprocess
import sys
import time

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
WORK = os.path.join(BUILD, "bench-data")
WINE = "/usr/lib/wine/wine64"
RUNS = int(os.environ.get("BENCH_RUNS", "5"))
BIN = os.path.join(BUILD, "bin")
REFERENCE = os.path.join(BUILD, "reference", "7z.exe")


def run_measured(argv, cwd=None):
    """Runs one process; returns (seconds, peak resident kilobytes)."""
    # Output goes to a file: Wine treats /dev/null like a console and slows every write down.
    with open(os.path.join(WORK, "last-output.txt"), "wb") as out:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, cwd=cwd, stdout=out, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(proc.pid, 0)
        elapsed = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        err = proc.stderr.read().decode(errors="replace")
        raise SystemExit(f"failed ({proc.returncode}): {' '.join(argv)}\n{err}")
    return elapsed, usage.ru_maxrss


def measure(argv, cwd=None):
    times, peaks = [], []
    for _ in range(RUNS):
        t, m = run_measured(argv, cwd)
        times.append(t)
        peaks.append(m)
    return statistics.median(times), max(peaks)


def report(name, ours, reference):
    (t1, m1), (t2, m2) = ours, reference
    print(f"{name:<34} ours {t1:8.3f} s {m1 / 1024:8.1f} MB | 7z.exe {t2:8.3f} s {m2 / 1024:8.1f} MB"
          f" | ratio {t1 / t2:5.2f}", flush=True)


def make_small_files_tree(root, count):
    marker = os.path.join(root, ".complete")
    if os.path.exists(marker):
        return
    for i in range(count):
        d = os.path.join(root, f"d{i // 1000:03d}")
        if i % 1000 == 0:
            os.makedirs(d, exist_ok=True)
        with open(os.path.join(d, f"f{i:06d}.txt"), "w") as f:
            f.write(f"file {i}\n")
    open(marker, "w").close()


def make_archive(path, source, switches):
    if not os.path.exists(path):
        subprocess.run(["7zz", "a", "-bso0", "-bsp0", *switches, path, "."], cwd=source, check=True)


def listing_benchmarks():
    tree = os.path.join(WORK, "small")
    make_small_files_tree(tree, 100_000)
    lister = os.path.join(BUILD, "bench", "bench_list.exe")
    for name, switches in (("100000 files.7z", ["-t7z"]), ("100000 files.zip", ["-tzip"])):
        archive = os.path.join(WORK, name.replace(" ", "-"))
        make_archive(archive, tree, switches)
        ours = measure([WINE, lister, archive], cwd=BIN)
        ref = measure([WINE, REFERENCE, "l", archive], cwd=os.path.dirname(REFERENCE))
        report(f"list {name}", ours, ref)


def model_benchmarks():
    """Opens the listing benchmark's archives into the archive model; the program prints its own figures."""
    program = os.path.join(BUILD, "bench", "bench_model.exe")
    for name in ("100000 files.7z", "100000 files.zip"):
        archive = os.path.join(WORK, name.replace(" ", "-"))
        make_archive(archive, os.path.join(WORK, "small"), ["-t7z" if name.endswith(".7z") else "-tzip"])
        runs = []
        for _ in range(RUNS):
            run_measured([WINE, program, archive], cwd=BIN)
            with open(os.path.join(WORK, "last-output.txt"), encoding="utf-8", errors="replace") as out:
                line = out.read().strip()
            tree_ms = float(line.split(" tree ")[1].split(" ms")[0])
            runs.append((tree_ms, line))
        runs.sort()
        print(f"model {name:<28} {runs[len(runs) // 2][1]}", flush=True)


def main():
    os.makedirs(WORK, exist_ok=True)
    print(f"medians of {RUNS} runs; ratio = ours / 7z.exe")
    listing_benchmarks()
    model_benchmarks()


if __name__ == "__main__":
    main()
