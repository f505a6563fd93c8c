#!/usr/bin/env python3
"""Start-up, peak memory and idle CPU of the console against the bare Qt Quick window.

Runs inside an X server (run.sh starts Xvfb with a black root window). Both programs are
measured the same way and from outside, so neither needs a hook of its own:

- start-up: from just before the process is spawned to the first capture of the middle of
  the screen that is no longer black, i.e. the first frame on screen (captures through
  Xlib a few milliseconds apart: that is the resolution). A warm-up run of each program
  fills the QML and shader caches; then runs alternate between the programs, so a change
  in the machine's load falls on both alike, and the median of each is reported.
- ready (the console only): from the same spawn to the first capture in which the home
  screen's four language buttons are drawn in full at their place (see buttons_shown), i.e.
  their appearing animation is done and a finger finds them; against the bare window's first
  frame, all it has to show.
- peak memory: the kernel's high-water mark of resident memory (VmHWM, the figure
  /usr/bin/time -v reports as maximum resident set size), read at the end of the idle run.
- idle CPU: user + system time the process used over IDLE seconds after it has settled,
  from /proc/<pid>/stat, as a percentage of one core.

Usage: measure.py NAME=COMMAND [NAME=COMMAND ...]; the first is the reference for ratios.
Environment: BENCH_RUNS (5), BENCH_IDLE_SECONDS (60), BENCH_SETTLE_SECONDS (8),
BENCH_TIMEOUT_SECONDS (30) for one start-up.
"""
import ctypes
import ctypes.util
import os
import shlex
import signal
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = int(os.environ.get("BENCH_RUNS", "5"))
IDLE = float(os.environ.get("BENCH_IDLE_SECONDS", "60"))
SETTLE = float(os.environ.get("BENCH_SETTLE_SECONDS", "8"))
TIMEOUT = float(os.environ.get("BENCH_TIMEOUT_SECONDS", "30"))
TICKS = os.sysconf("SC_CLK_TCK")


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixel data needs.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Reads the middle of the X screen straight through Xlib: a capture takes milliseconds,
    where piping xwd through a busy machine takes up to a second."""

    def __init__(self):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")
        self.root = self.x.XDefaultRootWindow(self.display)

    def pixels(self, x, y, width, height):
        z_pixmap, all_planes = 2, 0xFFFFFFFF
        image = self.x.XGetImage(self.display, self.root, x, y, width, height, all_planes, z_pixmap)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            img = image.contents
            return ctypes.string_at(img.data, img.bytes_per_line * img.height)
        finally:
            self.x.XDestroyImage(image)

    def painted(self):
        """True once some window has drawn on the (black) screen."""
        pixels = self.pixels(320, 200, 640, 400)
        # More than 1 % of the bytes lit: a cursor or a stray line is not a frame.
        return len(pixels) - pixels.count(0) > len(pixels) // 100


SCREEN = None


def screen_painted():
    global SCREEN
    if SCREEN is None:
        SCREEN = Screen()
    return SCREEN.painted()


def spawn(command, home):
    env = dict(os.environ)
    # Preferences, caches and runtime files of a throw-away user, so the bench neither reads
    # nor changes the operator's settings.
    for var, sub in (("HOME", ""), ("XDG_CONFIG_HOME", ".config"), ("XDG_CACHE_HOME", ".cache"),
                     ("XDG_DATA_HOME", ".local/share"), ("XDG_RUNTIME_DIR", "run")):
        path = os.path.join(home, sub)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[var] = path
    return subprocess.Popen(shlex.split(command), env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)


def stop(proc):
    if proc.poll() is None:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
    # Leave the screen black for the next run.
    deadline = time.monotonic() + 5
    while screen_painted() and time.monotonic() < deadline:
        time.sleep(0.05)


# The home screen's four language buttons on the 1280x800 screen (docs/screenshots/home.png):
# the row through the middle of each, a patch inside the white box left of its label, and the
# label's middle.
BUTTON_ROWS = (236, 345, 454, 563)


def buttons_shown():
    """True once every language button is drawn in full at its place: the box opaque white out
    to its left part (its appearing scale has reached it) and the label dark (its fade is done).
    Neither the background photograph's slow fade nor the frame behind has either."""
    for y in BUTTON_ROWS:
        box = SCREEN.pixels(400, y - 10, 20, 20)
        label = SCREEN.pixels(540, y - 20, 200, 40)
        # Bytes 0-2 of each 32-bit pixel are the colour; byte 3 is padding.
        if min(min(box[c::4]) for c in range(3)) < 0xF8 or min(min(label[c::4]) for c in range(3)) > 0x40:
            return False
    return True


def buttons_ready(t0, timeout=TIMEOUT):
    """Seconds from t0 until the home screen's buttons are shown and can be pressed; None if
    they never are."""
    while time.monotonic() - t0 < timeout:
        if buttons_shown():
            return time.monotonic() - t0
        time.sleep(0.005)
    return None


def first_frame(command, home, ready=False):
    """Seconds to the first frame (and, with `ready`, until the home screen's buttons are shown), and the still
    running process."""
    if screen_painted():
        raise RuntimeError("the screen is not black before the start")
    t0 = time.monotonic()
    proc = spawn(command, home)
    while True:
        if screen_painted():
            frame = time.monotonic() - t0
            return ((frame, buttons_ready(t0)) if ready else frame), proc
        if proc.poll() is not None:
            raise RuntimeError(f"{command} exited with {proc.returncode} before its first frame")
        if time.monotonic() - t0 > TIMEOUT:
            stop(proc)
            raise RuntimeError(f"{command} showed no frame within {TIMEOUT:.0f} s")
        # A short pause so the probe leaves the cores to the program it watches.
        time.sleep(0.005)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM")


def start_ups(programs, home):
    """Median start-up of each program; runs alternate between the programs so that a change
    in the machine's load falls on both alike."""
    warm, starts, readies = {}, {name: [] for name, _ in programs}, {name: [] for name, _ in programs}
    for name, command in programs:
        warm[name], proc = first_frame(command, home)
        stop(proc)
    for _ in range(RUNS):
        for index, (name, command) in enumerate(programs):
            # The reference has no buttons: its first frame is all it shows.
            result, proc = first_frame(command, home, ready=index > 0)
            seconds, ready = result if index > 0 else (result, None)
            starts[name].append(seconds)
            if ready is not None:
                readies[name].append(ready)
            stop(proc)
    return warm, starts, readies


def idle(command, home):
    """Idle CPU in % of one core and peak memory in MiB of one settled run."""
    _, proc = first_frame(command, home)
    time.sleep(SETTLE)
    before = cpu_ticks(proc.pid)
    time.sleep(IDLE)
    used = cpu_ticks(proc.pid) - before
    peak = peak_rss_kib(proc.pid)
    stop(proc)
    return 100.0 * used / TICKS / IDLE, peak / 1024


def main():
    programs = [arg.split("=", 1) for arg in sys.argv[1:]]
    results, failed = {}, []
    with tempfile.TemporaryDirectory(prefix="quillomat-bench-") as home:
        # A program that cannot show a frame is reported and left out; the others still run.
        for name, command in programs:
            try:
                _, proc = first_frame(command, home)
                stop(proc)
            except RuntimeError as error:
                print(f"{name}: not measured: {error}", flush=True)
                failed.append(name)
        programs = [(name, command) for name, command in programs if name not in failed]
        warm, starts, readies = start_ups(programs, home)
        for name, command in programs:
            cpu, peak = idle(command, home)
            start = statistics.median(starts[name])
            ready = statistics.median(readies[name]) if readies[name] else None
            results[name] = (start, peak, cpu, ready)
            # The figures bench/run collects (bench/README.md).
            print(f"{name}.first_frame_ms={start * 1000:.0f}\n{name}.peak_memory_mib={peak:.1f}\n"
                  f"{name}.idle_cpu_percent={cpu:.2f}", flush=True)
            print(f"{name}: first frame {start * 1000:.0f} ms (median of {RUNS}; runs "
                  + ", ".join(f"{s * 1000:.0f}" for s in starts[name])
                  + f"; warm-up {warm[name] * 1000:.0f}), peak memory {peak:.1f} MiB, "
                  f"idle CPU {cpu:.2f} % of one core over {IDLE:.0f} s", flush=True)
            if ready is not None:
                print(f"{name}.ready_ms={ready * 1000:.0f}", flush=True)
                print(f"{name}: home screen's buttons shown in full, pressable, at {ready * 1000:.0f} ms "
                      f"(median of {len(readies[name])})", flush=True)
    if programs:
        ref_name = programs[0][0]
        ref_start, ref_peak, ref_cpu, ref_ready = results[ref_name]
        for name, _ in programs[1:]:
            start, peak, cpu, ready = results[name]
            if ready is not None:
                # Against the reference's first frame: all a bare window has to show.
                print(f"{name}.ready_ratio_{ref_name}_first_frame={ready / ref_start:.2f}", flush=True)
            print(f"{name} / {ref_name}: start-up x{start / ref_start:.2f}, peak memory x{peak / ref_peak:.2f}, "
                  f"idle CPU {cpu - ref_cpu:+.2f} percentage points", flush=True)
            print(f"{name}.first_frame_ratio_{ref_name}={start / ref_start:.2f}\n"
                  f"{name}.peak_memory_ratio_{ref_name}={peak / ref_peak:.2f}\n"
                  f"{name}.idle_cpu_points_over_{ref_name}={cpu - ref_cpu:+.2f}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
