"""Screenshots and what the tests read in them: the test scene's look (tests/e2e/fixtures/scene paints five
bands), a desktop's icons, and a screenshot kept beside the test's logs for a person to look at."""

import re

from harness.session import SCREEN
from harness.waiting import wait_until

PALETTE = [(0xFF, 0x40, 0x00), (0xFF, 0xD0, 0x00), (0x40, 0xFF, 0x40), (0x00, 0xC0, 0xFF), (0xC0, 0x40, 0xFF)]
# The wallpaper's own colour where no page paints.
BACKGROUND = (0x0B, 0x24, 0x2C)
# Where a desktop draws its first icons, at the top left.
ICON_AREA = [(x, y) for x in range(20, 200, 3) for y in range(20, 240, 3)]


def read_ppm(data):
    """(width, height, rgb bytes) of a binary PPM image."""
    fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(fields.group(1)), int(fields.group(2))
    pixels = data[fields.end():]
    assert len(pixels) == width * height * 3
    return width, height, pixels


def save(session, name, shot):
    """Keeps the screenshot beside the test's logs as <name>.ppm, for a person to look at; returns it."""
    width, height, data = shot
    (session.root / f"{name}.ppm").write_bytes(b"P6 %d %d 255\n" % (width, height) + data)
    return shot


def pixel(shot, x, y):
    width, _, data = shot
    offset = (y * width + x) * 3
    return tuple(data[offset:offset + 3])


def close_to(colour, expected, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def bands_at(shot, rows):
    """Whether every band of the scene is where it belongs across the whole shot, at each of the rows."""
    width, _, _ = shot
    band = width // len(PALETTE)
    return all(close_to(pixel(shot, index * band + band // 2, y), colour)
               for index, colour in enumerate(PALETTE) for y in rows)


def shows_scene(shot):
    """Whether every band of the scene is where it belongs across the whole shot, top, middle and bottom."""
    height = shot[1]
    return bands_at(shot, (5, height // 2, height - 5))


def scene_in_view(shot):
    """The scene's bands across the middle of the screen: panels may hide its top and bottom edges."""
    height = shot[1]
    return bands_at(shot, (height // 3, height // 2, 2 * height // 3))


def icons_in_view(shot):
    """Icon labels at the top left: light pixels that no band of the scene has."""
    light = [point for point in ICON_AREA if all(channel > 150 for channel in pixel(shot, *point))]
    return len(light) > 10


def screenshot_when(session, condition, what, timeout=15):
    """The first screenshot of the session for which `condition` holds."""
    return wait_until(lambda: (shot := session.screenshot()) and condition(shot) and shot, timeout, what)


def wait_for_scene(session):
    """Waits until the scene has painted its first band; returns that screenshot."""
    return screenshot_when(session, lambda shot: close_to(pixel(shot, SCREEN[0] // 10, SCREEN[1] // 2), PALETTE[0]),
                           "the scene")
