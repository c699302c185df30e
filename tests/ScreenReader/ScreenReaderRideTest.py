#!/usr/bin/python3
"""A rider who cannot see the screen catches line 1 with a screen reader.

The real app (the `kavri` program) runs in a real window (Xvfb, Qt's xcb platform) against the
simulator, inside a D-Bus session of its own with the accessibility bus (at-spi2-core). Everything
the rider does goes through the accessibility tree, as a screen reader does it (pyatspi, on which
Orca is built): names, roles, texts, the actions "Press" and typing through the editable text of a
field. No mouse event and no key event reaches the window.

The ride: search line 1 and open its screen; read its stations with their buses; open the line at
the first stop and read "最近一辆…"; mark the next stop as the get-off station; hear the get-off
reminder as an alert when the replayed drive gets there.

    /usr/bin/python3 ScreenReaderRideTest.py --app build/app/kavri \
        --citysim build/tools/citysim/citysim --resources Resources [-- citysim options...]

Exits 0 when the ride works, 1 when it does not, and 77 (skipped) only where no accessibility bus
can run: a tool of the session missing, or the bus refusing to start.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SKIPPED = 77
INSIDE_SESSION = "KAVRI_SCREEN_READER_SESSION"

# The simulator writes a drive that waits 90 s at the first stop and then rides the line at bus
# speed. The ride keeps this long at the first stop, time enough to find the line and mark a
# station on a loaded machine, and then plays the ride this many times faster, so that the next
# stop comes a few seconds after the wait instead of a minute.
WAIT_AT_FIRST_STOP_S = 60
RIDE_FASTER = 6

SCREEN_WAIT_S = 45  # a screen and its first answers, also with the simulator's answers delayed
GET_OFF_ALERT_MARGIN_S = 90
# However the waits add up, the ride gives up in time to end what it started before CTest's own
# time limit (280 s) ends the script.
RIDE_BUDGET_S = 230
STARTED = time.monotonic()


class RideFailed(Exception):
    pass


def skip(why):
    print("ScreenReaderRide: skipped: " + why, flush=True)
    sys.exit(SKIPPED)


def log(text):
    print("ScreenReaderRide: " + text, flush=True)


# ---- outside the session: what the bus needs, then the same script again inside a new session


def missing_tools():
    missing = [tool for tool in ("dbus-run-session", "dbus-daemon", "Xvfb") if not shutil.which(tool)]
    if not any(os.path.exists(os.path.join(d, "dbus-1/services/org.a11y.Bus.service"))
               for d in ("/usr/share", "/usr/local/share")):
        missing.append("at-spi2-core (the accessibility bus service)")
    try:
        import pyatspi  # noqa: F401  (only whether it is there)
    except ImportError:
        missing.append("pyatspi for " + sys.executable)
    return missing


def run_in_own_session(argv):
    missing = missing_tools()
    if missing:
        skip("no accessibility bus can run here: missing " + ", ".join(missing))
    with tempfile.TemporaryDirectory(prefix="kavri-screen-reader-") as folder:
        env = dict(os.environ)
        # Nothing of the desktop this runs under: its own runtime folder (where the accessibility
        # bus puts its socket), settings and caches, and no bus address inherited.
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        env.update({
            INSIDE_SESSION: folder,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(folder, "config"),
            "XDG_CACHE_HOME": os.path.join(folder, "cache"),
            "XDG_DATA_HOME": os.path.join(folder, "data"),
            "GSETTINGS_BACKEND": "memory",
        })
        started = os.path.join(folder, "session-started")
        # The session and all it starts form a process group of their own: stopped from outside
        # (CTest's time limit), this script ends the group, so that nothing is left running.
        session = subprocess.Popen(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + argv,
                                   env=env, start_new_session=True)

        def end_session(signum, _frame):
            os.killpg(session.pid, signal.SIGTERM)
            sys.exit(128 + signum)

        signal.signal(signal.SIGTERM, end_session)
        signal.signal(signal.SIGINT, end_session)
        result = session.wait()
        if not os.path.exists(started):
            skip("dbus-run-session could not start a session bus (exit %d)" % result)
        return result


# ---- inside the session


class Processes:
    """The programs this ride started; each is ended by its own id."""

    def __init__(self):
        self.started = []

    def start(self, name, command, env, out_path):
        with open(out_path, "w") as out:
            process = subprocess.Popen(command, env=env, stdout=out, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL)
        self.started.append((name, process))
        return process

    def end_all(self):
        # The last started first, each before the next: the app leaves its window before the
        # display goes.
        while self.started:
            name, process = self.started.pop()
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                log(name + " did not end on SIGTERM; killed")
                process.kill()
                process.wait()
            log("%s ended with status %d" % (name, process.returncode))


def start_display(processes, folder):
    read_end, write_end = os.pipe()
    with open(os.path.join(folder, "xvfb.out"), "w") as out:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x1280x24",
                                 "-nolisten", "tcp"], pass_fds=(write_end,), stdout=out, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL)
    processes.started.append(("Xvfb", xvfb))
    os.close(write_end)
    with os.fdopen(read_end) as display:
        number = display.readline().strip()
    if not number.isdigit():
        raise RideFailed("Xvfb did not start (see %s/xvfb.out)" % folder)
    return ":" + number


def accessibility_bus_address():
    from gi.repository import Gio, GLib
    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                  GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 20000, None)
        return reply.unpack()[0]
    except GLib.Error:
        return ""


def start_simulator(processes, citysim, folder, extra):
    out_path = os.path.join(folder, "citysim.out")
    config = os.path.join(folder, "kavri.ini")
    drive = os.path.join(folder, "drive.nmea")
    # Buses run in the morning, whatever the machine's clock says.
    command = [citysim, "--any-ports", "--time", "09:00", "--write-config", config, "--write-nmea", drive,
               "--map-folder", os.path.join(folder, "maps")] + extra
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    sim = processes.start("citysim", command, env, out_path)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        with open(out_path) as out:
            text = out.read()
        if "app configuration written" in text and "drive written" in text:
            return config, drive, text
        if sim.poll() is not None:
            break
        time.sleep(0.1)
    raise RideFailed("the simulator did not start:\n" + open(out_path).read())


def ridden_line(simulator_out):
    """The line the drive rides and its stops in order, as the simulator prints them."""
    lines = simulator_out.splitlines()
    for i, line in enumerate(lines):
        if "drive written" in line and i + 1 < len(lines):
            name, _, stops = lines[i + 1].strip().partition(": ")
            return name, stops.split(" → ")
    raise RideFailed("the simulator did not say which line the drive rides:\n" + simulator_out)


def nmea_sentence(body):
    checksum = 0
    for byte in body.encode("ascii"):
        checksum ^= byte
    return "$%s*%02X" % (body, checksum)


def shorten_drive(path):
    """Keeps the first WAIT_AT_FIRST_STOP_S seconds of the wait, then every RIDE_FASTER-th second
    of the ride, one a second: the same streets and stops, passed sooner."""
    seconds = []  # the sentences of each second, in order
    for line in open(path, encoding="ascii"):
        line = line.strip()
        if not line.startswith("$"):
            continue
        body = line[1:].split("*")[0]
        fields = body.split(",")
        if not seconds or seconds[-1][0] != fields[1]:
            seconds.append((fields[1], []))
        seconds[-1][1].append(fields)
    first = seconds[0][1][0]
    position = lambda fields: (fields[2], fields[4])
    waited = 0
    while waited < len(seconds) and position(seconds[waited][1][0]) == position(first):
        waited += 1
    kept = seconds[:min(waited, WAIT_AT_FIRST_STOP_S)] + seconds[waited::RIDE_FASTER]
    start = first[1]
    start_s = int(start[0:2]) * 3600 + int(start[2:4]) * 60 + int(start[4:6])
    with open(path, "w", encoding="ascii") as out:
        for index, (_, sentences) in enumerate(kept):
            t = start_s + index
            stamp = "%02d%02d%02d.00" % (t // 3600 % 24, t // 60 % 60, t % 60)
            for fields in sentences:
                fields = list(fields)
                fields[1] = stamp
                out.write(nmea_sentence(",".join(fields)) + "\r\n")


class Reader:
    """What a screen reader does with the app: reads its tree and presses its elements."""

    def __init__(self, pyatspi, app_process):
        from gi.repository import Atspi, GLib
        self.pyatspi = pyatspi
        self.gone = GLib.Error  # what a call on a node that went away raises
        self.context = GLib.MainContext.default()
        self.process = app_process
        self.alerts = []  # (name, description) of each alert that came into sight
        pyatspi.Registry.registerEventListener(self._heard, "object:state-changed:showing")
        self.app = self.wait("the app on the accessibility bus", self._find_app, 90)
        # Read what the app says now, not what an earlier answer said.
        self.app.set_cache_mask(Atspi.Cache.NONE)

    def _find_app(self):
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def _heard(self, event):
        if not event.detail1:
            return
        try:
            source = event.source
            if source.getRole() == self.pyatspi.ROLE_ALERT:
                self.alerts.append((source.name, source.description))
        except self.gone:  # gone again before it was read: not in sight any more
            pass

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def wait(self, what, found, timeout):
        started = time.monotonic()
        deadline = min(started + timeout, STARTED + RIDE_BUDGET_S)
        while True:
            self.pump()
            if self.process.poll() is not None:
                raise RideFailed("the app ended (status %d) while waiting for %s" % (self.process.returncode, what))
            try:
                result = found()
            except self.gone:  # the tree changed under the reader: read it again
                result = None
            if result:
                return result
            if time.monotonic() > deadline:
                raise RideFailed("waited %.0f s for %s" % (time.monotonic() - started, what))
            time.sleep(0.1)

    def nodes(self, node=None):
        """Every node in sight, in the order a reader meets them."""
        node = self.app if node is None else node
        found = []
        for i in range(node.childCount):
            try:
                child = node.getChildAtIndex(i)
                if child is None or self.pyatspi.STATE_SHOWING not in child.getState().getStates():
                    continue
                below = self.nodes(child)
            except self.gone:  # a screen leaving takes its nodes along while they are read
                continue
            found.append(child)
            found.extend(below)
        return found

    def words(self, node):
        """What a reader says for a node: its name, else the text it exposes."""
        if node.name:
            return node.name
        try:
            text = node.queryText()
            return text.getText(0, text.characterCount)
        except NotImplementedError:
            return ""

    def find(self, role, match, also=lambda node: True):
        return [n for n in self.nodes() if n.getRole() == role and match(self.words(n)) and also(n)]

    def press(self, node, action="press"):
        actions = node.queryAction()
        for i in range(actions.nActions):
            if actions.getName(i).lower() == action:
                actions.doAction(i)
                return
        raise RideFailed("%r has no %s action" % (self.words(node), action))

    def answer_other_alerts(self):
        """A bus coming to the rider's station is told in an alert; the rider answers it."""
        for alert in self.find(self.pyatspi.ROLE_ALERT, lambda words: True):
            if "下车站" in alert.description:
                continue
            buttons = [n for n in self.nodes(alert) if n.getRole() == self.pyatspi.ROLE_PUSH_BUTTON]
            log("answering the alert %r (%s) with %r" % (alert.name, alert.description,
                                                         self.words(buttons[0]) if buttons else None))
            if buttons:
                self.press(buttons[0])

    def describe(self):
        lines = []

        def walk(node, depth):
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is None:
                    continue
                shown = self.pyatspi.STATE_SHOWING in child.getState().getStates()
                lines.append("%s[%s] %r%s%s" % ("  " * depth, child.getRoleName(), self.words(child),
                                                " — " + child.description if child.description else "",
                                                "" if shown else " (not in sight)"))
                walk(child, depth + 1)

        try:
            walk(self.app, 1)
        except Exception as error:
            lines.append("(the tree could not be read: %s)" % error)
        return "\n".join(lines)


def extents(pyatspi, node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def ride(reader, pyatspi, line_name, stops, app_started):
    # 1. Search the line and open its screen.
    search = reader.wait("线路查询 on the home screen",
                         lambda: reader.find(pyatspi.ROLE_PUSH_BUTTON, lambda w: w == "线路查询"), SCREEN_WAIT_S)
    reader.press(search[0])
    field = reader.wait("the line search's field", lambda: reader.find(pyatspi.ROLE_TEXT, lambda w: True),
                        SCREEN_WAIT_S)[0]
    typed = re.sub(r"\D", "", line_name)
    direction = "%s 开往%s" % (line_name, stops[-1])
    typed_at = [0.0]

    def search_result():
        found = reader.find(pyatspi.ROLE_LIST_ITEM, lambda w: w == direction)
        if not found and time.monotonic() - typed_at[0] > 5:
            # Nothing (on a first launch the city's lines may still be coming in): search again.
            edit = field.queryEditableText()
            edit.deleteText(0, field.queryText().characterCount)
            edit.insertText(0, typed, len(typed))
            typed_at[0] = time.monotonic()
        return found

    result = reader.wait("the result %r" % direction, search_result, SCREEN_WAIT_S)
    log("typed %r into %r and found %r" % (typed, reader.words(field), direction))
    reader.press(result[0])

    # 2. Its stations, in the line's order, with the buses the real-time answer put on them. A row
    #    of a station starts with its number along the line (the search's rows, still in sight
    #    while the line's screen slides in, start with line names).
    def is_station_row(words):
        number = re.match(r"(\d\d)\D", words)
        return bool(number) and 1 <= int(number.group(1)) <= len(stops) and stops[int(number.group(1)) - 1] in words

    def station_rows():
        rows = [reader.words(r) for r in reader.find(pyatspi.ROLE_LIST_ITEM, is_station_row)]
        if not any(re.search(r"\d+辆(到达|开往)", row) for row in rows):
            return None
        return rows

    rows = reader.wait("the stations of %s with their buses" % line_name, station_rows, SCREEN_WAIT_S)
    log("the line's stations in sight: " + " / ".join(rows))
    if [int(row[:2]) for row in rows] != list(range(1, len(rows) + 1)):
        raise RideFailed("the stations are not read in the line's order from its first stop")

    # 3. The line at the first stop, where the rider waits.
    first = reader.wait("the row of the first stop " + stops[0], lambda: reader.find(
        pyatspi.ROLE_LIST_ITEM, lambda w: w.startswith("01") and stops[0] in w), SCREEN_WAIT_S)
    reader.press(first[0])

    def nearest_bus():
        reader.answer_other_alerts()
        for node in reader.nodes():
            said = re.search(r"最近一辆[:：]\s*([^，,]+)", reader.words(node))
            if said:
                return said.group(0)
        return None

    log("the line at %s reads %r" % (stops[0], reader.wait("最近一辆… at " + stops[0], nearest_bus, SCREEN_WAIT_S)))

    # 4. The next stop becomes the get-off station: its column's road in the station strip, which
    #    says its number, its station and what a press on it sets ("02 站名 下车提醒").
    get_off = stops[1]
    said_road = re.compile(r"^\d\d %s 下车提醒" % re.escape(get_off))
    last_seen = {}

    def road_of_get_off():
        reader.answer_other_alerts()
        roads = reader.find(pyatspi.ROLE_PUSH_BUTTON, lambda w: bool(said_road.match(w)))
        if not roads:
            return None
        # The strip slides to the rider's station when its answer comes: a road is pressed once it
        # stands where it stood when last read.
        box = extents(pyatspi, roads[0])
        stood, last_seen["x"] = last_seen.get("x"), box.x
        return roads[0] if stood == box.x else None

    road = reader.wait("the road of %s in the station strip" % get_off, road_of_get_off, SCREEN_WAIT_S)
    reader.press(road)
    marked = time.monotonic()
    log("marked %s as the get-off station (pressed %r), %.0f s after the app started"
        % (get_off, reader.words(road), marked - app_started))

    # 5. The reminder, when the replayed drive gets there: an alert a screen reader reads at once.
    def get_off_alert():
        for name, description in reader.alerts:
            if "【%s】" % get_off in name + description:
                return name, description
            if "下车站" in name + description:
                raise RideFailed("the get-off reminder is for another station than %s: %s" % (get_off, description))
        return None

    if marked - app_started > WAIT_AT_FIRST_STOP_S:
        log("the drive waits %d s at the first stop: it may have left before the station was marked"
            % WAIT_AT_FIRST_STOP_S)
    heard = reader.wait("the get-off reminder's alert for " + get_off, get_off_alert,
                        WAIT_AT_FIRST_STOP_S + GET_OFF_ALERT_MARGIN_S)
    log("heard the alert %r: %s" % heard)

    # The rider answers it, as the alert asks.
    def get_off_alerts():
        return reader.find(pyatspi.ROLE_ALERT, lambda w: True, lambda n: "【%s】" % get_off in n.description)

    def its_answer():
        alert = get_off_alerts()
        return alert and [n for n in reader.nodes(alert[0]) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]

    answer = reader.wait("the get-off alert's answer in the tree", its_answer, SCREEN_WAIT_S)
    log("answering it with %r" % reader.words(answer[0]))
    reader.press(answer[0])
    reader.wait("the get-off alert to go", lambda: not get_off_alerts(), SCREEN_WAIT_S)


def run_inside_session(args):
    folder = os.environ[INSIDE_SESSION]
    open(os.path.join(folder, "session-started"), "w").close()
    if not accessibility_bus_address():
        skip("the accessibility bus (org.a11y.Bus) did not start in the session")
    import pyatspi

    processes = Processes()
    app_log = os.path.join(folder, "kavri.out")
    reader = None
    try:
        display = start_display(processes, folder)
        config, drive, simulator_out = start_simulator(processes, args.citysim, folder, args.citysim_args)
        line_name, stops = ridden_line(simulator_out)
        log("the drive rides %s: %s" % (line_name, " → ".join(stops)))
        shorten_drive(drive)
        with open(config, "a") as out:
            out.write("nmea_log=%s\n" % drive)
        home = os.path.join(folder, "home")
        os.mkdir(home)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   KAVRI_HOME=home, KAVRI_CONFIG=config, KAVRI_RESOURCES=args.resources)
        # Built with the sanitizers, the app is checked for leaks when it ends. For the reminder's
        # chime Qt Multimedia asks GStreamer for the sound outputs, whose PulseAudio provider keeps
        # the client context it made when no sound server answers (none runs here). Its stack ends
        # in libpulse for the sanitizer's quick unwinding: that library's leak is not told.
        suppressions = os.path.join(folder, "leaks-of-the-system.supp")
        with open(suppressions, "w") as out:
            out.write("leak:libpulse.so\n")
        env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), "suppressions=" + suppressions]))
        app_started = time.monotonic()
        app = processes.start("kavri", [args.app], env, app_log)
        reader = Reader(pyatspi, app)
        ride(reader, pyatspi, line_name, stops, app_started)
        if app.poll() is not None:
            raise RideFailed("the app ended (status %d) during the ride" % app.returncode)
        # Stopped as a closed session stops it, the app ends cleanly with the reader still attached.
        processes.end_all()
        if app.returncode != 0:
            raise RideFailed("the app ended with status %d when stopped after the ride" % app.returncode)
        log("the ride worked through the accessibility bus alone")
        return 0
    except Exception as failure:  # whatever went wrong, what the reader and the app saw is told
        if not isinstance(failure, RideFailed):
            traceback.print_exc()
        log("FAILED: %s" % failure)
        if reader is not None:
            log("what the reader finds now:\n" + reader.describe())
        if os.path.exists(app_log):
            log("the app's output:\n" + open(app_log, errors="replace").read()[-4000:])
        return 1
    finally:
        processes.end_all()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True, help="the kavri program")
    parser.add_argument("--citysim", required=True, help="the simulator program")
    parser.add_argument("--resources", required=True, help="the app's Resources folder")
    parser.add_argument("citysim_args", nargs="*", help="after --: options for the simulator (e.g. --fault)")
    args = parser.parse_args()
    if INSIDE_SESSION in os.environ:
        return run_inside_session(args)
    return run_in_own_session(sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
