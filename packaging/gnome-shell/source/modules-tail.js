
export default class VelmoExtension extends Extension {
    enable() {
        this._wallpaper = new Wallpaper();
        this._wallpaper.enable();
    }

    disable() {
        this._wallpaper.disable();
        this._wallpaper = null;
    }
}
