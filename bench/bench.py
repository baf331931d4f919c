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
    """Opens the listing benchmark's archives into the archive model; the program prints its own figures
    and its verdicts against the goals (the run with the median tree time is shown)."""
    program = os.path.join(BUILD, "bench", "bench_model.exe")
    for name in ("100000 files.7z", "100000 files.zip"):
        archive = os.path.join(WORK, name.replace(" ", "-"))
        make_archive(archive, os.path.join(WORK, "small"), ["-t7z" if name.endswith(".7z") else "-tzip"])
        runs = []
        for _ in range(RUNS):
            run_measured([WINE, program, archive], cwd=BIN)
            with open(os.path.join(WORK, "last-output.txt"), encoding="utf-8", errors="replace") as out:
                line = out.read().strip()
            tree_ms = float(line.split("), tree ")[1].split(" ms")[0])
            runs.append((tree_ms, line))
        runs.sort()
        print(f"model {name:<28} {runs[len(runs) // 2][1]}", flush=True)


def view_benchmarks():
    """Shows every file of the listing benchmark's archives in the archive view and sorts them by each
    column; the program prints its own figures and verdicts (the run with the median slowest sort is shown)."""
    program = os.path.join(BUILD, "bench", "bench_view.exe")
    if not os.path.exists(program):
        return
    for name in ("100000 files.7z", "100000 files.zip"):
        archive = os.path.join(WORK, name.replace(" ", "-"))
        make_archive(archive, os.path.join(WORK, "small"), ["-t7z" if name.endswith(".7z") else "-tzip"])
        runs = []
        for _ in range(RUNS):
            run_measured([WINE, program, archive], cwd=BIN)
            with open(os.path.join(WORK, "last-output.txt"), encoding="utf-8", errors="replace") as out:
                text = out.read().strip()
            slowest = float(text.split("sorting: slowest ")[1].split(" ms")[0])
            runs.append((slowest, text))
        runs.sort()
        print(f"view {name}: {runs[len(runs) // 2][1]}", flush=True)


def make_mixed_tree(root):
    """About 200 MB of mixed files: a few large ones (incompressible, text, sparse binary) and many small texts."""
    marker = os.path.join(root, ".complete")
    if os.path.exists(marker):
        return
    import random
    rng = random.Random(2024)
    words = [w.encode() for w in ("archive", "engine", "volume", "header", "stream", "folder", "method",
                                  "level", "format", "codec", "password", "item", "ravo", "tarnel")]

    def text(size):
        out = bytearray()
        while len(out) < size:
            line = b" ".join(rng.choice(words) + str(rng.randrange(10000)).encode() for _ in range(12))
            out += line + b"\n"
        return bytes(out[:size])

    large = os.path.join(root, "large")
    os.makedirs(large, exist_ok=True)
    with open(os.path.join(large, "random.bin"), "wb") as f:
        for _ in range(40):
            f.write(os.urandom(1 << 20))
    block = text(1 << 20)
    with open(os.path.join(large, "log.txt"), "wb") as f:
        for i in range(40):
            f.write(block[i * 997:] + block[:i * 997])
    with open(os.path.join(large, "image.raw"), "wb") as f:
        for i in range(20):
            f.write((bytes(4096) + os.urandom(4096)) * 128)
    for i in range(4000):
        folder = os.path.join(root, "small", f"d{i // 200:02d}")
        if i % 200 == 0:
            os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"f{i:05d}.txt"), "wb") as f:
            f.write(text(rng.randrange(2000, 48000)))
    open(marker, "w").close()


def creation_benchmarks():
    """Creates a 7z (LZMA2) and a zip (Deflate) of the mixed tree, through Tarnel and through 7z.exe."""
    tree = os.path.join(WORK, "mixed")
    make_mixed_tree(tree)
    creator = os.path.join(BUILD, "bench", "bench_create.exe")
    # format, method and level index for Tarnel; the same choices as 7z.exe switches.
    cases = (("7z LZMA2", "created.7z", ["7z", "", "3"], ["-t7z", "-mx=5", "-ms=on", "-mmt=on"]),
             ("zip Deflate", "created.zip", ["Zip", "Deflate", "3"], ["-tzip", "-mm=Deflate", "-mx=5", "-mfb=32", "-mmt=on"]))
    for name, file_name, ours_args, reference_switches in cases:
        archive = os.path.join(WORK, file_name)

        def timed(argv, cwd):
            times, peaks = [], []
            for _ in range(min(RUNS, 3)):   # a run takes minutes: three are enough for a median
                if os.path.exists(archive):
                    os.remove(archive)
                t, m = run_measured(argv, cwd)
                times.append(t)
                peaks.append(m)
            return statistics.median(times), max(peaks)

        ours = timed([WINE, creator, archive, tree, *ours_args], BIN)
        ref = timed([WINE, REFERENCE, "a", "-bso0", "-bsp0", *reference_switches, archive, "."], tree)
        report(f"create {name} (200 MB mixed)", ours, ref)


def extraction_benchmarks():
    """Extracts and tests a 7z (LZMA2) and a zip (Deflate) of the mixed tree, through Tarnel and through 7z.exe."""
    import shutil
    tree = os.path.join(WORK, "mixed")
    make_mixed_tree(tree)
    program = os.path.join(BUILD, "bench", "bench_extract.exe")
    out = os.path.join(WORK, "extracted")
    cases = (("7z LZMA2", "mixed.7z", ["-t7z", "-mx=5", "-ms=on"]),
             ("zip Deflate", "mixed.zip", ["-tzip", "-mm=Deflate", "-mx=5"]))
    for name, file_name, switches in cases:
        archive = os.path.join(WORK, file_name)
        make_archive(archive, tree, switches)

        def into_empty_folder(argv, cwd):
            times, peaks = [], []
            for _ in range(RUNS):
                shutil.rmtree(out, ignore_errors=True)
                os.makedirs(out)
                t, m = run_measured(argv, cwd)
                times.append(t)
                peaks.append(m)
            shutil.rmtree(out, ignore_errors=True)
            return statistics.median(times), max(peaks)

        ours = into_empty_folder([WINE, program, "x", archive, out], BIN)
        ref = into_empty_folder([WINE, REFERENCE, "x", "-y", "-bso0", "-bsp0", f"-o{out}", archive],
                                os.path.dirname(REFERENCE))
        report(f"extract {name} (200 MB mixed)", ours, ref)
        ours = measure([WINE, program, "t", archive], cwd=BIN)
        ref = measure([WINE, REFERENCE, "t", "-bso0", "-bsp0", archive], cwd=os.path.dirname(REFERENCE))
        report(f"test {name} (200 MB mixed)", ours, ref)


def chain_benchmarks():
    """Extracts the extraction benchmark's archives through the program's whole chain (callback
    factory, progress, the extraction's logic and dialog, the GUI thread pumping) beside the
    engine alone, and checks the goals: the chain adds at most 2 % to the engine's time, and the
    GUI thread never goes more than 100 ms without handling its messages."""
    import shutil
    program = os.path.join(BUILD, "bench", "bench_chain.exe")
    out = os.path.join(WORK, "extracted-chain")

    def figures(mode, archive):
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        run_measured([WINE, program, mode, archive, out], cwd=BIN)
        with open(os.path.join(WORK, "last-output.txt"), encoding="utf-8", errors="replace") as output:
            words = output.read().split()
        return {words[i]: float(words[i + 1]) for i in range(0, len(words) - 1, 2)}

    tree = os.path.join(WORK, "mixed")
    make_mixed_tree(tree)
    for name, file_name, switches in (("7z LZMA2", "mixed.7z", ["-t7z", "-mx=5", "-ms=on"]),
                                      ("zip Deflate", "mixed.zip", ["-tzip", "-mm=Deflate", "-mx=5"])):
        archive = os.path.join(WORK, file_name)
        make_archive(archive, tree, switches)
        engine, chain, gaps = [], [], []
        for _ in range(RUNS):   # alternated, so both sides see the same state of the disk cache
            engine.append(figures("engine", archive)["seconds"])
            run = figures("chain", archive)
            chain.append(run["seconds"])
            gaps.append(max(run["handler-ms"], run["probe-ms"]))
        shutil.rmtree(out, ignore_errors=True)
        t_engine, t_chain, gap = statistics.median(engine), statistics.median(chain), max(gaps)
        added = (t_chain / t_engine - 1) * 100
        print(f"chain extract {name:<20} engine {t_engine:8.3f} s | chain {t_chain:8.3f} s | added {added:+5.1f} %"
              f" ({'met' if added <= 2 else 'MISSED'}: goal +2 %) | longest GUI gap {gap:6.1f} ms"
              f" ({'met' if gap <= 100 else 'MISSED'}: goal 100 ms)", flush=True)


def main():
    os.makedirs(WORK, exist_ok=True)
    print(f"medians of {RUNS} runs; ratio = ours / 7z.exe")
    listing_benchmarks()
    model_benchmarks()
    view_benchmarks()
    creation_benchmarks()
    extraction_benchmarks()
    chain_benchmarks()


if __name__ == "__main__":
    main()
