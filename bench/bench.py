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
# Runs of the cases that take minutes each under Wine (writing 100,000 files, creating 200 MB):
# at least three, so that each figure has a median and a spread.
HEAVY_RUNS = max(3, int(os.environ.get("BENCH_HEAVY_RUNS", "3")))
BIN = os.path.join(BUILD, "bin")
REFERENCE = os.path.join(BUILD, "reference", "7z.exe")


# A child's peak resident size as the kernel reports it to its parent includes the high-water
# mark of the process it was forked from: this script's own, which reading the inputs and
# checking results raises above many a measured program's peak. Every measured program is
# therefore started by GNU time, a small process, which forks it and reports its peak alone.
TIME = "/usr/bin/time"
PEAK_PREFIX = "ravo-bench-peak-kb"


def run_measured(argv, cwd=None):
    """Runs one process; returns (seconds, peak resident kilobytes)."""
    # Output goes to a file: Wine treats /dev/null like a console and slows every write down.
    with open(os.path.join(WORK, "last-output.txt"), "wb") as out:
        start = time.perf_counter()
        proc = subprocess.Popen([TIME, "-f", f"{PEAK_PREFIX} %M", *argv], cwd=cwd, stdout=out, stderr=subprocess.PIPE)
        err = proc.stderr.read().decode(errors="replace")
        proc.wait()
        elapsed = time.perf_counter() - start
    lines = err.rstrip().splitlines()
    peak = int(lines[-1].split()[-1]) if lines and lines[-1].startswith(PEAK_PREFIX) else 0
    if proc.returncode != 0:
        raise SystemExit(f"failed ({proc.returncode}): {' '.join(argv)}\n{err}")
    return elapsed, peak


def median(values):
    """The median, the lower of the two middle values for an even count (a value that was measured)."""
    ordered = sorted(values)
    return ordered[(len(ordered) - 1) // 2]


def spread(values, scale=1.0, digits=3):
    """The range of the runs' figures, printed beside every median: "[low-high]"."""
    return f"[{min(values) * scale:.{digits}f}-{max(values) * scale:.{digits}f}]"


def verdict(met):
    return "met" if met else "MISSED"


def alternate(sides, runs, before=None, inputs=()):
    """Runs every side once in turn, `runs` times over (ours, reference, ours, reference...), each
    after the same warm-up: before() and the inputs read through into the disk cache, so that no
    side pays alone for bringing them in or profits alone from another's leftovers. A side is a
    function that runs once and returns its figures; returns the list of figures of each side."""
    results = [[] for _ in sides]
    for _ in range(runs):
        for figures, side in zip(results, sides):
            if before:
                before()
            for path in inputs:
                read_through(path)
            figures.append(side())
    return results


def report(name, runs):
    """Prints the medians of alternated runs of ours and 7z.exe ((seconds, peak) each) with spreads."""
    (t1, m1), (t2, m2) = [(median(t for t, _ in runs[side]), max(m for _, m in runs[side])) for side in ("ours", "ref")]
    print(f"{name:<34} ours {t1:8.3f} s {spread([t for t, _ in runs['ours']])} {m1 / 1024:8.1f} MB"
          f" | 7z.exe {t2:8.3f} s {spread([t for t, _ in runs['ref']])} {m2 / 1024:8.1f} MB"
          f" | ratio {t1 / t2:5.2f}", flush=True)


def measure(argv, cwd=None):
    times, peaks = [], []
    for _ in range(RUNS):
        t, m = run_measured(argv, cwd)
        times.append(t)
        peaks.append(m)
    return statistics.median(times), max(peaks)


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


def figure_in(text, name):
    """The number printed after the word `name` in a program's output."""
    import re
    found = re.search(r"(?:^|\s)" + re.escape(name) + r"\s+([-+0-9.eE]+)", text)
    if not found:
        raise SystemExit(f"no figure {name} in: {text[:400]}")
    return float(found.group(1))


def output_of_runs(argv, runs, key, cwd=BIN):
    """Runs a program that prints its own figures `runs` times; returns the texts, sorted by the
    figure `key`, and that figure's values."""
    texts = []
    for _ in range(runs):
        run_measured(argv, cwd=cwd)
        with open(os.path.join(WORK, "last-output.txt"), encoding="utf-8", errors="replace") as out:
            texts.append(out.read().strip())
    texts.sort(key=lambda text: figure_in(text, key))
    return texts, [figure_in(text, key) for text in texts]


def model_benchmarks():
    """Opens the listing benchmark's archives into the archive model: the process's first tree
    beside the engine's listing; the program prints its own figures and verdicts (the run with
    the median first tree is shown, with the spread of the runs)."""
    program = os.path.join(BUILD, "bench", "bench_model.exe")
    for name in ("100000 files.7z", "100000 files.zip"):
        archive = os.path.join(WORK, name.replace(" ", "-"))
        make_listing_archive(archive)
        texts, shares = output_of_runs([WINE, program, archive], max(RUNS, 3), "first-tree-share")
        print(f"model {name:<28} {texts[(len(texts) - 1) // 2].splitlines()[0]}"
              f" | first tree / listing over the runs {spread(shares, digits=2)}", flush=True)


def view_benchmarks():
    """Shows every file of the listing benchmark's archives in the archive view and sorts them by
    each column, each sort starting from another column's order and including the repaint; and
    "Select all" on a list of 200,000 rows. The program prints its own figures and verdicts (the
    run with the median slowest sort is shown, with the spread of the runs)."""
    program = os.path.join(BUILD, "bench", "bench_view.exe")
    if not os.path.exists(program):
        return
    for name in ("100000 files.7z", "100000 files.zip", "200000 files.zip"):
        archive = os.path.join(WORK, name.replace(" ", "-"))
        if name.startswith("200000"):
            make_zip_of_empty_files(archive, folders=200, per_folder=1000)
        else:
            make_listing_archive(archive)
        texts, slowest = output_of_runs([WINE, program, archive], max(RUNS, 3), "slowest-share")
        selects = [figure_in(text, "select-all-ms") for text in texts]
        print(f"view {name}: {texts[(len(texts) - 1) // 2]}", flush=True)
        print(f"view {name}: slowest sort / listing {median(slowest):5.2f} ({verdict(median(slowest) <= 0.25)}: goal 0.25,"
              f" every column, repaint included) over the runs {spread(slowest)};"
              f" \"Select all\" {median(selects):.1f} ms {spread(selects, digits=1)}"
              f" ({verdict(median(selects) <= 100)}: goal 100 ms)", flush=True)


def make_zip_of_empty_files(path, folders, per_folder):
    """A zip of folders x per_folder empty files (d000/f000000.txt...), written directly: a tree
    of a million files on disk would take longer to make than the archive."""
    if os.path.exists(path):
        return
    import zipfile
    with zipfile.ZipFile(path + ".part", "w", zipfile.ZIP_STORED) as archive:
        number = 0
        for folder in range(folders):
            for _ in range(per_folder):
                info = zipfile.ZipInfo(f"d{folder:03d}/f{number:07d}.txt", date_time=(2024, 1, 2, 3, 4, 6))
                archive.writestr(info, b"")
                number += 1
    os.replace(path + ".part", path)


def print_benchmarks():
    """Prints every file of the listing benchmark's archive (100,000 files) and of one of 10,000 files onto
    metafile pages; the program prints its figures and verdict (goal: at most 2 s per 10,000 items, so the
    larger list costs about ten times the smaller one). The run with the median time is shown."""
    program = os.path.join(BUILD, "bench", "bench_print.exe")
    if not os.path.exists(program):
        return
    small = os.path.join(WORK, "small-10000")
    make_small_files_tree(small, 10_000)
    archives = [("10000 files.zip", os.path.join(WORK, "10000-files.zip")),
                ("100000 files.zip", os.path.join(WORK, "100000-files.zip"))]
    make_archive(archives[0][1], small, ["-tzip"])
    make_listing_archive(archives[1][1])
    for name, archive in archives:
        runs = []
        for _ in range(HEAVY_RUNS):
            run_measured([WINE, program, archive], cwd=BIN)
            with open(os.path.join(WORK, "last-output.txt"), encoding="utf-8", errors="replace") as out:
                text = out.read().strip()
            runs.append((float(text.split(" in ")[1].split(" s")[0]), text))
        runs.sort()
        print(f"print {name}: {runs[len(runs) // 2][1]}", flush=True)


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


def compare_with_bare(name, ours_argv, bare_argv, runs, before=None, inputs=(), reference=None):
    """Alternates the engine's program, the bare harness (the format library driven directly,
    doing only the work) and, for information, the console 7z.exe (reference: its argv and
    folder); judges the engine's time and peak memory against the harness (goals: time 1.05,
    memory 1.2) and, where a figure misses, prints where the difference goes. Every figure is the
    median of the runs with their spread. The inputs (the archive, the source folder) are read
    through before every run, so that no side pays alone for bringing them into the disk cache."""
    sides = [lambda: run_figures(ours_argv, BIN), lambda: run_figures(bare_argv, BIN)]
    if reference:
        sides.append(lambda: run_figures(reference[0], reference[1]))
    results = alternate(sides, runs, before=before, inputs=inputs)
    ours, bare = results[0], results[1]
    by_time = lambda run: run[0]
    (t1, _, f1), (t2, _, f2) = median_run(ours, by_time), median_run(bare, by_time)
    m1, m2 = max(run[1] for run in ours), max(run[1] for run in bare)
    time_ratio, memory_ratio = t1 / t2, m1 / m2
    time_met, memory_met = time_ratio <= 1.05, memory_ratio <= 1.2
    seven = ""
    if reference:
        t3 = median(run[0] for run in results[2])
        m3 = max(run[1] for run in results[2])
        seven = (f" | 7z.exe {t3:8.3f} s {spread([r[0] for r in results[2]])} {m3 / 1024:7.1f} MB"
                 f" (engine / 7z.exe {t1 / t3:5.2f}, for information)")
    print(f"bare {name:<32} engine {t1:8.3f} s {spread([r[0] for r in ours])} {m1 / 1024:7.1f} MB"
          f" | bare {t2:8.3f} s {spread([r[0] for r in bare])} {m2 / 1024:7.1f} MB"
          f" | time {time_ratio:5.2f} ({verdict(time_met)}: goal 1.05)"
          f" | memory {memory_ratio:5.2f} ({verdict(memory_met)}: goal 1.2){seven}", flush=True)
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


def median_run(runs, key):
    """The run whose key is the median of the runs' keys."""
    return sorted(runs, key=key)[(len(runs) - 1) // 2]


BARE_ARCHIVES = (("100000 files.7z", "100000-files.7z", "small", ["-t7z"]),
                 ("100000 files.zip", "100000-files.zip", "small", ["-tzip"]),
                 ("200 MB mixed.7z", "mixed.7z", "mixed", ["-t7z", "-mx=5", "-ms=on"]),
                 ("200 MB mixed.zip", "mixed.zip", "mixed", ["-tzip", "-mm=Deflate", "-mx=5"]))


def bare_inputs():
    make_small_files_tree(os.path.join(WORK, "small"), 100_000)
    make_mixed_tree(os.path.join(WORK, "mixed"))
    for _, file_name, tree, switches in BARE_ARCHIVES:
        make_archive(os.path.join(WORK, file_name), os.path.join(WORK, tree), switches)


def listing_benchmarks():
    """The engine's open and listing (bench_list) beside the bare harness and 7z.exe l."""
    bare_inputs()
    lister = os.path.join(BUILD, "bench", "bench_list.exe")
    for name, file_name, _, _ in BARE_ARCHIVES:
        archive = os.path.join(WORK, file_name)
        compare_with_bare(f"list {name}", [WINE, lister, archive], [WINE, BARE, "l", archive], RUNS,
                          inputs=[archive], reference=([WINE, REFERENCE, "l", archive], os.path.dirname(REFERENCE)))


def extraction_benchmarks():
    """Extraction and test of every item (bench_extract) beside the bare harness and 7z.exe x and t.
    100,000 files are written in minutes under Wine: the 7z archive stands for both formats."""
    import shutil
    bare_inputs()
    extractor = os.path.join(BUILD, "bench", "bench_extract.exe")
    out = os.path.join(WORK, "extracted-bare")

    def empty_output():
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)

    for name, file_name, _, _ in BARE_ARCHIVES:
        if file_name == "100000-files.zip":
            continue
        archive = os.path.join(WORK, file_name)
        compare_with_bare(f"extract {name}", [WINE, extractor, "x", archive, out], [WINE, BARE, "x", archive, out],
                          HEAVY_RUNS, before=empty_output, inputs=[archive],
                          reference=([WINE, REFERENCE, "x", "-y", "-bso0", "-bsp0", f"-o{out}", archive],
                                     os.path.dirname(REFERENCE)))
        compare_with_bare(f"test {name}", [WINE, extractor, "t", archive], [WINE, BARE, "t", archive], HEAVY_RUNS,
                          inputs=[archive],
                          reference=([WINE, REFERENCE, "t", "-bso0", "-bsp0", archive], os.path.dirname(REFERENCE)))
    shutil.rmtree(out, ignore_errors=True)


def creation_benchmarks():
    """Creation from the 100,000 small files (7z) and the 200 MB mixed tree (7z LZMA2, zip Deflate)
    by bench_create beside the bare harness and 7z.exe a with the same choices."""
    bare_inputs()
    creator = os.path.join(BUILD, "bench", "bench_create.exe")
    # The engine's choices (format, method, level index), the properties the harness gives the
    # library for them, and the same as 7z.exe switches.
    formats = (("7z", ["7z", "", "3"], ["x=5", "mt=on", "s=on"], ["-t7z", "-mx=5", "-ms=on", "-mmt=on"]),
               ("zip", ["Zip", "Deflate", "3"], ["x=5", "m=Deflate", "fb=32", "mt=on"],
                ["-tzip", "-mm=Deflate", "-mx=5", "-mfb=32", "-mmt=on"]))
    for tree, label in (("small", "100000 files"), ("mixed", "200 MB mixed")):
        for extension, ours_args, properties, switches in formats:
            if tree == "small" and extension == "zip":
                continue
            archive = os.path.join(WORK, f"created-bare.{extension}")

            def no_archive():
                if os.path.exists(archive):
                    os.remove(archive)

            source = os.path.join(WORK, tree)
            compare_with_bare(f"create {label}.{extension}", [WINE, creator, archive, source, *ours_args],
                              [WINE, BARE, "a", archive, source, *properties], HEAVY_RUNS,
                              before=no_archive, inputs=[source],
                              reference=([WINE, REFERENCE, "a", "-bso0", "-bsp0", *switches, archive, "."], source))
            no_archive()


def bare_benchmarks():
    """The engine beside the format library driven directly by bench_bare, with 7z.exe for
    information: listing, extraction, test and creation."""
    listing_benchmarks()
    extraction_benchmarks()
    creation_benchmarks()


def chain_benchmarks():
    """The program's progress chain (callback factory, progress, the operation's logic and dialog,
    the GUI thread running the program's loop) beside the engine alone: the extraction of the
    extraction benchmark's archives, and the creation of a zip of the mixed tree (about 25,000
    reports to the client). Goals: a report that only informs costs the engine's thread at most
    2 us; at most 25 times a second does the operation reach the GUI thread (calls that wait,
    refreshes, ends, the callbacks made and released); and the GUI thread never goes more than
    100 ms without handling its messages. The time the chain adds to the whole is printed beside,
    and so is the same timing of a report with the engine alone (a callback that answers at once:
    the clock read twice and a call into memory the engine's work left cold)."""
    import shutil
    program = os.path.join(BUILD, "bench", "bench_chain.exe")
    out = os.path.join(WORK, "extracted-chain")
    created = os.path.join(WORK, "created-chain.zip")
    tree = os.path.join(WORK, "mixed")
    make_mixed_tree(tree)

    def extraction(mode, archive):
        def run():
            shutil.rmtree(out, ignore_errors=True)
            os.makedirs(out)
            return run_figures([WINE, program, mode, archive, out], BIN)[2]
        return run

    def creation(mode):
        def run():
            if os.path.exists(created):
                os.remove(created)
            return run_figures([WINE, program, mode, created, tree, *zip_choices], BIN)[2]
        return run

    zip_choices = ["Zip", "Deflate", "3"]
    cases = []
    for name, file_name, switches in (("extract 7z LZMA2", "mixed.7z", ["-t7z", "-mx=5", "-ms=on"]),
                                      ("extract zip Deflate", "mixed.zip", ["-tzip", "-mm=Deflate", "-mx=5"])):
        archive = os.path.join(WORK, file_name)
        make_archive(archive, tree, switches)
        cases.append((name, extraction("engine", archive), extraction("chain", archive), archive))
    cases.append(("create zip Deflate", creation("engine-create"), creation("create"), tree))
    for name, engine_side, chain_side, source in cases:
        # Alternated, so that both sides see the same state of the disk cache.
        engine, chain = alternate([engine_side, chain_side], max(RUNS, 3), inputs=[source])
        t_engine = statistics.median(run["seconds"] for run in engine)
        t_chain = statistics.median(run["seconds"] for run in chain)
        reports = int(statistics.median(run["reports"] for run in chain))
        inform_us = statistics.median(run["inform-us"] for run in chain)
        alone_us = statistics.median(run["inform-us"] for run in engine)
        waited = int(statistics.median(run["waited"] for run in chain))
        arrivals = [(run["gui-jobs"] + run["gui-ticks"]) / run["seconds"] for run in chain]
        per_second = statistics.median(arrivals)
        median_chain = median_run(chain, lambda run: run["seconds"])
        gap = max(max(run["handler-ms"], run["probe-ms"]) for run in chain)
        added = t_chain - t_engine
        print(f"chain {name:<20} engine {t_engine:8.3f} s {spread([r['seconds'] for r in engine])}"
              f" | chain {t_chain:8.3f} s {spread([r['seconds'] for r in chain])}"
              f" | added {added:+7.3f} s ({(t_chain / t_engine - 1) * 100:+5.1f} %) | {reports} reports,"
              f" {added / max(reports, 1) * 1e6:6.1f} us each in all (for information)", flush=True)
        print(f"{'':<26} on the engine's thread: {inform_us:5.2f} us a report that only informs"
              f" {spread([r['inform-us'] for r in chain], digits=2)} ({verdict(inform_us <= 2.0)}: goal 2 us),"
              f" with the engine alone {alone_us:5.2f} us {spread([r['inform-us'] for r in engine], digits=2)};"
              f" {waited} calls waited for the GUI thread (the start and any question)", flush=True)
        print(f"{'':<26} reaching the GUI thread: {per_second:5.1f} a second {spread(arrivals, digits=1)}"
              f" ({verdict(per_second <= 25.0)}: goal 25), in the median run {median_chain['gui-jobs']:.0f} jobs"
              f" and {median_chain['gui-ticks']:.0f} refresh ticks in {median_chain['seconds']:.3f} s;"
              f" longest GUI gap {gap:6.1f} ms ({verdict(gap <= 100)}: goal 100 ms)", flush=True)
    for path in (created,):
        if os.path.exists(path):
            os.remove(path)
    shutil.rmtree(out, ignore_errors=True)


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
    indexes, reads = alternate([lambda: run_figures([WINE, program, "index", large], BIN)[2],
                                lambda: run_figures([WINE, program, "read", large], BIN)[2]], max(RUNS, 3),
                               inputs=[large])
    index = median_run(indexes, lambda r: r["seconds"])
    read = median_run(reads, lambda r: r["seconds"])
    ratio = index["mb-per-s"] / read["mb-per-s"]
    per_line = index["index-bytes-per-line"]
    print(f"viewer indexing of 1 GB     {index['mb-per-s']:8.1f} MB/s {spread([r['mb-per-s'] for r in indexes], digits=0)}"
          f" | plain read {read['mb-per-s']:8.1f} MB/s {spread([r['mb-per-s'] for r in reads], digits=0)}"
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
    "print": lambda: print_benchmarks(),
    "extract_command": lambda: extract_command_benchmarks(),
    "new_archive_command": lambda: new_archive_command_benchmarks(),
    "transfer": lambda: transfer_benchmarks(),
    "update": lambda: update_benchmarks(),
    "shell": lambda: shell_benchmarks(),
    "settings": lambda: settings_benchmarks(),
}


def update_benchmarks():
    """A check for a newer version asked for by the user against a server on 127.0.0.1, port 80 (the
    program's port): command 52 until the message that no newer version exists, beside the least
    program that sends the same GET with WinINet and reads the answer; goal: at most 1.5 times as
    long. Both figures are taken inside their processes, each run a new process."""
    import http.server
    import threading
    program = os.path.join(BUILD, "bench", "bench_update.exe")
    reference = os.path.join(BUILD, "bench", "bench_wininet_get.exe")
    if not os.path.exists(program) or not os.path.exists(reference):
        print("update: the update benchmarks are not built", flush=True)
        return
    reply = (b"<?xml version=\"1.0\"?><Update><NeedUpdate>0</NeedUpdate><CurrentVersion>1.2.0.43875</CurrentVersion>"
             b"<InstallUrl>http://127.0.0.1/get</InstallUrl><WhatNewUrl>http://127.0.0.1/new</WhatNewUrl></Update>")

    class Answer(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_response(200)
            self.send_header("Content-Type", "text/xml")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

        def log_message(self, *args):
            pass

    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 80), Answer)
    except OSError as error:
        print(f"update: port 80 of 127.0.0.1 is not free ({error})", flush=True)
        return
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        ours, ref = [], []
        for _ in range(RUNS):   # alternated, so both sides see the same state of Wine and the server
            ours.append(run_figures([WINE, program], BIN)[2]["check-ms"])
            ref.append(run_figures([WINE, reference, "/update/check?version=1.2.0.43875&manual=1&client=x&lang=en"],
                                   BIN)[2]["check-ms"])
    finally:
        server.shutdown()
        server.server_close()
    t_ours, t_ref = statistics.median(ours), statistics.median(ref)
    ratio = t_ours / t_ref
    print(f"update check, command 52 to its message  ours {t_ours:8.1f} ms | WinINet GET {t_ref:8.1f} ms"
          f" | ratio {ratio:5.2f} ({'met' if ratio <= 1.5 else 'MISSED'}: goal 1.5)", flush=True)


def shell_benchmarks():
    """The shell extension: its first menu in a fresh process beside the least a host does to learn
    the formats (7z.dll loaded, its format names read), goal 1.5 times; later menus for 10,000 paths,
    goal 50 ms; a hand-over of 1,000 dropped paths, goal 200 ms."""
    bench = os.path.join(BUILD, "bench", "bench_shell.exe")
    if not os.path.exists(bench):
        print("shell: RavoShell.dll is not built", flush=True)
        return
    first, minimal = [], []
    for _ in range(RUNS):
        first.append(run_measured([WINE, bench, "first-menu"], cwd=BIN)[0])
        minimal.append(run_measured([WINE, bench, "minimal"], cwd=BIN)[0])
    t_first, t_minimal = statistics.median(first) * 1000, statistics.median(minimal) * 1000
    ratio = t_first / t_minimal
    print(f"shell first menu in a fresh process  ours {t_first:8.1f} ms | 7z.dll formats read {t_minimal:8.1f} ms"
          f" | ratio {ratio:5.2f} ({'met' if ratio <= 1.5 else 'MISSED'}: goal 1.5)", flush=True)
    _, _, figures = run_figures([WINE, bench, "later"], cwd=BIN)
    later, hand_over = figures["later-menu-ms"], figures["hand-over-ms"]
    print(f"shell later menu of 10,000 paths {later:8.1f} ms ({'met' if later <= 50 else 'MISSED'}: goal 50 ms)"
          f" | hand-over of 1,000 paths {hand_over:8.1f} ms ({'met' if hand_over <= 200 else 'MISSED'}:"
          f" goal 200 ms)", flush=True)


def same_tree(source, copy):
    """Empty when every file of the source is in the copy with the same bytes."""
    import filecmp
    for folder, _, names in os.walk(source):
        for file_name in names:
            if file_name == ".complete":
                continue
            original = os.path.join(folder, file_name)
            extracted = os.path.join(copy, os.path.relpath(original, source))
            if not os.path.isfile(extracted) or not filecmp.cmp(original, extracted, shallow=False):
                return f"{extracted} is missing or differs"
    return ""

def holds_7z(archive_path, source):
    """Empty when the 7z archive holds every file of the source, tested by 7zz."""
    wanted = sum(len([n for n in names if n != ".complete"]) for _, _, names in os.walk(source))
    tested = subprocess.run(["7zz", "t", archive_path], capture_output=True, text=True)
    if tested.returncode != 0:
        return f"7zz t failed: {tested.stdout[-400:]}"
    import re
    found = re.search(r"^Files: (\d+)", tested.stdout, re.M)
    held = int(found.group(1)) if found else 0
    return "" if held >= wanted else f"{held} files held, {wanted} wanted"


def holds_tree(archive_path, source):
    """Empty when the zip holds every file of the source, whole and undamaged."""
    import zipfile
    wanted = {os.path.relpath(os.path.join(folder, n), source).replace(os.sep, "/")
              for folder, _, names in os.walk(source) for n in names if n != ".complete"}
    try:
        with zipfile.ZipFile(archive_path) as z:
            held = {info.filename.rstrip("/") for info in z.infolist() if not info.is_dir()}
            damaged = z.testzip()
    except (OSError, zipfile.BadZipFile) as error:
        return str(error)
    prefix = os.path.basename(source) + "/"
    held = {name[len(prefix):] if name.startswith(prefix) else name for name in held}
    missing = wanted - held
    if missing:
        return f"{len(missing)} files missing, such as {sorted(missing)[0]}"
    return f"{damaged} is damaged" if damaged else ""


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
            problem = same_tree(tree, out)
            if problem:
                raise SystemExit(f"extract command {name}: the result is wrong: {problem}")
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
        report(f"extract command {name}", runs)
        ratio = ours[0] / ref[0]
        print(f"  extract command {name}: {ratio:5.2f} ({'met' if ratio <= 1.05 else 'MISSED'}: goal 1.05)", flush=True)
        phase_median = {phase: statistics.median(values) for phase, values in phases.items()}
        print(f"  where the time goes: opening in the model {phase_median['open']:.3f} s, the dialog until answered"
              f" {phase_median['dialog']:.3f} s, the extraction with its progress {phase_median['extraction']:.3f} s,"
              f" the process's start and end {ours[0] - sum(phase_median.values()):.3f} s", flush=True)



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
            problem = holds_tree(archive, tree) if archive.endswith(".zip") else holds_7z(archive, tree)
            if problem:
                raise SystemExit(f"new archive command {name}: the result is wrong: {problem}")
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
        report(f"new archive command {name}", runs)
        ratio = ours[0] / ref[0]
        print(f"  new archive command {name}: {ratio:5.2f} ({'met' if ratio <= 1.05 else 'MISSED'}: goal 1.05)",
              flush=True)
        phase_median = {phase: statistics.median(values) for phase, values in phases.items()}
        print(f"  where the time goes: the command until its scan was queued {phase_median['command']:.3f} s,"
              f" the scan and creation with their progress {phase_median['creation']:.3f} s,"
              f" the process's start and end {ours[0] - sum(phase_median.values()):.3f} s", flush=True)

def transfer_benchmarks():
    """Items of the program handed to another program: 1,000 files (about 100 MB) of the mixed tree
    copied (command 17) and asked for with GetClipboardData, and dragged onto another program's
    window, each timed from the request or the drop until the other program has their list,
    beside 7z.exe x of the same archive into an empty folder; goal: at most 1.05 times as long.
    Then the shell extension's hand-over of 10,000 paths: the program answers within 100 ms."""
    import shutil
    mixed = os.path.join(WORK, "mixed")
    make_mixed_tree(mixed)
    tree = os.path.join(WORK, "transfer")
    if not os.path.exists(os.path.join(tree, ".complete")):
        shutil.rmtree(tree, ignore_errors=True)
        os.makedirs(os.path.join(tree, "large"))
        for name in ("random.bin", "log.txt"):
            shutil.copy(os.path.join(mixed, "large", name), os.path.join(tree, "large", name))
        small = sorted(os.path.join(d, f) for d, _, files in os.walk(os.path.join(mixed, "small")) for f in files)
        for path in small[:998]:
            target = os.path.join(tree, "small", os.path.relpath(path, os.path.join(mixed, "small")))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy(path, target)
        open(os.path.join(tree, ".complete"), "w").close()
    archive = os.path.join(WORK, "transfer.7z")
    if not os.path.exists(archive):
        subprocess.run(["7zz", "a", "-bso0", "-bsp0", "-t7z", "-mx=5", "-ms=on", "-x!.complete", archive, "."],
                       cwd=tree, check=True)
    program = os.path.join(BUILD, "bench", "bench_transfer.exe")
    temporary = os.path.join(WORK, "transfer-temp")
    out = os.path.join(WORK, "transfer-out")

    def windows_path(path):
        return "Z:" + path.replace("/", "\\")

    def figures(*arguments):
        shutil.rmtree(temporary, ignore_errors=True)
        os.makedirs(temporary)
        run_measured([WINE, program, *arguments, windows_path(temporary)], BIN)
        with open(os.path.join(WORK, "last-output.txt"), encoding="utf-8", errors="replace") as output:
            words = output.read().split()
        return {words[i]: float(words[i + 1]) for i in range(0, len(words) - 1, 2)}

    reference = []
    ours = {"clipboard": [], "drag": []}
    for _ in range(HEAVY_RUNS):   # alternated, so both sides see the same state of the disk cache
        for mode in ours:
            result = figures(mode, windows_path(archive))
            if "failed" in result or result.get("files") != 2:
                print(f"transfer {mode}: the run failed: {result}", flush=True)
                return
            ours[mode].append(result[f"{mode}-ms"] / 1000)
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        reference.append(run_measured([WINE, REFERENCE, "x", "-y", "-bso0", "-bsp0", f"-o{out}", archive],
                                      os.path.dirname(REFERENCE))[0])
    shutil.rmtree(out, ignore_errors=True)
    shutil.rmtree(temporary, ignore_errors=True)
    t_reference = statistics.median(reference)
    for mode, label in (("clipboard", "clipboard render"), ("drag", "drag-out render")):
        t_ours = statistics.median(ours[mode])
        ratio = t_ours / t_reference
        print(f"{label + ' (1000 files, 100 MB)':<34} ours {t_ours:8.3f} s | 7z.exe x {t_reference:8.3f} s"
              f" | ratio {ratio:5.2f} ({'met' if ratio <= 1.05 else 'MISSED'}: goal 1.05)", flush=True)
    runs = [figures("handover", "10000") for _ in range(RUNS)]
    answers = [run["handover-ms"] for run in runs]
    longest = max(answers)
    transport = statistics.median(run["transport-ms"] for run in runs)
    print(f"hand-over of 10000 paths answered in {statistics.median(answers):6.1f} ms (longest {longest:.1f} ms,"
          f" {'met' if longest <= 100 else 'MISSED'}: goal 100 ms)", flush=True)
    print(f"  where the time goes: the message itself between the programs (refused at once) {transport:.1f} ms,"
          f" the program's copy and reading of the list {statistics.median(answers) - transport:.1f} ms", flush=True)


def program_benchmarks():
    """Ravo.exe as its user starts it: its start-up beside the least windowed program; the listing
    benchmark's archives and an archive of 1,000,000 entries given on its command line, timed
    until its list shows the root items painted, beside the bare harness's open and listing plus
    the least window's start-up (and 7z.exe l); the memory it keeps per item and its peak working
    set. The program's settings files are put back afterwards."""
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
        quiet = os.path.join(BUILD, "bench", "bench_settings.exe")
        if os.path.exists(quiet):   # no start-up dialog or update check in the timed starts
            run_measured([WINE, quiet, "quiet-program-settings"], cwd=BIN)
        starts, minimal_starts = alternate([lambda: figures("start", program), lambda: figures("start", minimal)],
                                           max(RUNS, 3))
        ours_ms = [s["painted-ms"] for s in starts]
        minimal_ms = [s["painted-ms"] for s in minimal_starts]
        t_ours, t_minimal = median(ours_ms), median(minimal_ms)
        idle = median(s["private-bytes"] for s in starts)
        ratio = t_ours / t_minimal
        print(f"program start-up to a painted window  ours {t_ours:8.1f} ms {spread(ours_ms, digits=1)}"
              f" | least window {t_minimal:8.1f} ms {spread(minimal_ms, digits=1)}"
              f" | ratio {ratio:5.2f} ({verdict(ratio <= 1.5)}: goal 1.5)", flush=True)
        million = os.path.join(WORK, "1000000-entries.zip")
        make_zip_of_empty_files(million, folders=1000, per_folder=1000)
        for name in ("100000 files.7z", "100000 files.zip", "1000000 entries.zip"):
            archive = os.path.join(WORK, name.replace(" ", "-"))
            if archive != million:
                make_listing_archive(archive)
            windows_archive = "Z:" + archive.replace("/", "\\")
            # Alternated: the program to its painted list; the bare harness's open and listing
            # with the least window's start-up, the least a windowed program that lists the
            # archive can take; 7z.exe l for information.
            opens, bares, leasts, sevens = alternate(
                [lambda: figures("open", program, windows_archive, os.path.basename(archive)),
                 lambda: run_figures([WINE, BARE, "l", archive], BIN)[2],
                 lambda: figures("start", minimal),
                 lambda: run_measured([WINE, REFERENCE, "l", archive], os.path.dirname(REFERENCE))[0] * 1000],
                max(RUNS, 3), inputs=[archive])
            totals = [r["total-ms"] for r in opens]
            run = median_run(opens, lambda r: r["total-ms"])
            bare_ms = median((b["load"] + b["open"] + b["work"]) * 1000 for b in bares)
            least_ms = median(r["painted-ms"] for r in leasts)
            reference = bare_ms + least_ms
            seven = median(sevens)
            gui = max(r["gui-answer-ms"] for r in opens)
            peak = max(r["peak-working-set"] for r in opens) / 1048576
            line = (f"program open {name:<19} {run['total-ms']:8.1f} ms {spread(totals, digits=1)} (start"
                    f" {run['start-ms']:.1f}, open {run['open-ms']:.1f}, tree {run['tree-ms']:.1f}, list"
                    f" {run['list-ms']:.1f}) | bare open and listing {bare_ms:7.1f} ms + least window {least_ms:6.1f} ms"
                    f" = {reference:7.1f} ms | 7z.exe l {seven:8.1f} ms {spread(sevens, digits=1)}")
            engine = figures("engine", windows_archive)
            per_item = (run["private-bytes"] - idle - engine["engine-bytes"]) / engine["items"]
            if archive == million:
                # Of the program's private bytes, the idle program's and the engine's (the format
                # library's open archive and the item records the engine hands out) are a floor
                # that the program's own tree and views come on top of.
                floor = (idle + engine["engine-bytes"]) / 1048576
                library = (engine["engine-bytes"] - engine["records-bytes"]) / 1048576
                ratio = run["total-ms"] / seven
                line += (f" | ratio to 7z.exe l {ratio:5.2f} ({verdict(ratio <= 0.70)}: goal 0.70)"
                         f" | peak working set {peak:6.1f} MiB ({verdict(peak <= 400)}: goal 400 MiB)"
                         f" | private bytes {run['private-bytes'] / 1048576:6.1f} MiB, of them the idle program"
                         f" and the engine's open and records {floor:6.1f} MiB (idle {idle / 1048576:.1f}, the format"
                         f" library's open archive {library:.1f}, the records {engine['records-bytes'] / 1048576:.1f}) and"
                         f" {per_item:6.1f} bytes per item beyond them"
                         f" | ratio to bare + least window {run['total-ms'] / reference:5.2f}")
            else:
                ratio = run["total-ms"] / reference
                line += (f" | ratio {ratio:5.2f} ({verdict(ratio <= 1.0)}: goal 1.0 against bare + least window;"
                         f" {run['total-ms'] / seven:5.2f} of 7z.exe l)"
                         f" | longest GUI answer {gui:6.1f} ms ({verdict(gui <= 100)}: goal 100 ms)"
                         f" | {per_item:6.1f} bytes per item beyond the engine's records"
                         f" ({verdict(per_item <= 300)}: goal 300) | peak working set {peak:6.1f} MiB")
            print(line, flush=True)
    finally:
        for path, content in kept.items():
            with open(path, "wb") as f:
                f.write(content)


def command_line_benchmarks():
    """Ravo.exe started with a one-letter command line, as a whole process (start-up, the hidden
    window, the progress chain, the exit), beside 7z.exe with the same settings: "-ed" extraction
    of the mixed zip into an empty folder (goal: at most 0.80 of the console program's time, which
    pays for printing every name; the time until the first file appears is printed beside it), and
    "-r -p -a" creation of a zip of the mixed tree with Deflate at the normal level ("-ld3";
    goal: at most the console program's time: the engine hands the format library the new items
    in the order of their paths in the archive, as the console program does, so that its
    multi-threaded writer is not left with the large files on one thread at the end), split into
    the engine's creation alone, the process's start and end (the same command line for one
    small file) and the rest.
    BENCH_BEFORE_BIN=<a bin folder of another build> alternates that build's Ravo.exe in the
    same series, for a before and after. A run that does not end in time is stopped and reported."""
    import shutil
    import threading
    tree = os.path.join(WORK, "mixed")
    make_mixed_tree(tree)
    ravo = os.path.join(BIN, "Ravo.exe")
    before_bin = os.environ.get("BENCH_BEFORE_BIN")
    archive = os.path.join(WORK, "mixed.zip")
    make_archive(archive, tree, ["-tzip", "-mm=Deflate", "-mx=5"])
    out = os.path.join(WORK, "extracted-cmdline")
    created = os.path.join(WORK, "created-cmdline.zip")
    one_file = os.path.join(WORK, "one-file")
    os.makedirs(one_file, exist_ok=True)
    with open(os.path.join(one_file, "one.txt"), "w") as f:
        f.write("one small file\n")

    def windows_path(path):
        return "Z:" + path.replace("/", "\\")

    def first_entry_watch(folder):
        """Polls the folder every 2 ms from the moment it is called; returns a function that
        gives the seconds until a file first appeared below it (None when none did)."""
        began = time.perf_counter()
        seen = []
        stop = threading.Event()

        def has_file(path):
            with os.scandir(path) as entries:
                for entry in entries:
                    if entry.is_file() or (entry.is_dir() and has_file(entry.path)):
                        return True
            return False

        def poll():
            while not stop.is_set():
                try:
                    if has_file(folder):
                        seen.append(time.perf_counter() - began)
                        return
                except OSError:
                    pass
                stop.wait(0.002)

        watcher = threading.Thread(target=poll, daemon=True)
        watcher.start()

        def result():
            stop.set()
            watcher.join()
            return seen[0] if seen else None
        return result

    def run_program(argv, cwd, limit, watch=None):
        """(seconds, seconds until the first output file or None) of one run of Ravo.exe; None
        when it did not end within limit seconds."""
        with open(os.path.join(WORK, "last-output.txt"), "wb") as output:
            first = first_entry_watch(watch) if watch else None
            start = time.perf_counter()
            proc = subprocess.Popen(argv, cwd=cwd, stdout=output, stderr=output)
            try:
                proc.wait(timeout=limit)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
                if first:
                    first()
                return None
            return time.perf_counter() - start, first() if first else None

    def figures(values):
        return f"{median(values):8.3f} s {spread(values)}"

    def compare(name, goal, ours_args, reference_argv, reference_cwd, prepare, check, watch=None, engine_argv=None,
                start_args=None):
        """Alternates Ravo.exe (the before build's too, where given), 7z.exe, and where given the
        engine alone and Ravo.exe's start and end; every run's result is checked before its time
        counts."""
        programs = [("ours", BIN)] + ([("before", before_bin)] if before_bin else [])
        runs = {label: [] for label, _ in programs}
        firsts = {label: [] for label, _ in programs}
        reference, reference_first, engine, engine_reports, starts = [], [], [], [], []
        for _ in range(HEAVY_RUNS):
            for label, folder in programs:
                prepare()
                argv = [WINE, os.path.join(folder, "Ravo.exe"), *ours_args]
                result = run_program(argv, folder, max(60.0, 20 * (reference[-1] if reference else 30.0)), watch)
                if result is None:
                    print(f"{name:<34} Ravo.exe ({label}) did not end in time: not measured", flush=True)
                    return
                problem = check()
                if problem:
                    raise SystemExit(f"{name}: Ravo.exe's ({label}) result is wrong: {problem}")
                runs[label].append(result[0])
                if result[1] is not None:
                    firsts[label].append(result[1])
            prepare()
            first = first_entry_watch(watch) if watch else None
            reference.append(run_measured(reference_argv, reference_cwd)[0])
            appeared = first() if first else None
            if appeared is not None:
                reference_first.append(appeared)
            if engine_argv:
                prepare()
                seconds, _, printed = run_figures(engine_argv, BIN)
                engine.append(seconds)
                engine_reports.append(printed.get("reports", 0))
            if start_args:
                prepare()
                starts.append(run_program([WINE, ravo, *start_args], BIN, 60.0)[0])
        t1, t2 = median(runs["ours"]), median(reference)
        print(f"{name:<34} ours {figures(runs['ours'])} | 7z.exe {figures(reference)}"
              f" | ratio {t1 / t2:5.2f} ({verdict(t1 / t2 <= goal)}: goal {goal:.2f})", flush=True)
        if before_bin:
            t0 = median(runs["before"])
            print(f"{'':<34} before: {figures(runs['before'])}, ratio {t0 / t2:5.2f}", flush=True)
        if watch and firsts["ours"] and reference_first:
            line = (f"{'':<34} the first file appears after: ours {figures(firsts['ours'])}"
                    f" | 7z.exe {figures(reference_first)}"
                    f" | ratio {median(firsts['ours']) / median(reference_first):5.2f} (for information)")
            if before_bin and firsts["before"]:
                line += f" | before {figures(firsts['before'])}"
            print(line, flush=True)
        if engine:
            t3 = median(engine)
            t4 = median(starts) if starts else 0.0
            reports = int(median(engine_reports))
            print(f"{'':<34} where the time goes: the engine's creation alone {figures(engine)}"
                  f" ({reports} reports to its client); the program's start and end (the same command"
                  f" for one small file) {figures(starts)}; the rest (the walk and check of the sources,"
                  f" the progress chain, the new archive opened again) {t1 - t3 - t4:.3f} s", flush=True)

    def empty_out():
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)

    def no_archive():
        for path in (created, os.path.join(WORK, "one-file.zip")):
            if os.path.exists(path):
                os.remove(path)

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
        compare("command line -ed zip (200 MB mixed)", 0.80, ["-ed", windows_path(archive), windows_path(out)],
                [WINE, REFERENCE, "x", "-y", "-bso0", "-bsp0", f"-o{out}", archive], os.path.dirname(REFERENCE),
                empty_out, lambda: same_tree(tree, out), watch=out)
        shutil.rmtree(out, ignore_errors=True)
        compare("command line -a zip (200 MB mixed)", 1.00,
                ["-r", "-p", "-ld3", "-a", windows_path(created), windows_path(tree)],
                [WINE, REFERENCE, "a", "-bso0", "-bsp0", "-tzip", "-mm=Deflate", "-mx=5", created, "."], tree,
                no_archive, lambda: holds_tree(created, tree),
                engine_argv=[WINE, os.path.join(BUILD, "bench", "bench_create.exe"), created, tree, "Zip", "Deflate",
                             "3"],
                start_args=["-r", "-p", "-ld3", "-a", windows_path(os.path.join(WORK, "one-file.zip")),
                            windows_path(one_file)])
        no_archive()
    finally:
        for path, content in kept.items():
            with open(path, "wb") as f:
                f.write(content)


def settings_benchmarks():
    """The settings dialog as command 50 shows it: from the command until every page has loaded, and
    from OK until the dialog is gone (every page saved, each setting rewriting the settings file);
    goal: each at most 0.5 s. Prints the settings file's writes for one OK."""
    program = os.path.join(BUILD, "bench", "bench_settings.exe")
    if not os.path.exists(program):
        return
    output = subprocess.run([WINE, program, str(RUNS)], cwd=BIN, capture_output=True, text=True, check=True).stdout
    runs = []
    for line in output.splitlines():
        words = line.split()
        runs.append({name: float(value) for name, value in zip(words[::2], words[1::2])})
    if not runs:
        raise SystemExit("bench_settings printed nothing")
    opened = statistics.median(r["open-ms"] for r in runs)
    ok = statistics.median(r["ok-ms"] for r in runs)
    writes = int(statistics.median(r["writes-per-ok"] for r in runs))
    print(f"settings dialog: pages loaded {opened:8.1f} ms ({'met' if opened <= 500 else 'MISSED'}: goal 500 ms)"
          f" | OK until gone {ok:8.1f} ms ({'met' if ok <= 500 else 'MISSED'}: goal 500 ms)"
          f" | {writes} settings file writes per OK", flush=True)


def main():
    os.makedirs(WORK, exist_ok=True)
    # BENCH_ONLY=chain,bare runs some sections alone, for work on one of them.
    only = [name for name in os.environ.get("BENCH_ONLY", "").split(",") if name]
    print(f"medians of {RUNS} runs ({HEAVY_RUNS} of the cases that take minutes), alternated with their"
          f" references, [the spread of the runs]; load average {os.getloadavg()[0]:.1f}", flush=True)
    # The session's first Wine process starts the session's own services beside it; one that
    # is not measured takes that, so that no measured first run pays for it or is cut short.
    if os.path.exists(REFERENCE):
        run_measured([WINE, REFERENCE, "i"], os.path.dirname(REFERENCE))
    # "bare" names the three sections judged against the bare harness.
    if "bare" in only:
        only += ["list", "extract", "create"]
    for name, section in SECTIONS.items():
        if name != "bare" and (not only or name in only):
            section()


if __name__ == "__main__":
    main()
