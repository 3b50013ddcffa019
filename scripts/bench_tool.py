#!/usr/bin/env python3
"""Times vestropa-config against the launcher on a large kalverion.ini
(called by scripts/bench-tool.sh, which builds both and makes DIRECTORY):

    bench_tool.py MB RUNS TOOL DIRECTORY [LINE_FEED_MB]

Writes DIRECTORY/kalverion.ini of about MB megabytes (10^6 bytes): records
of sections, keys and numbers the launcher does not take, and its own record
(DATABASE, DB_SYSTEM, MSSQL) last; and DIRECTORY/linefeeds.ini, LINE_FEED_MB
megabytes (default 20) of line feeds alone, a note on every line, on which
check and show must keep their memory as small. Then runs each command RUNS times,
interleaved (the order turned by one each round), from DIRECTORY, where
VESTROPA and VESTROPA_SQLSERVER.EXE are. Each run is started under GNU time
for its peak resident memory: the rusage of a child of this process would
count Python's own memory, which the child held before its exec. Wall time
is taken here around the run, GNU time's own start (about 1 ms) included.
A run that fails or takes longer than BENCH_TIMEOUT seconds (default 600)
is reported, not fatal; a command that timed out is not run again.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

# Records the launcher passes over: a section, a key that is not DB_SYSTEM,
# a value (enciphered once by the tool). Numbers count up from 1.
RECORDS = [
    ("GENERAL", "LANGUAGE", "DE"),
    ("GENERAL", "INSTALL_DIR", "C:\\VESTROPA"),
    ("DATABASE", "DB_NAME", "KALV"),
    ("DATABASE", "DB_SERVER", "SQLHOST01\\PRODUCTION"),
    ("PRINT", "PRINTER", "\\\\PRINTSRV\\OFFICE-2"),
    ("USER", "LAST_LOGIN", "2024-05-17 08:30"),
]
GOALS = {  # command: (most times the launcher's median, most MiB)
    "get": (3, 64),
    "check": (3, 64),
    "show": (5, 64),
    "check (line feeds)": (None, 64),
    "show (line feeds)": (None, 64),
}
VERDICT = {True: "met", False: "NOT MET", None: "no figure"}


def encipher(tool, value):
    return subprocess.run([tool, "encipher", value], check=True, capture_output=True,
                          text=True).stdout.strip()


def write_file(path, megabytes, tool):
    """Writes the file; returns its number of records."""
    templates = [(section, key, encipher(tool, value)) for section, key, value in RECORDS]
    last = ";DATABASE;\r\n{};DB_SYSTEM;" + encipher(tool, "MSSQL") + "\r\n"
    size, written, number, chunk = megabytes * 1e6 - len(last), 0, 1, []
    with open(path, "wb") as out:
        while written < size:
            section, key, value = templates[number % len(templates)]
            chunk.append(f";{section};\r\n{number};{key};{value}\r\n")
            written += len(chunk[-1])
            number += 1
            if len(chunk) == 10000:
                out.write("".join(chunk).encode())
                chunk.clear()
        chunk.append(last.format(number))
        out.write("".join(chunk).encode())
    return number


class Command:
    def __init__(self, name, argv, status=0, output=None, first_line=False, compared=True):
        self.name, self.argv, self.status, self.output = name, argv, status, output
        self.first_line = first_line  # time the first line of standard output
        self.compared = compared  # on the launcher's file: its time is compared with the launcher's
        self.seconds, self.first, self.kib, self.failures = [], [], [], []
        self.timed_out = False


def run(command, directory, timeout):
    """One run: appends its figures to command, or a failure."""
    with tempfile.NamedTemporaryFile("r") as memory, tempfile.TemporaryFile("w+") as err:
        argv = ["/usr/bin/time", "-q", "-o", memory.name, "-f", "%M"] + command.argv
        piped = command.first_line or command.output is not None
        start = time.perf_counter()
        child = subprocess.Popen(argv, cwd=directory, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE if piped else subprocess.DEVNULL,
                                 stderr=err, start_new_session=True)
        killed = []

        def kill():
            killed.append(True)
            os.killpg(child.pid, signal.SIGKILL)

        timer = threading.Timer(timeout, kill)
        timer.start()
        output, first = None, None
        if command.first_line:
            output = child.stdout.readline().decode(errors="replace")
            first = time.perf_counter() - start
            child.stdout.close()  # as `head -n 1` does: show ends at its next write
        elif piped:
            output = child.stdout.read().decode(errors="replace")
        status = child.wait()
        seconds = time.perf_counter() - start
        timer.cancel()
        err.seek(0)
        reason = err.read().strip().splitlines()[:1]
        kib = memory.read().split()
    if killed:
        command.timed_out = True
        command.failures.append(f"killed after {timeout:g} s")
    elif command.first_line and not output:
        command.failures.append(f"no line printed (status {status})" +
                                (f": {reason[0]}" if reason else ""))
    elif status != command.status and not command.first_line:
        command.failures.append(f"status {status}" + (f": {reason[0]}" if reason else ""))
    elif command.output is not None and output != command.output:
        command.failures.append(f"printed {output!r}, not {command.output!r}")
    else:
        command.seconds.append(seconds)
        command.kib.append(int(kib[-1]) if kib and kib[-1].isdigit() else None)
        if first is not None:
            command.first.append(first)


def write_line_feeds(path, megabytes):
    """Writes `megabytes` of line feeds: every line blank, every value empty."""
    left, block = int(megabytes * 1e6), b"\n" * (1 << 20)
    with open(path, "wb") as out:
        while left > 0:
            out.write(block[:left])
            left -= len(block)


def median(values):
    return statistics.median(values) if values else None


def main():
    megabytes, runs, tool, directory = float(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    line_feed_megabytes = float(sys.argv[5]) if len(sys.argv) > 5 else 20
    timeout = float(os.environ.get("BENCH_TIMEOUT", "600"))
    sys.stdout.reconfigure(line_buffering=True)
    path = os.path.join(directory, "kalverion.ini")
    records = write_file(path, megabytes, tool)
    line_feeds = os.path.join(directory, "linefeeds.ini")
    write_line_feeds(line_feeds, line_feed_megabytes)
    print(f"kalverion.ini: {os.path.getsize(path) / 1e6:.1f} MB, {records} records, "
          f"the launcher's last; linefeeds.ini: {os.path.getsize(line_feeds) / 1e6:.1f} MB of line feeds; "
          f"each command {runs} times, interleaved")

    commands = [
        Command("launcher", ["./VESTROPA", "x", "kalverion.ini", "y"]),
        Command("get", [tool, "get", "kalverion.ini"], output="MSSQL\n"),
        Command("check", [tool, "check", "kalverion.ini"]),
        Command("show", [tool, "show", "kalverion.ini"]),
        Command("show | head -n 1", [tool, "show", "kalverion.ini"], first_line=True),
        # Not usable: no record names a program (status 1).
        Command("check (line feeds)", [tool, "check", "linefeeds.ini"], status=1, compared=False),
        Command("show (line feeds)", [tool, "show", "linefeeds.ini"], compared=False),
    ]
    began = time.perf_counter()
    for round_ in range(runs):
        turn = round_ % len(commands)
        for command in commands[turn:] + commands[:turn]:
            if not command.timed_out:
                run(command, directory, timeout)
        print(f"  round {round_ + 1} of {runs} done after {time.perf_counter() - began:.0f} s",
              file=sys.stderr)

    base = median(commands[0].seconds)
    print(f"\n{'command':<18} {'median s':>9} {'x launcher':>11} {'peak MiB':>9}  goal")
    for command in commands:
        seconds = median(command.seconds)
        kib = [k for k in command.kib if k is not None]
        row = f"{command.name:<18} "
        row += f"{seconds:9.3f} " if seconds is not None else f"{'-':>9} "
        row += f"{seconds / base:11.2f} " if seconds is not None and base and command.compared else f"{'-':>11} "
        row += f"{max(kib) / 1024:9.1f}  " if kib else f"{'-':>9}  "
        times, mib = GOALS.get(command.name, (None, None))
        goals = []
        if times is not None:
            met = None if seconds is None or not base else seconds / base <= times
            goals.append(f"<= {times}x: {VERDICT[met]}")
        if mib is not None:
            met = max(kib) / 1024 < mib if kib else None
            goals.append(f"< {mib} MiB: {VERDICT[met]}")
        print((row + ", ".join(goals)).rstrip())
        for failure in sorted(set(command.failures)):
            print(f"{'':<18} failed {command.failures.count(failure)}x: {failure}")

    show, head = commands[3], commands[4]
    first, whole = median(head.first), median(show.seconds)
    if first is not None and whole:
        print(f"\nshow | head -n 1: first line after {first:.3f} s (median), "
              f"{first / whole:.2f} of the whole show's {whole:.3f} s")
    else:
        print("\nshow | head -n 1: no figures (see the failures above)")


if __name__ == "__main__":
    main()
