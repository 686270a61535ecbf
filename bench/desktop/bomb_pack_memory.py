#!/usr/bin/python3
"""Peak memory of Velmo when its page asks for a pack that unpacks to far more than it holds.

Builds a bundle whose entry page fetches "bomb.bin", a pack of a few hundred kilobytes that unpacks
to --gib GiB of zeros (the blocks of 4 MiB of zeros, repeated), starts Velmo from it under Xvfb with
metacity (the end-to-end harness), waits until the peak resident set of the velmo process stops
growing, and prints it, with the peaks of its web processes.

usage: bomb_pack_memory.py [--bundle BUNDLE] [--lzfse VELMO_LZFSE] [--gib N]
"""

import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests"))

from harness import packs  # noqa: E402
from harness.velmo import Velmo  # noqa: E402
from harness.x11 import MetacityDesktop  # noqa: E402

CHUNK = 4 << 20
PAGE = b"""<!doctype html><title>bomb</title><script>
fetch('bomb.bin').then(r => r.arrayBuffer().then(b => document.title = r.status + ' ' + b.byteLength));
</script>"""


def bomb_pack(lzfse: pathlib.Path, gib: int) -> bytes:
    stream = subprocess.run([str(lzfse), "-encode"], input=bytes(CHUNK), capture_output=True, check=True).stdout
    blocks, end = stream[:-4], stream[-4:]
    assert end == b"bvx$"
    return blocks * (gib * (1 << 30) // CHUNK) + end


def make_bundle(source: pathlib.Path, into: pathlib.Path, bomb: bytes) -> pathlib.Path:
    bundle = into / "Velmo"
    shutil.copytree(source / "bin", bundle / "bin")
    orvanes = bundle / "share" / "velmo" / "orvanes"
    orvanes.mkdir(parents=True)
    shutil.copy2(source / "share" / "velmo" / "Info.ini", orvanes.parent / "Info.ini")
    (orvanes / packs.pack_name("tessary/index.html")).write_bytes(packs.lzfse_raw_stream(PAGE))
    (orvanes / packs.pack_name("tessary/bomb.bin")).write_bytes(bomb)
    return bundle


def peak_kib(pid: int) -> int:
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bundle", type=pathlib.Path, default=REPO / "build" / "bundle")
    parser.add_argument("--lzfse", type=pathlib.Path, default=REPO / "build" / "tools" / "lzfse" / "velmo-lzfse")
    parser.add_argument("--gib", type=int, default=1)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        bomb = bomb_pack(args.lzfse, args.gib)
        bundle = make_bundle(args.bundle, root, bomb)
        desktop = MetacityDesktop(root)
        try:
            app = Velmo.quiet(desktop, bundle)
            app.wait_for_line("rate 60", timeout=60)
            peak, steady_since = 0, time.monotonic()
            while time.monotonic() - steady_since < 5:
                time.sleep(0.25)
                now = peak_kib(app.process.pid)
                if now > peak:
                    peak, steady_since = now, time.monotonic()
            web = [peak_kib(pid) for pid in app.web_processes()]
            print(f"pack {len(bomb)} bytes, unpacks to {args.gib} GiB")
            print(f"velmo peak resident set: {peak / 1024:.1f} MiB")
            print(f"web process peak resident set: {', '.join(f'{kib / 1024:.1f} MiB' for kib in web)}")
        finally:
            desktop.close()


if __name__ == "__main__":
    main()
