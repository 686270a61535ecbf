// Velmo's windows are known by their class, the application's identifier.
const WALLPAPER_CLASS = 'app.velmo.wallpaper';
const OBJECT_PATH = '/app/velmo/wallpaper/Shell';
const INTERFACE_NAME = 'app.velmo.wallpaper.Shell';
// src/platform/gtk/bus/interfaces/app.velmo.wallpaper.Shell.xml, put in by the build.
const INTERFACE = `@VELMO_SHELL_INTERFACE_XML@`;

function isWallpaper(window) {
    return window.get_wm_class() === WALLPAPER_CLASS || window.get_wm_class_instance() === WALLPAPER_CLASS;
}

// Maximised both ways: mutter 49 asks is_maximized(), earlier ones compare get_maximized()'s flags.
function isMaximized(window) {
    return window.is_maximized ? window.is_maximized() : window.get_maximized() === Meta.MaximizeFlags.BOTH;
}

function hidesDesktop(window, workspace) {
    return !isWallpaper(window) && !window.minimized && window.showing_on_its_workspace() &&
        window.located_on_workspace(workspace) && (window.is_fullscreen() || isMaximized(window));
}

function isLocked() {
    return Main.sessionMode.isLocked || Boolean(Main.screenShield?.active);
}

function allMonitors() {
    return Main.layoutManager.monitors.map(m => [m.x, m.y, m.width, m.height]);
}

// Where the overview shows the scene, behind its workspaces and in their previews.
function revealedMonitors() {
    return Main.overview.visible && !isLocked() ? allMonitors() : [];
}

// Which monitors the wallpaper cannot be seen on, as [x, y, width, height] each.
function coveredMonitors() {
    const monitors = Main.layoutManager.monitors;
    if (isLocked())
        return allMonitors();
    // The overview shows the scene behind its workspaces.
    if (Main.overview.visible)
        return [];
    const workspace = global.workspace_manager.get_active_workspace();
    const covered = new Set();
    for (const actor of global.get_window_actors()) {
        const window = actor.get_meta_window();
        if (window && hidesDesktop(window, workspace))
            covered.add(window.get_monitor());
    }
    return [...covered].filter(index => monitors[index])
        .map(index => monitors[index])
        .map(m => [m.x, m.y, m.width, m.height]);
}

class CoverageService {
    constructor() {
        this._covered = [];
        this._revealed = [];
        this._pending = 0;
        this._exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
    }

    get CoveredMonitors() {
        return new GLib.Variant('a(iiii)', this._covered);
    }

    get RevealedMonitors() {
        return new GLib.Variant('a(iiii)', this._revealed);
    }

    enable() {
        this._covered = coveredMonitors();
        this._revealed = revealedMonitors();
        this._exported.export(Gio.DBus.session, OBJECT_PATH);
        // Velmo may be listening already: it hears the whole value now.
        this._exported.emit_property_changed('RevealedMonitors', this.RevealedMonitors);
        this._exported.emit_property_changed('CoveredMonitors', this.CoveredMonitors);
        const update = () => this._scheduleUpdate();
        global.display.connectObject('window-created', (display, window) => this._watchWindow(window),
            'restacked', update, 'in-fullscreen-changed', update, this);
        global.workspace_manager.connectObject('active-workspace-changed', update, this);
        global.window_manager.connectObject('minimize', update, 'unminimize', update, 'size-changed', update, this);
        Main.overview.connectObject('showing', update, 'hidden', update, this);
        Main.sessionMode.connectObject('updated', update, this);
        Main.screenShield?.connectObject('active-changed', update, 'locked-changed', update, this);
        for (const actor of global.get_window_actors())
            this._watchWindow(actor.get_meta_window());
    }

    disable() {
        if (this._pending)
            GLib.source_remove(this._pending);
        this._pending = 0;
        for (const emitter of [global.display, global.workspace_manager, global.window_manager, Main.overview,
            Main.sessionMode, Main.screenShield]) {
            emitter?.disconnectObject(this);
        }
        for (const actor of global.get_window_actors())
            actor.get_meta_window()?.disconnectObject(this);
        // Velmo forgets the values, and counts nothing as covered or revealed, when they are invalidated.
        Gio.DBus.session.emit_signal(null, OBJECT_PATH, 'org.freedesktop.DBus.Properties', 'PropertiesChanged',
            new GLib.Variant('(sa{sv}as)', [INTERFACE_NAME, {}, ['CoveredMonitors', 'RevealedMonitors']]));
        this._exported.unexport();
    }

    _watchWindow(window) {
        if (!window)
            return;
        const update = () => this._scheduleUpdate();
        window.connectObject('notify::fullscreen', update, 'notify::maximized-horizontally', update,
            'notify::maximized-vertically', update, 'notify::minimized', update, 'workspace-changed', update,
            'unmanaged', () => {
                window.disconnectObject(this);
                update();
            }, this);
        update();
    }

    _scheduleUpdate() {
        if (this._pending)
            return;
        this._pending = GLib.idle_add(GLib.PRIORITY_DEFAULT, () => {
            this._pending = 0;
            const revealed = revealedMonitors();
            if (JSON.stringify(revealed) !== JSON.stringify(this._revealed)) {
                this._revealed = revealed;
                this._exported.emit_property_changed('RevealedMonitors', this.RevealedMonitors);
            }
            const covered = coveredMonitors();
            if (JSON.stringify(covered) !== JSON.stringify(this._covered)) {
                this._covered = covered;
                this._exported.emit_property_changed('CoveredMonitors', this.CoveredMonitors);
            }
            return GLib.SOURCE_REMOVE;
        });
    }
}

// While the overview shows, a clone of Velmo's window stands above each background of the overview
// (the workspaces and their thumbnails) and behind the whole overview, on the monitor it covers.
class OverviewScene {
    constructor() {
        this._clones = new Set();
    }

    enable() {
        Main.overview.connectObject('showing', () => this._show(), 'hidden', () => this._hide(), this);
        if (Main.overview.visible)
            this._show();
    }

    disable() {
        Main.overview.disconnectObject(this);
        this._hide();
    }

    _wallpapers() {
        const byMonitor = new Map();
        for (const actor of global.get_window_actors()) {
            const window = actor.get_meta_window();
            if (window && isWallpaper(window) && window.get_window_type() === Meta.WindowType.DESKTOP)
                byMonitor.set(window.get_monitor(), actor);
        }
        return byMonitor;
    }

    _show() {
        this._hide();
        const wallpapers = this._wallpapers();
        if (wallpapers.size === 0)
            return;
        for (const [monitorIndex, source] of wallpapers) {
            const monitor = Main.layoutManager.monitors[monitorIndex];
            if (!monitor)
                continue;
            const behind = new Clutter.Clone({ source, x: monitor.x, y: monitor.y, width: monitor.width,
                height: monitor.height });
            Main.layoutManager.overviewGroup.insert_child_below(behind, null);
            this._keep(behind);
        }
        const visit = actor => {
            for (const child of actor.get_children()) {
                if (child instanceof Meta.BackgroundActor) {
                    const source = wallpapers.get(child.monitor);
                    if (source)
                        this._coverBackground(child, source);
                } else {
                    visit(child);
                }
            }
        };
        visit(Main.layoutManager.overviewGroup);
    }

    _coverBackground(background, source) {
        const clone = new Clutter.Clone({ source });
        clone.add_constraint(new Clutter.BindConstraint({ source: background, coordinate: Clutter.BindCoordinate.ALL }));
        background.get_parent().insert_child_above(clone, background);
        this._keep(clone);
    }

    // The overview destroys its workspaces, and the clones above their backgrounds with them, before it
    // says it is hidden: a clone is forgotten as it goes, so that only those still there are destroyed.
    _keep(clone) {
        this._clones.add(clone);
        clone.connect('destroy', () => this._clones.delete(clone));
    }

    _hide() {
        for (const clone of [...this._clones])
            clone.destroy();
    }
}

// What the extension does while it is enabled; each generation of GNOME Shell's entry point makes one.
class Wallpaper {
    enable() {
        this._coverage = new CoverageService();
        this._coverage.enable();
        this._scene = new OverviewScene();
        this._scene.enable();
    }

    disable() {
        this._scene.disable();
        this._scene = null;
        this._coverage.disable();
        this._coverage = null;
    }
}
