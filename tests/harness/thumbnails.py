"""The real scene's screenshots, compared scaled down (box filter), which averages away dithering and single
pixels."""

import subprocess

THUMBNAIL = (320, 180)
# Mean absolute difference per channel (0-255) over a thumbnail, measured under llvmpipe: two shots
# of a still frame, and the held frames of two launches in the same view, differ by exactly 0. The
# slowest view (low) moves by about 2.8 in 2 s; two views differ by 9.5 to 21; the scene is 22 to 29 from
# the background and spreads 10 to 20 about its own mean colour.
STILL = 0.5  # the most a held frame may change
MOVED = 1.0  # the least the scene moves in 2 s
DISTINCT = 4.0  # the least two views differ
DRAWN = 5.0  # the least a picture of the scene spreads, and lies from the background


def thumbnail(session):
    """The session's X root window scaled down to THUMBNAIL, as RGB bytes."""
    width, height = THUMBNAIL
    return subprocess.run(["import", "-window", "root", "-filter", "Box", "-resize", f"{width}x{height}!",
                           "-depth", "8", "rgb:-"], env=session.env, check=True, capture_output=True,
                          timeout=30).stdout


def difference(first, second):
    """Mean absolute difference per channel of two thumbnails."""
    return sum(abs(a - b) for a, b in zip(first, second)) / len(first)


def flat(colour, shot):
    return bytes(colour) * (len(shot) // 3)


def spread(shot):
    """How far the thumbnail is from one flat colour: its difference from its own mean colour.
    The background, or the bare root window between two launches, measure 0."""
    pixels = len(shot) // 3
    mean = [round(sum(shot[channel::3]) / pixels) for channel in range(3)]
    return difference(shot, flat(mean, shot))
