
function init() {
    return new Wallpaper();
}
