/* Velmo's GNOME Shell extension, as GNOME Shell 45 and later load one: a module whose default export
 * is the extension. It tells Velmo, over the session bus, which monitors a fullscreen or maximised
 * window or the lock screen hides, and on which the overview shows the wallpaper whatever stands in
 * front of it, and shows Velmo's scene behind the overview's workspaces in place of the shell's
 * background. Nothing else of the shell changes. */
import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';

import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';

