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
# Runs of the cases that take minutes each under Wine (writing 100,000 files, creating 200 MB).
HEAVY_RUNS = int(os.environ.get("BENCH_HEAVY_RUNS", str(min(RUNS, 3))))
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


def make_listing_archive(path):
    """The listing benchmark's archive of 100,000 small files, in the format its name ends with;
    every section that opens it makes it when it is missing."""
    tree = os.path.join(WORK, "small")
    make_small_files_tree(tree, 100_000)
    make_archive(path, tree, ["-t7z" if path.endswith(".7z") else "-tzip"])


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
        make_listing_archive(archive)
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
        make_listing_archive(archive)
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


BARE = os.path.join(BUILD, "bench", "bench_bare.exe")


def run_figures(argv, cwd=None):
    """Runs one process; returns (seconds, peak resident kilobytes, the "name value" pairs it printed)."""
    seconds, peak = run_measured(argv, cwd)
    with open(os.path.join(WORK, "last-output.txt"), encoding="utf-8", errors="replace") as output:
        words = output.read().split()
    figures = {}
    for name, value in zip(words[::2], words[1::2]):
        try:
            figures[name] = float(value)
        except ValueError:
            pass
    return seconds, peak, figures


def read_through(path):
    """Reads a file, or every file below a folder, so that a timed run finds them in the disk
    cache whichever side runs first."""
    paths = [path] if os.path.isfile(path) else [os.path.join(folder, name)
                                                   for folder, _, names in os.walk(path) for name in names]
    for file_path in paths:
        with open(file_path, "rb") as f:
            while f.read(1 << 20):
                pass


def compare_with_bare(name, ours_argv, bare_argv, runs, before=None, inputs=()):
    """Alternates the engine's program and the bare harness (the format library driven directly,
    doing only the work); prints the engine's time and peak memory as ratios to the harness with
    their verdicts (goals: time 1.05, memory 1.2) and, where a figure misses, where the
    difference goes. The inputs (the archive, the source folder) are read through before every
    run, so that neither side pays alone for bringing them into the disk cache."""
    ours, bare = [], []
    for _ in range(runs):
        for side, argv in ((ours, ours_argv), (bare, bare_argv)):
            if before:
                before()
            for path in inputs:
                read_through(path)
            side.append(run_figures(argv, BIN))
    ours.sort(key=lambda run: run[0])
    bare.sort(key=lambda run: run[0])
    (t1, _, f1), (t2, _, f2) = ours[(len(ours) - 1) // 2], bare[(len(bare) - 1) // 2]
    m1, m2 = max(run[1] for run in ours), max(run[1] for run in bare)
    time_ratio, memory_ratio = t1 / t2, m1 / m2
    time_met, memory_met = time_ratio <= 1.05, memory_ratio <= 1.2
    print(f"bare {name:<32} engine {t1:8.3f} s {m1 / 1024:7.1f} MB | bare {t2:8.3f} s {m2 / 1024:7.1f} MB"
          f" | time {time_ratio:5.2f} ({'met' if time_met else 'MISSED'}: goal 1.05)"
          f" | memory {memory_ratio:5.2f} ({'met' if memory_met else 'MISSED'}: goal 1.2)", flush=True)
    if time_met and memory_met:
        return
    # The engine's "open" holds the loading of the format library; the harness prints it apart.
    open1, open2 = f1.get("open", 0), f2.get("load", 0) + f2.get("open", 0)
    work1, work2 = f1.get("work", 0), f2.get("work", 0)
    where = []
    if not time_met:
        where.append(f"opening {open1 - open2:+.3f} s, the work {work1 - work2:+.3f} s,"
                     f" the process's start and end {(t1 - open1 - work1) - (t2 - open2 - work2):+.3f} s")
    if not memory_met:
        items = f2.get("items", 0)
        extra = (m1 - m2) * 1024
        per_item = f" ({extra / items:.0f} bytes per item)" if items else ""
        held = f1.get("held", 0)
        if held:
            # What the interface makes a client hold (the item list handed over, the selection
            # of an extraction) is set apart from what the engine adds beyond it.
            held_note = (f", of which the records a client holds {held / 1048576:+.1f} MB"
                         f" and the engine beyond them {(extra - held) / 1048576:+.1f} MB")
        else:
            held_note = ""
        where.append(f"memory {extra / 1048576:+.1f} MB{per_item}{held_note}")
    print(f"{'':<5}{'':<32} where the difference goes: {'; '.join(where)}", flush=True)


def bare_benchmarks():
    """The engine (the same programs as beside 7z.exe) beside the format library driven directly by
    bench_bare: listing, extraction, test and creation on the 100,000-file and 200 MB archives."""
    import shutil
    make_small_files_tree(os.path.join(WORK, "small"), 100_000)
    make_mixed_tree(os.path.join(WORK, "mixed"))
    archives = (("100000 files.7z", "100000-files.7z", "small", ["-t7z"]),
                ("100000 files.zip", "100000-files.zip", "small", ["-tzip"]),
                ("200 MB mixed.7z", "mixed.7z", "mixed", ["-t7z", "-mx=5", "-ms=on"]),
                ("200 MB mixed.zip", "mixed.zip", "mixed", ["-tzip", "-mm=Deflate", "-mx=5"]))
    lister = os.path.join(BUILD, "bench", "bench_list.exe")
    extractor = os.path.join(BUILD, "bench", "bench_extract.exe")
    creator = os.path.join(BUILD, "bench", "bench_create.exe")
    out = os.path.join(WORK, "extracted-bare")
    heavy = HEAVY_RUNS

    def empty_output():
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)

    for name, file_name, tree, switches in archives:
        archive = os.path.join(WORK, file_name)
        make_archive(archive, os.path.join(WORK, tree), switches)
        compare_with_bare(f"list {name}", [WINE, lister, archive], [WINE, BARE, "l", archive], RUNS, inputs=[archive])
    for name, file_name, tree, switches in archives:
        # 100,000 files are written in minutes under Wine: the 7z archive stands for both formats.
        if file_name == "100000-files.zip":
            continue
        archive = os.path.join(WORK, file_name)
        runs = heavy
        compare_with_bare(f"extract {name}", [WINE, extractor, "x", archive, out], [WINE, BARE, "x", archive, out],
                          runs, before=empty_output, inputs=[archive])
        compare_with_bare(f"test {name}", [WINE, extractor, "t", archive], [WINE, BARE, "t", archive], runs,
                          inputs=[archive])
    shutil.rmtree(out, ignore_errors=True)
    # The engine's choices (format, method, level index) and the properties it gives the library for them.
    formats = (("7z", ["7z", "", "3"], ["x=5", "mt=on", "s=on"]),
               ("zip", ["Zip", "Deflate", "3"], ["x=5", "m=Deflate", "fb=32", "mt=on"]))
    for tree, label in (("small", "100000 files"), ("mixed", "200 MB mixed")):
        for extension, ours_args, properties in formats:
            if tree == "small" and extension == "zip":
                continue
            archive = os.path.join(WORK, f"created-bare.{extension}")

            def no_archive():
                if os.path.exists(archive):
                    os.remove(archive)

            source = os.path.join(WORK, tree)
            compare_with_bare(f"create {label}.{extension}", [WINE, creator, archive, source, *ours_args],
                              [WINE, BARE, "a", archive, source, *properties], heavy,
                              before=no_archive, inputs=[source])
            no_archive()


def chain_benchmarks():
    """Extracts the extraction benchmark's archives through the program's whole chain (callback
    factory, progress, the extraction's logic and dialog, the GUI thread pumping) beside the
    engine alone; times one report's round trip piece by piece beside the bare round trip of the
    same mechanism (a message to the GUI thread, answered through a result slot), and checks the
    goals: the chain adds at most the bare round trips it must make plus 5 % of the engine's
    time, and the GUI thread never goes more than 100 ms without handling its messages."""
    import shutil
    program = os.path.join(BUILD, "bench", "bench_chain.exe")
    out = os.path.join(WORK, "extracted-chain")

    def figures(*arguments):
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        return run_figures([WINE, program, *arguments], BIN)[2]

    tree = os.path.join(WORK, "mixed")
    make_mixed_tree(tree)
    for name, file_name, switches in (("7z LZMA2", "mixed.7z", ["-t7z", "-mx=5", "-ms=on"]),
                                      ("zip Deflate", "mixed.zip", ["-tzip", "-mm=Deflate", "-mx=5"])):
        archive = os.path.join(WORK, file_name)
        make_archive(archive, tree, switches)
        engine, chain, gaps, hops = [], [], [], []
        for _ in range(RUNS):   # alternated, so all sides see the same state of the disk cache
            engine.append(figures("engine", archive, out))
            run = figures("chain", archive, out)
            chain.append(run)
            gaps.append(max(run["handler-ms"], run["probe-ms"]))
            hops.append(figures("hops", archive, out))
        shutil.rmtree(out, ignore_errors=True)
        t_engine = statistics.median(run["seconds"] for run in engine)
        t_chain = statistics.median(run["seconds"] for run in chain)
        reports = int(statistics.median(run["reports"] for run in chain))
        # The bare round trip, back to back, and with the engine's time between two reports spent
        # between two round trips, as the chain makes them.
        between_us = t_engine / max(reports, 1) * 1e6
        bare = figures("bare", "4000")
        paced = figures("bare", "4000", f"{between_us:.0f}")
        hop = {key: statistics.median(run[key] for run in hops)
               for key in ("wake-gui-us", "dispatch-us", "logic-us", "drawing-us", "wake-caller-us", "hop-us",
                           "between-us", "start-ms")}
        gap = max(gaps)
        added = t_chain - t_engine
        print(f"chain extract {name:<20} engine {t_engine:8.3f} s | chain {t_chain:8.3f} s"
              f" | added {added:+7.3f} s ({(t_chain / t_engine - 1) * 100:+5.1f} %) | {reports} reports,"
              f" {added / max(reports, 1) * 1e6:6.1f} us each", flush=True)
        print(f"{'':<14}{'':<20} one report: wake the GUI thread {hop['wake-gui-us']:6.1f} us"
              f" (of which from the loop's taking the message {hop['dispatch-us']:4.1f} us),"
              f" the logic {hop['logic-us']:5.1f} us, drawing {hop['drawing-us']:5.1f} us,"
              f" wake the caller {hop['wake-caller-us']:6.1f} us = {hop['hop-us']:6.1f} us;"
              f" other GUI messages (painting, timers) {hop['between-us']:5.1f} us per report;"
              f" the first report (the dialog opens) {hop['start-ms']:5.1f} ms", flush=True)
        print(f"{'':<14}{'':<20} bare round trip: {bare['hop-us']:6.1f} us (wake the GUI thread"
              f" {bare['wake-gui-us']:6.1f} us, of which the post {bare['post-us']:5.1f} us,"
              f" wake the caller {bare['wake-caller-us']:6.1f} us;"
              f" with an event in place of the slot {bare['event-hop-us']:6.1f} us);"
              f" {paced['hop-us']:6.1f} us with the engine's {between_us:5.0f} us between two"
              f" (wake the GUI thread {paced['wake-gui-us']:6.1f} us, wake the caller {paced['wake-caller-us']:6.1f} us)",
              flush=True)
        for label, trip in (("back to back", bare["hop-us"]), ("paced as the engine", paced["hop-us"])):
            allowed = reports * trip / 1e6 + 0.05 * t_engine
            print(f"{'':<14}{'':<20} goal with the bare round trip {label}: added {added:6.3f} s <="
                  f" {reports} x {trip:6.1f} us + 5 % of the engine = {allowed:6.3f} s"
                  f" ({'met' if added <= allowed else 'MISSED'})", flush=True)
        print(f"{'':<14}{'':<20} longest GUI gap {gap:6.1f} ms ({'met' if gap <= 100 else 'MISSED'}: goal 100 ms)",
              flush=True)


def make_mixed_text(path, size):
    """A text file of the size with lines of mixed lengths (empty, short, long, a few very long),
    ended by CR LF, made once."""
    if os.path.exists(path) and os.path.getsize(path) == size:
        return
    import random
    rng = random.Random(7)
    words = [b"alpha", b"beta", b"gamma", b"delta", b"epsilon", b"zeta", b"eta", b"theta", b"\xe9t\xe9"]
    lines = []
    for _ in range(4096):
        kind = rng.random()
        length = 0 if kind < 0.1 else rng.randint(1, 40) if kind < 0.6 else rng.randint(41, 200) \
            if kind < 0.98 else rng.randint(1000, 20000)
        line = b" ".join(rng.choice(words) for _ in range(length // 6 + 1))[:length]
        lines.append(line + b"\r\n")
    block = b"".join(lines)
    with open(path + ".part", "wb") as out:
        written = 0
        while written < size:
            piece = block[:size - written]
            out.write(piece)
            written += len(piece)
    os.replace(path + ".part", path)


def viewer_benchmarks():
    """The internal viewer over a 1 GB text file of mixed line lengths: the time until its first page
    is drawn (beside the same for a 1 MB file: the index is built in the background, so the size must
    not count), the indexing rate beside a plain sequential read of the same file, and the index's
    memory per line."""
    program = os.path.join(BUILD, "bench", "bench_viewer.exe")
    if not os.path.exists(program):
        return
    large = os.path.join(WORK, "viewer-1gb.txt")
    small = os.path.join(WORK, "viewer-1mb.txt")
    make_mixed_text(large, 1 << 30)
    make_mixed_text(small, 1 << 20)

    def median_of(arguments, key):
        runs = sorted((run_figures([WINE, program, *arguments], BIN)[2] for _ in range(RUNS)), key=lambda r: r[key])
        return runs[len(runs) // 2]

    first_large = median_of(["first-page", large], "first-page-ms")
    first_small = median_of(["first-page", small], "first-page-ms")
    page_ms = first_large["first-page-ms"]
    print(f"viewer first page of 1 GB   {page_ms:8.1f} ms | of 1 MB {first_small['first-page-ms']:8.1f} ms"
          f" ({'met' if page_ms <= 100 else 'MISSED'}: goal 100 ms)", flush=True)
    runs = []
    for _ in range(RUNS):   # alternated, so both sides see the same state of the disk cache
        runs.append((run_figures([WINE, program, "index", large], BIN)[2],
                     run_figures([WINE, program, "read", large], BIN)[2]))
    index = sorted((r[0] for r in runs), key=lambda r: r["seconds"])[len(runs) // 2]
    read = sorted((r[1] for r in runs), key=lambda r: r["seconds"])[len(runs) // 2]
    ratio = index["mb-per-s"] / read["mb-per-s"]
    per_line = index["index-bytes-per-line"]
    print(f"viewer indexing of 1 GB     {index['mb-per-s']:8.1f} MB/s | plain read {read['mb-per-s']:8.1f} MB/s"
          f" | ratio {ratio:5.2f} ({'met' if ratio >= 0.5 else 'MISSED'}: goal 0.5)"
          f" | {int(index['lines'])} lines, index {per_line:5.2f} bytes a line"
          f" ({'met' if per_line <= 8 else 'MISSED'}: goal 8)", flush=True)


SECTIONS = {
    "list": lambda: listing_benchmarks(),
    "model": lambda: model_benchmarks(),
    "view": lambda: view_benchmarks(),
    "create": lambda: creation_benchmarks(),
    "extract": lambda: extraction_benchmarks(),
    "bare": lambda: bare_benchmarks(),
    "chain": lambda: chain_benchmarks(),
    "program": lambda: program_benchmarks(),
    "cmdline": lambda: command_line_benchmarks(),
    "viewer": lambda: viewer_benchmarks(),
    "extract_command": lambda: extract_command_benchmarks(),
    "new_archive_command": lambda: new_archive_command_benchmarks(),
}


def extract_command_benchmarks():
    """Extracts the extraction benchmark's archives through the extract command, its dialog
    answered at once, beside 7z.exe x into an empty folder; goal: at most 1.05 times as long.
    Where the time goes: the archive opened in the model, the dialog until it was answered, and
    the extraction with its progress dialog (the chain's share is the chain benchmark's subject)."""
    import shutil
    tree = os.path.join(WORK, "mixed")
    make_mixed_tree(tree)
    program = os.path.join(BUILD, "bench", "bench_extract_command.exe")
    out = os.path.join(WORK, "extracted-command")
    for name, file_name, switches in (("7z LZMA2", "mixed.7z", ["-t7z", "-mx=5", "-ms=on"]),
                                      ("zip Deflate", "mixed.zip", ["-tzip", "-mm=Deflate", "-mx=5"])):
        archive = os.path.join(WORK, file_name)
        make_archive(archive, tree, switches)
        runs = {"ours": [], "ref": []}
        phases = {"open": [], "dialog": [], "extraction": []}
        for _ in range(HEAVY_RUNS):
            shutil.rmtree(out, ignore_errors=True)
            os.makedirs(out)
            seconds, peak, figures = run_figures([WINE, program, archive, out], BIN)
            runs["ours"].append((seconds, peak))
            for phase in phases:
                phases[phase].append(figures.get(phase, 0.0))
            shutil.rmtree(out, ignore_errors=True)
            os.makedirs(out)
            runs["ref"].append(run_measured([WINE, REFERENCE, "x", "-y", "-bso0", "-bsp0", f"-o{out}", archive],
                                            os.path.dirname(REFERENCE)))
        shutil.rmtree(out, ignore_errors=True)
        ours = (statistics.median(t for t, _ in runs["ours"]), max(m for _, m in runs["ours"]))
        ref = (statistics.median(t for t, _ in runs["ref"]), max(m for _, m in runs["ref"]))
        report(f"extract command {name}", ours, ref)
        ratio = ours[0] / ref[0]
        print(f"  extract command {name}: {ratio:5.2f} ({'met' if ratio <= 1.05 else 'MISSED'}: goal 1.05)", flush=True)
        median = {phase: statistics.median(values) for phase, values in phases.items()}
        print(f"  where the time goes: opening in the model {median['open']:.3f} s, the dialog until answered"
              f" {median['dialog']:.3f} s, the extraction with its progress {median['extraction']:.3f} s,"
              f" the process's start and end {ours[0] - sum(median.values()):.3f} s", flush=True)



def new_archive_command_benchmarks():
    """Creates an archive of the mixed tree through the new-archive command, its questions answered
    by the record the dialogs hand on (name, format by extension, method, level, every item of the
    folder), beside 7z.exe a with the same settings; goal: at most 1.05 times as long. Where the
    time goes: the command until its scan was queued, and the scan and creation with progress."""
    tree = os.path.join(WORK, "mixed")
    make_mixed_tree(tree)
    program = os.path.join(BUILD, "bench", "bench_new_archive_command.exe")
    # method and level index (3 is level 5) for the command; the same choices as 7z.exe switches.
    cases = (("7z LZMA2", "command.7z", ["LZMA2", "3"], ["-t7z", "-m0=LZMA2", "-mx=5", "-ms=on", "-mmt=on"]),
             ("zip Deflate", "command.zip", ["Deflate", "3"], ["-tzip", "-mm=Deflate", "-mx=5", "-mmt=on"]))
    for name, file_name, ours_args, reference_switches in cases:
        archive = os.path.join(WORK, file_name)
        runs = {"ours": [], "ref": []}
        phases = {"command": [], "creation": []}
        for _ in range(HEAVY_RUNS):   # alternated, so both sides see the same state of the disk cache
            if os.path.exists(archive):
                os.remove(archive)
            seconds, peak, figures = run_figures([WINE, program, archive, tree, *ours_args], BIN)
            runs["ours"].append((seconds, peak))
            for phase in phases:
                phases[phase].append(figures.get(phase, 0.0))
            os.remove(archive)
            runs["ref"].append(run_measured([WINE, REFERENCE, "a", "-bso0", "-bsp0", *reference_switches,
                                             archive, "."], tree))
        if os.path.exists(archive):
            os.remove(archive)
        ours = (statistics.median(t for t, _ in runs["ours"]), max(m for _, m in runs["ours"]))
        ref = (statistics.median(t for t, _ in runs["ref"]), max(m for _, m in runs["ref"]))
        report(f"new archive command {name}", ours, ref)
        ratio = ours[0] / ref[0]
        print(f"  new archive command {name}: {ratio:5.2f} ({'met' if ratio <= 1.05 else 'MISSED'}: goal 1.05)",
              flush=True)
        median = {phase: statistics.median(values) for phase, values in phases.items()}
        print(f"  where the time goes: the command until its scan was queued {median['command']:.3f} s,"
              f" the scan and creation with their progress {median['creation']:.3f} s,"
              f" the process's start and end {ours[0] - sum(median.values()):.3f} s", flush=True)

def program_benchmarks():
    """Ravo.exe as its user starts it: the listing benchmark's archives given on its command line,
    timed until its list shows the root items, beside 7z.exe listing the same archive; its start-up
    beside the least windowed program; the memory it keeps per item. The program's settings files
    are put back afterwards."""
    program = os.path.join(BIN, "Ravo.exe")
    bench = os.path.join(BUILD, "bench", "bench_program.exe")
    minimal = os.path.join(BUILD, "bench", "bench_window.exe")
    if not os.path.exists(program) or not os.path.exists(bench):
        print("program: Ravo.exe is not built", flush=True)
        return

    def figures(*args):
        run_measured([WINE, bench, *args], cwd=BIN)
        with open(os.path.join(WORK, "last-output.txt"), encoding="utf-8", errors="replace") as output:
            words = output.read().split()
        return {words[i]: float(words[i + 1]) for i in range(0, len(words) - 1, 2)}

    settings = os.path.join(os.environ.get("WINEPREFIX", os.path.join(BUILD, "wineprefix")),
                            "drive_c", "users", os.environ.get("USER", "root"), "AppData", "Local", "Ravo")
    kept = {}
    for name in ("Settings.xml", "Recents.xml"):
        path = os.path.join(settings, name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                kept[path] = f.read()
    try:
        starts = [figures("start", program) for _ in range(RUNS)]
        minimal_starts = [figures("start", minimal) for _ in range(RUNS)]
        t_ours = statistics.median(s["painted-ms"] for s in starts)
        t_minimal = statistics.median(s["painted-ms"] for s in minimal_starts)
        idle = statistics.median(s["private-bytes"] for s in starts)
        ratio = t_ours / t_minimal
        print(f"program start-up to a painted window  ours {t_ours:8.1f} ms | least window {t_minimal:8.1f} ms"
              f" | ratio {ratio:5.2f} ({'met' if ratio <= 1.5 else 'MISSED'}: goal 1.5)", flush=True)
        for name in ("100000 files.7z", "100000 files.zip"):
            archive = os.path.join(WORK, name.replace(" ", "-"))
            make_listing_archive(archive)
            windows_archive = "Z:" + archive.replace("/", "\\")
            runs = sorted((figures("open", program, windows_archive, os.path.basename(archive)) for _ in range(RUNS)),
                          key=lambda r: r["total-ms"])
            run = runs[len(runs) // 2]
            reference = measure([WINE, REFERENCE, "l", archive], cwd=os.path.dirname(REFERENCE))[0] * 1000
            engine = figures("engine", windows_archive)
            per_item = (run["private-bytes"] - idle - engine["engine-bytes"]) / engine["items"]
            ratio = run["total-ms"] / reference
            gui = max(r["gui-answer-ms"] for r in runs)
            print(f"program open {name:<18} {run['total-ms']:8.1f} ms (start {run['start-ms']:.1f}, open"
                  f" {run['open-ms']:.1f}, tree {run['tree-ms']:.1f}, list {run['list-ms']:.1f}) | 7z.exe l"
                  f" {reference:8.1f} ms | ratio {ratio:5.2f} ({'met' if ratio <= 1.0 else 'MISSED'}: goal 1.0)"
                  f" | longest GUI answer {gui:6.1f} ms ({'met' if gui <= 100 else 'MISSED'}: goal 100 ms)"
                  f" | {per_item:6.1f} bytes per item beyond the engine's records"
                  f" ({'met' if per_item <= 300 else 'MISSED'}: goal 300)", flush=True)
    finally:
        for path, content in kept.items():
            with open(path, "wb") as f:
                f.write(content)


def command_line_benchmarks():
    """Ravo.exe started with a one-letter command line, as a whole process (start-up, the hidden
    window, the progress chain, the exit), beside 7z.exe with the same settings: "-ed" extraction
    of the mixed zip into an empty folder, and "-r -p -a" creation of a zip of the mixed tree with
    Deflate at the normal level ("-ld3"). Goal: at most 1.05 times the console program's time.
    A run that does not end in time is stopped and reported."""
    import shutil
    tree = os.path.join(WORK, "mixed")
    make_mixed_tree(tree)
    ravo = os.path.join(BIN, "Ravo.exe")
    archive = os.path.join(WORK, "mixed.zip")
    make_archive(archive, tree, ["-tzip", "-mm=Deflate", "-mx=5"])
    out = os.path.join(WORK, "extracted-cmdline")
    created = os.path.join(WORK, "created-cmdline.zip")

    def windows_path(path):
        return "Z:" + path.replace("/", "\\")

    def run_program(argv, cwd, limit):
        """Seconds of one run of Ravo.exe, or None when it did not end within limit seconds."""
        with open(os.path.join(WORK, "last-output.txt"), "wb") as output:
            start = time.perf_counter()
            proc = subprocess.Popen(argv, cwd=cwd, stdout=output, stderr=output)
            try:
                proc.wait(timeout=limit)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
                return None
            return time.perf_counter() - start

    def compare(name, ours_argv, ours_cwd, reference_argv, reference_cwd, prepare):
        ours, reference = [], []
        for _ in range(min(RUNS, 3)):
            prepare()
            reference.append(run_measured(reference_argv, reference_cwd)[0])
            prepare()
            seconds = run_program(ours_argv, ours_cwd, max(60.0, 20 * reference[-1]))
            if seconds is None:
                print(f"{name:<34} Ravo.exe did not end in time: not measured", flush=True)
                return
            ours.append(seconds)
        t1, t2 = statistics.median(ours), statistics.median(reference)
        print(f"{name:<34} ours {t1:8.3f} s | 7z.exe {t2:8.3f} s | ratio {t1 / t2:5.2f}"
              f" ({'met' if t1 / t2 <= 1.05 else 'MISSED'}: goal 1.05)", flush=True)

    def empty_out():
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)

    def no_archive():
        if os.path.exists(created):
            os.remove(created)

    # The program's settings files are put back afterwards.
    settings = os.path.join(os.environ.get("WINEPREFIX", os.path.join(BUILD, "wineprefix")),
                            "drive_c", "users", os.environ.get("USER", "root"), "AppData", "Local", "Ravo")
    kept = {}
    for name in ("Settings.xml", "Recents.xml"):
        path = os.path.join(settings, name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                kept[path] = f.read()
    try:
        compare("command line -ed zip (200 MB mixed)", [WINE, ravo, "-ed", windows_path(archive), windows_path(out)],
                BIN, [WINE, REFERENCE, "x", "-y", "-bso0", "-bsp0", f"-o{out}", archive], os.path.dirname(REFERENCE),
                empty_out)
        shutil.rmtree(out, ignore_errors=True)
        compare("command line -a zip (200 MB mixed)",
                [WINE, ravo, "-r", "-p", "-ld3", "-a", windows_path(created), windows_path(tree)], BIN,
                [WINE, REFERENCE, "a", "-bso0", "-bsp0", "-tzip", "-mm=Deflate", "-mx=5", created, "."], tree,
                no_archive)
        no_archive()
    finally:
        for path, content in kept.items():
            with open(path, "wb") as f:
                f.write(content)


def main():
    os.makedirs(WORK, exist_ok=True)
    # BENCH_ONLY=chain,bare runs some sections alone, for work on one of them.
    only = [name for name in os.environ.get("BENCH_ONLY", "").split(",") if name]
    print(f"medians of {RUNS} runs ({HEAVY_RUNS} of the cases that take minutes); ratio = ours / 7z.exe")
    for name, section in SECTIONS.items():
        if not only or name in only:
            section()


if __name__ == "__main__":
    main()
