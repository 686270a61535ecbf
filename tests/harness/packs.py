"""Pack files for a scene folder, written the way the app reads them: each file's bytes as one
LZFSE stream (a raw block and the end-of-stream block), named by the SHA-256 of its path below the
scene folder."""

import hashlib
import pathlib
import struct


def lzfse_raw_stream(data: bytes) -> bytes:
    return b"bvx-" + struct.pack("<I", len(data)) + data + b"bvx$"


def pack_name(asset_path: str) -> str:
    return hashlib.sha256(asset_path.encode()).hexdigest() + ".pack"


def pack_scene(scene: pathlib.Path, out: pathlib.Path) -> None:
    out.mkdir(parents=True, exist_ok=True)
    for file in sorted(p for p in scene.rglob("*") if p.is_file()):
        (out / pack_name(file.relative_to(scene).as_posix())).write_bytes(lzfse_raw_stream(file.read_bytes()))
