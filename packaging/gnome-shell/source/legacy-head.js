/* Velmo's GNOME Shell extension, as GNOME Shell 42 to 44 load one: a script whose init() returns the
 * extension. It tells Velmo, over the session bus, which monitors a fullscreen or maximised window or
 * the lock screen hides, and on which the overview shows the wallpaper whatever stands in front of it,
 * and shows Velmo's scene behind the overview's workspaces in place of the shell's background.
 * Nothing else of the shell changes. */
'use strict';

const {Clutter, Gio, GLib, Meta} = imports.gi;
const Main = imports.ui.main;

