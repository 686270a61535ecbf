#!/usr/bin/python3
"""Development viewer for the default scene.

Shows scene/tessary/index.html in a borderless WebKitGTK window, served the way
the app serves it (scheme "orvane", host "app", MIME type by extension,
"Cache-Control: no-cache", "Access-Control-Allow-Origin: *"), or from file://.
It can push rates into the page, take screenshots of the X root window,
measure the CPU time of the WebKit processes, hide WebGL from the page and fail
chosen asset requests.

Run it under an X server, for example:
  Xvfb :99 -screen 0 1920x1080x24 &
  DISPLAY=:99 /usr/bin/python3 tools/scene/view.py --view wide --shot /tmp/a.png
  DISPLAY=:99 /usr/bin/python3 tools/scene/view.py --measure 10 --rates 60,30,0
"""

import argparse
import os
import subprocess
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
gi.require_version("Soup", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gio, GLib, Gtk, Soup, WebKit2  # noqa: E402

SCENE_ROOT = os.path.realpath(os.environ.get("SCENE_ROOT") or os.path.join(os.path.dirname(__file__), "..", "..", "scene"))
TYPES = {
    "woff2": "font/woff2", "html": "text/html", "js": "text/javascript",
    "mjs": "text/javascript", "css": "text/css", "json": "application/json",
    "png": "image/png", "jpg": "image/jpeg", "jpeg": "image/jpeg", "webp": "image/webp",
    "glb": "model/gltf-binary", "gltf": "model/gltf+json", "bin": "application/octet-stream",
    "ktx2": "image/ktx2", "hdr": "application/octet-stream", "wasm": "application/wasm",
    "mp3": "audio/mpeg", "m4a": "audio/mp4", "ogg": "audio/ogg", "wav": "audio/wav",
    "svg": "image/svg+xml",
}

# Counts rendered frames: the scene clears its reflection's colour once a frame.
COUNT_FRAMES = """
(() => {
  window.__viewerFrames = 0;
  const clear = WebGL2RenderingContext.prototype.clear;
  WebGL2RenderingContext.prototype.clear = function (mask) {
    if (mask & this.COLOR_BUFFER_BIT) window.__viewerFrames++;
    return clear.call(this, mask);
  };
})();
"""

# Runs before the page's own scripts when --nogl is given: the page sees a
# machine without WebGL.
NO_WEBGL = """
(() => {
  const real = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return /webgl/i.test(kind) ? null : real.call(this, kind, ...rest);
  };
})();
"""


def parse_args():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--view", default="shot", help="camera view name passed in the query")
    p.add_argument("--size", default="1920x1080", help="window size WxH")
    p.add_argument("--file", action="store_true", help="load from file:// without app=1")
    p.add_argument("--nogl", action="store_true", help="hide WebGL from the page")
    p.add_argument("--fail", action="append", default=[], help="asset path answered with 404")
    p.add_argument("--pre", action="append", default=[], help="script injected before the page's own")
    p.add_argument("--shot", action="append", default=[], help="screenshot file (repeatable)")
    p.add_argument("--delay", type=float, default=4.0, help="seconds after load before any of the work below")
    p.add_argument("--every", type=float, default=2.0, help="seconds between screenshots")
    p.add_argument("--measure", type=float, help="seconds of CPU measurement per rate")
    p.add_argument("--rates", default="60,30,0", help="rates to measure, in order")
    p.add_argument("--step", action="append", default=[],
                   help='in order: "js CODE" (result printed), "wait SECONDS" or "shot FILE"')
    p.add_argument("--stay", action="store_true", help="keep running after the work is done")
    return p.parse_args()


def serve(request, failing):
    path = request.get_path().lstrip("/")
    full = os.path.realpath(os.path.join(SCENE_ROOT, path))
    if request.get_uri().split("/")[2] != "app" or not full.startswith(SCENE_ROOT + os.sep):
        request.finish_error(GLib.Error.new_literal(Gio.io_error_quark(), "forbidden", Gio.IOErrorEnum.PERMISSION_DENIED))
        return
    status, body = 200, b""
    if path in failing or not os.path.isfile(full):
        status = 404
    else:
        with open(full, "rb") as f:
            body = f.read()
    ext = path.rsplit(".", 1)[-1].lower() if "." in path else ""
    stream = Gio.MemoryInputStream.new_from_bytes(GLib.Bytes.new(body))
    response = WebKit2.URISchemeResponse.new(stream, len(body))
    response.set_status(status, None)
    response.set_content_type(TYPES.get(ext, "application/octet-stream") if status == 200 else "text/plain")
    headers = Soup.MessageHeaders.new(Soup.MessageHeadersType.RESPONSE)
    headers.append("Cache-Control", "no-cache")
    headers.append("Access-Control-Allow-Origin", "*")
    response.set_http_headers(headers)
    request.finish_with_response(response)


def child_pids(parent):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if int(fields[1]) == parent:
                found.append(int(entry))
        except OSError:
            continue
    return found


def cpu_ticks(pid):
    """User plus system clock ticks of one process and its threads."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except OSError:
        return 0


def process_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return "?"


class Viewer:
    def __init__(self, args):
        self.args = args
        width, height = (int(v) for v in args.size.split("x"))
        context = WebKit2.WebContext.get_default()
        failing = set(args.fail)
        context.register_uri_scheme("orvane", lambda req: serve(req, failing))
        manager = WebKit2.UserContentManager()
        for script in [COUNT_FRAMES] + ([NO_WEBGL] if args.nogl else []) + args.pre:
            manager.add_script(WebKit2.UserScript(
                script, WebKit2.UserContentInjectedFrames.TOP_FRAME,
                WebKit2.UserScriptInjectionTime.START, None, None))
        self.web = WebKit2.WebView(user_content_manager=manager, web_context=context)
        # The app gives its web view the wallpaper's colour, under the page too.
        self.web.set_background_color(Gdk.RGBA(11 / 255, 36 / 255, 44 / 255, 1))
        settings = self.web.get_settings()
        settings.set_enable_write_console_messages_to_stdout(True)
        settings.set_enable_webgl(True)
        settings.set_hardware_acceleration_policy(WebKit2.HardwareAccelerationPolicy.ALWAYS)
        if args.file:
            settings.set_allow_file_access_from_file_urls(True)
        self.window = Gtk.Window()
        self.window.set_decorated(False)
        self.window.set_default_size(width, height)
        self.window.move(0, 0)
        self.window.add(self.web)
        self.window.connect("destroy", Gtk.main_quit)
        self.web.connect("load-changed", self.on_load_changed)
        self.window.show_all()
        if args.file:
            uri = GLib.filename_to_uri(os.path.join(SCENE_ROOT, "tessary", "index.html")) + f"?view={args.view}"
        else:
            uri = f"orvane://app/tessary/index.html?app=1&view={args.view}"
        self.web.load_uri(uri)

    def on_load_changed(self, _web, event):
        if event != WebKit2.LoadEvent.FINISHED:
            return
        # Work in this order: scripted steps, screenshots, measurement.
        steps = [work for wanted, work in [(self.args.step, self.scripted), (self.args.shot, self.screenshots),
                                           (self.args.measure, self.measure)] if wanted]
        GLib.timeout_add(int(self.args.delay * 1000), lambda: self.run_steps(steps) and False)

    def run_steps(self, steps):
        if not steps:
            if not self.args.stay:
                Gtk.main_quit()
            return
        steps[0](lambda: self.run_steps(steps[1:]))

    def run_js(self, script, report=False, label=None, then=None):
        def done(web, result):
            try:
                value = web.evaluate_javascript_finish(result)
                if report:
                    print(f"{label or script} -> {value.to_string()}", flush=True)
            except GLib.Error as error:
                print(f"eval {script!r} failed: {error.message}", flush=True)
            if then:
                then()
        self.web.evaluate_javascript(script, -1, None, None, None, done)

    def scripted(self, then):
        steps = list(self.args.step)

        def run():
            if not steps:
                then()
                return False
            kind, _, arg = steps.pop(0).partition(" ")
            if kind == "js":
                self.run_js(arg, report=True, then=run)
            elif kind == "wait":
                GLib.timeout_add(int(float(arg) * 1000), run)
            elif kind == "shot":
                subprocess.run(["import", "-window", "root", arg], check=True)
                print(f"screenshot {arg}", flush=True)
                GLib.idle_add(run)
            else:
                sys.exit(f"unknown step {kind!r}")
            return False
        run()

    def screenshots(self, then):
        shots = list(self.args.shot)

        def take():
            out = shots.pop(0)
            subprocess.run(["import", "-window", "root", out], check=True)
            print(f"screenshot {out}", flush=True)
            if shots:
                GLib.timeout_add(int(self.args.every * 1000), take)
            else:
                then()
            return False
        take()

    def measure(self, then):
        rates = [int(r) for r in self.args.rates.split(",")]
        seconds = self.args.measure
        hz = os.sysconf("SC_CLK_TCK")
        me = os.getpid()

        def pids():
            return [me] + child_pids(me)

        def start(index):
            if index == len(rates):
                then()
                return False
            self.run_js(f"window.orvaneRate({rates[index]})")
            # Let the rate settle before counting.
            GLib.timeout_add(1500, lambda: count(index))
            return False

        def count(index):
            before = {pid: cpu_ticks(pid) for pid in pids()}
            self.run_js("window.__viewerFrames = 0")

            def finish():
                parts = []
                total = 0.0
                for pid in pids():
                    used = (cpu_ticks(pid) - before.get(pid, 0)) / hz / seconds * 100
                    total += used
                    parts.append(f"{process_name(pid)} {used:.1f}%")
                label = f"rate {rates[index]}: total {total:.1f}% of one core ({', '.join(parts)})"
                script = (f"(window.__viewerFrames / {seconds}).toFixed(1) + ' frames/s, ' + "
                          f"(window.__viewerFrames ? ({total * seconds * 10:.1f} / window.__viewerFrames).toFixed(1) : '-')"
                          f" + ' ms CPU a frame'")
                self.run_js(script, report=True, label=label)
                GLib.timeout_add(200, lambda: start(index + 1))
                return False
            GLib.timeout_add(int(seconds * 1000), finish)
            return False
        start(0)


def main():
    args = parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("view.py needs an X display (try Xvfb :99 and DISPLAY=:99)")
    Gtk.init(None)
    Viewer(args)
    Gtk.main()


if __name__ == "__main__":
    main()
