"""The test scene's look (tests/e2e/fixtures/scene paints five bands) and how screenshots are read."""

from conftest import SCREEN, wait_until

PALETTE = [(0xFF, 0x40, 0x00), (0xFF, 0xD0, 0x00), (0x40, 0xFF, 0x40), (0x00, 0xC0, 0xFF), (0xC0, 0x40, 0xFF)]


def pixel(shot, x, y):
    width, _, data = shot
    offset = (y * width + x) * 3
    return tuple(data[offset:offset + 3])


def close_to(colour, expected, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def shows_scene(shot):
    """Whether every band of the scene is where it belongs across the whole shot, top, middle and bottom."""
    width, height, _ = shot
    band = width // len(PALETTE)
    return all(close_to(pixel(shot, index * band + band // 2, y), colour)
               for index, colour in enumerate(PALETTE) for y in (5, height // 2, height - 5))


def wait_for_scene(session):
    """Waits until the scene has painted its first band; returns that screenshot."""
    return wait_until(lambda: (shot := session.screenshot()) and
                      close_to(pixel(shot, SCREEN[0] // 10, SCREEN[1] // 2), PALETTE[0]) and shot, 15, "the scene")
